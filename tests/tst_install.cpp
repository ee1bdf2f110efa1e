// Installs the built game into a prefix of its own, as `cmake --install --prefix` does for a user
// or a package, and starts the installed copy every way a person would: the launcher in games/
// from an unrelated folder, and the commands of the desktop entry, of its action and of the entry
// that opens a kept game. Each way the game must find its data and show the fresh board, which
// only holds if the install-time paths are right; a kept game's file must be found too, however
// it was named.
//
// The game runs on Qt's "minimal" platform, which saves every frame it shows as outputNNNN.png in
// the game's working directory when QT_DEBUG_BACKINGSTORE is set; that frame is the window's
// content without decorations: the menu bar, then the 800 x 580 client area.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <signal.h>

namespace {

constexpr QRgb White = 0xffffffff;
constexpr QRgb Black = 0xff000000;
constexpr QRgb Blue = 0xff0000ff;
constexpr QRgb Red = 0xffff0000;
constexpr int ClientWidth = 800;
constexpr int ClientHeight = 580;
constexpr int BoardLeft = 120; // the board surface's place in the client area
constexpr auto AppId = "io.github.mlyn.Mlyn";
constexpr auto GameType = "application/x-mlyn-game";

const char* const DataFiles[] = {"data.txt",       "napovedask.txt", "napovedaen.txt",
                                 "napovedade.txt", "pocitacsk.txt",  "pocitacen.txt",
                                 "pocitacde.txt"};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys of one group of a desktop entry, values still escaped.
QHash<QString, QString> desktopEntry(const QString& path,
                                     const QString& group = QStringLiteral("Desktop Entry"))
{
    QHash<QString, QString> keys;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(contents(path)).split(u'\n')) {
        if (line.startsWith(u'['))
            inGroup = line == u'[' + group + u']';
        else if (inGroup && line.contains(u'=') && !line.startsWith(u'#'))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}

QString unescapeString(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        text += next == u's' ? QChar(u' ')
              : next == u'n' ? QChar(u'\n')
              : next == u't' ? QChar(u'\t')
              : next == u'r' ? QChar(u'\r')
                             : next;
    }
    return text;
}

// The program and arguments of an Exec value, as a launcher that follows the desktop entry
// rules reads them, for `file` or for none. %f, a word of its own, stands for the file and is
// left out without one; %% is the only other field code the entries may hold.
QStringList execArguments(const QString& value, const QString& file = {})
{
    const QString command = unescapeString(value);
    QStringList arguments;
    QString current;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (quoted && c == u'\\' && i + 1 < command.size()) {
            current += command[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord)
                arguments << current;
            current.clear();
            inWord = false;
        } else if (c == u'%' && i + 1 < command.size() && command[i + 1] == u'%') {
            current += command[++i];
            inWord = true;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        arguments << current;
    const qsizetype field = arguments.indexOf(QStringLiteral("%f"));
    if (field >= 0 && file.isEmpty())
        arguments.remove(field);
    else if (field >= 0)
        arguments[field] = file;
    return arguments;
}

// The environment of a game started here, with folders of its own for settings and kept games:
// neither the person's chosen level nor their unfinished game against the computer may change
// what it shows, and nothing of the test's may be left for them.
QProcessEnvironment separateEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    return environment;
}

// A kept game with no turn yet, in which the computer plays red: it opens on the fresh board.
bool writeRecord(const QString& path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write("[Computer \"red\"]\n") > 0;
}

// Ends the game however the check went, so that no window is left behind: also a game that a
// faulty launcher left as a child of its own, found as a process running a program of the prefix.
struct Reaper {
    QProcess& process;
    QString prefix;
    ~Reaper()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
        const QString installed = QFileInfo(prefix).canonicalFilePath() + u'/';
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
            if (pid.toInt() > 0 && exe.startsWith(installed))
                ::kill(pid.toInt(), SIGKILL);
        }
    }
};

// The first frame the game saved in `frames`, once it is whole.
QImage firstFrame(QProcess& process, const QString& frames)
{
    const QString path = QDir(frames).filePath(QStringLiteral("output0000.png"));
    QElapsedTimer clock;
    clock.start();
    qint64 lastSize = -1;
    while (clock.elapsed() < 60000) {
        const qint64 size = QFileInfo(path).size();
        if (size > 0 && size == lastSize) {
            QImage image(path);
            if (!image.isNull())
                return image;
        }
        lastSize = size;
        if (process.state() == QProcess::NotRunning)
            break;
        process.waitForFinished(200);
    }
    qWarning("no frame from the game; its output:\n%s",
             (process.readAllStandardOutput() + process.readAllStandardError()).constData());
    return {};
}

// width: the client area's, wider against the computer by its move list.
void verifyFreshBoard(const QImage& frame, int width)
{
    QCOMPARE(frame.width(), width);
    QVERIFY2(frame.height() > ClientHeight,
             "the frame is not the game's window: an error box came first?");
    const int top = frame.height() - ClientHeight; // below the menu bar
    auto board = [&](int x, int y) { return frame.pixel(BoardLeft + x, top + y); };
    auto background = [&](int x, int y) { return frame.pixel(x, top + y); };

    // Corner points of the outer and inner squares: empty, white inside a black ring.
    for (const QPoint c : {QPoint(40, 40), QPoint(520, 40), QPoint(200, 200), QPoint(360, 360)}) {
        QCOMPARE(board(c.x(), c.y()), White);
        QCOMPARE(board(c.x() + 20, c.y()), White);
        QCOMPARE(board(c.x() + 21, c.y()), Black);
        QCOMPARE(board(c.x(), c.y() - 22), Black);
    }
    for (int n = 1; n <= 9; ++n) {
        QCOMPARE(background(60, 50 * n), Blue);
        QCOMPARE(background(740, 50 * n), Red);
    }
    QCOMPARE(background(60, 500), White);
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installsFilesUnderThePrefix();
    void gameFilesHaveATypeOfTheirOwn();
    void desktopEntryIsValid();
    void launcherStartsTheGameFromElsewhere();
    void launcherNamesTheFileFromWhereItStarted_data();
    void launcherNamesTheFileFromWhereItStarted();
    void launcherOpensAGameNamedFromElsewhere();
    void desktopEntryStartsTheGame();
    void desktopActionStartsTheGameAgainstTheComputer();
    void fileManagerOpensAGame();

private:
    // Starts `program` in `folder`, waits for its first frame and checks the board in it.
    void verifyStartsWithFreshBoard(const QString& program, const QStringList& arguments,
                                    const QString& folder);
    QString installed(const QString& path) const { return m_prefix.filePath(path); }
    QString desktopFile() const
    {
        return installed(QStringLiteral("share/applications/%1.desktop").arg(AppId));
    }
    QString openingDesktopFile() const
    {
        return installed(QStringLiteral("share/applications/%1.Open.desktop").arg(AppId));
    }

    // A space in the prefix keeps the quoting in the launcher and the desktop entry honest.
    QTemporaryDir m_prefix{QDir::tempPath() + QStringLiteral("/mlyn install XXXXXX")};
};

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(MLYN_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(MLYN_BUILD_DIR),
                   QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void TestInstall::installsFilesUnderThePrefix()
{
    for (const char* name : DataFiles) {
        const QByteArray shipped = contents(QStringLiteral(MLYN_DATA_DIR "/") + QLatin1String(name));
        QVERIFY(!shipped.isEmpty());
        QCOMPARE(contents(installed(QStringLiteral("share/games/mlyn/data/")) +
                          QLatin1String(name)),
                 shipped);
    }
    QVERIFY(QFileInfo(installed(QStringLiteral("games/mlyn"))).isExecutable());
    for (const char* name : {"man/man6/mlyn.6.gz", "doc/mlyn/changelog.gz", "doc/mlyn/copyright"})
        QVERIFY2(QFileInfo(installed(QStringLiteral("share/") + QLatin1String(name))).size() > 0,
                 name);

    // A broken icon shows as a blank square in the menu and nowhere else.
    QFile icon(installed(QStringLiteral("share/icons/hicolor/scalable/apps/mlyn.svg")));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&icon);
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name(), QLatin1String("svg"));
    while (!svg.atEnd())
        svg.readNext();
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QImage png(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/mlyn.png")
                                       .arg(size)));
        QCOMPARE(png.size(), QSize(size, size));
    }

    // Software centres find the game by the metainfo's id, and its desktop entry by that name.
    QFile metainfo(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId)));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&metainfo);
    QHash<QString, QString> elements;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            (xml.name() == QLatin1String("id") || xml.name() == QLatin1String("launchable") ||
             xml.name() == QLatin1String("mediatype")))
            elements.insert(xml.name().toString(), xml.readElementText());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(elements.value(QStringLiteral("id")), QLatin1String(AppId));
    QCOMPARE(elements.value(QStringLiteral("launchable")), QFileInfo(desktopFile()).fileName());
    // The entry that opens a kept game is not the launchable one, so the type is listed here.
    QCOMPARE(elements.value(QStringLiteral("mediatype")), QLatin1String(GameType));
}

// Read as Qt's programs read the shared MIME database, from the prefix's share/ alone: a file that
// the database's reader skipped or misread leaves the name unknown there.
void TestInstall::gameFilesHaveATypeOfTheirOwn()
{
    QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/mime/packages/%1.xml").arg(AppId))));
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    const bool hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    const auto restore = qScopeGuard([&] {
        if (hadDataDirs)
            qputenv("XDG_DATA_DIRS", dataDirs);
        else
            qunsetenv("XDG_DATA_DIRS");
    });
    qputenv("XDG_DATA_DIRS", QFile::encodeName(installed(QStringLiteral("share"))));

    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("/nowhere/-game 1.mlyn"),
                                                    QMimeDatabase::MatchExtension);
    QCOMPARE(type.name(), QLatin1String(GameType));
    // Shown as text by what knows no better, and opened in an editor at a choice of "Open With".
    QVERIFY(type.inherits(QStringLiteral("text/plain")));
    const auto restoreLocale = qScopeGuard([locale = QLocale()] { QLocale::setDefault(locale); });
    for (const auto& [language, comment] :
         {std::pair{"en", "Mill game record"}, std::pair{"sk", "Záznam partie mlyna"},
          std::pair{"de", "Aufzeichnung einer Mühlepartie"}}) {
        QLocale::setDefault(QLocale(QLatin1String(language)));
        QCOMPARE(type.comment(), QString::fromUtf8(comment));
    }
}

void TestInstall::desktopEntryIsValid()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validator.isEmpty(),
             "desktop-file-validate is missing: scripts/setup --test installs it");
    const QDir applications(QFileInfo(desktopFile()).path());
    QCOMPARE(applications.entryList(QDir::Files),
             QStringList({QFileInfo(desktopFile()).fileName(),
                          QFileInfo(openingDesktopFile()).fileName()}));
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {desktopFile(), openingDesktopFile()});
    QVERIFY(validate.waitForFinished(30000));
    const QByteArray complaints = validate.readAll();
    QVERIFY2(validate.exitCode() == 0 && complaints.isEmpty(), complaints.constData());

    const auto entry = desktopEntry(desktopFile());
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("mlyn"));
    QCOMPARE(entry.value(QStringLiteral("Actions")), QStringLiteral("computer;"));
    // Offered for a file, the menu's entry would start without it: its command takes none.
    QVERIFY(!entry.contains(QStringLiteral("MimeType")));
    QVERIFY(!entry.value(QStringLiteral("Exec")).contains(QStringLiteral("--open")));

    // The entry for kept games: only in a file manager's choice of programs, not in the menu.
    const auto opening = desktopEntry(openingDesktopFile());
    QCOMPARE(opening.value(QStringLiteral("MimeType")), QString(QLatin1String(GameType) + u';'));
    QCOMPARE(opening.value(QStringLiteral("NoDisplay")), QStringLiteral("true"));
    QCOMPARE(opening.value(QStringLiteral("Name")), entry.value(QStringLiteral("Name")));
    QCOMPARE(opening.value(QStringLiteral("Icon")), entry.value(QStringLiteral("Icon")));
    const auto action = desktopEntry(desktopFile(), QStringLiteral("Desktop Action computer"));
    QCOMPARE(action.value(QStringLiteral("Name")), QStringLiteral("Play against the computer"));
    QCOMPARE(action.value(QStringLiteral("Name[sk]")), QStringLiteral("Hrať proti počítaču"));
    QCOMPARE(action.value(QStringLiteral("Name[de]")),
             QStringLiteral("Gegen den Computer spielen"));
}

void TestInstall::launcherStartsTheGameFromElsewhere()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    verifyStartsWithFreshBoard(installed(QStringLiteral("games/mlyn")), {}, elsewhere.path());
    QVERIFY2(QDir(elsewhere.path()).isEmpty(), "the game wrote into the folder it was started in");
}

// A file named relative to the folder the launcher started in is the one the game looks for after
// the launcher stepped into the data's folder. A file that is not there shows which: the game
// names it and ends before any window. In `error`, {here} stands for that folder.
void TestInstall::launcherNamesTheFileFromWhereItStarted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    const QString missing = QStringLiteral(": No such file or directory\n");
    QTest::newRow("--open FILE, a name like an option's")
        << QStringList{"--open", "-a game.mlyn"} << "mlyn: {here}/-a game.mlyn" + missing;
    QTest::newRow("--open=FILE, in a folder below")
        << QStringList{"--computer=blue", "--open=kept games/1.mlyn"}
        << "mlyn: {here}/kept games/1.mlyn" + missing;
    QTest::newRow("the word after --open is its file")
        << QStringList{"--open", "--level", "--level", "easy"} << "mlyn: {here}/--level" + missing;
    QTest::newRow("--analyse FILE") << QStringList{"--analyse", "1.mlyn", "--seconds", "0.1"}
                                    << "mlyn: {here}/1.mlyn" + missing;
    QTest::newRow("--analyse=FILE, in a folder below")
        << QStringList{"--analyse=kept games/1.mlyn"} << "mlyn: {here}/kept games/1.mlyn" + missing;
    QTest::newRow("--review FILE")
        << QStringList{"--review", "1.mlyn"} << "mlyn: {here}/1.mlyn" + missing;
    QTest::newRow("--review=FILE, in a folder below")
        << QStringList{"--review=kept games/1.mlyn"} << "mlyn: {here}/kept games/1.mlyn" + missing;
    QTest::newRow("an absolute name")
        << QStringList{"--open", "/nowhere/1.mlyn"} << "mlyn: /nowhere/1.mlyn" + missing;
    QTest::newRow("an absolute name, with =")
        << QStringList{"--open=/nowhere/1.mlyn"} << "mlyn: /nowhere/1.mlyn" + missing;
    QTest::newRow("an empty name stays empty")
        << QStringList{"--open", ""}
        << "mlyn: Option '--open' needs the name of a file.\nTry 'mlyn --help' for the options.\n";
    QTest::newRow("an empty name stays empty, with =")
        << QStringList{"--open="}
        << "mlyn: Option '--open' needs the name of a file.\nTry 'mlyn --help' for the options.\n";
}

void TestInstall::launcherNamesTheFileFromWhereItStarted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QTemporaryDir here(QDir::tempPath() + QStringLiteral("/mlyn started here XXXXXX"));
    QTemporaryDir home;
    QVERIFY(here.isValid() && home.isValid());
    QProcess game;
    game.setProcessEnvironment(separateEnvironment(home));
    game.setWorkingDirectory(here.path());
    Reaper reaper{game, m_prefix.path()};
    game.start(installed(QStringLiteral("games/mlyn")),
               arguments + QStringList{QStringLiteral("-platform"), QStringLiteral("minimal")});
    QVERIFY(game.waitForFinished(60000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 2);
    QCOMPARE(QString::fromLocal8Bit(game.readAllStandardError()),
             error.replace(QStringLiteral("{here}"), QFileInfo(here.path()).canonicalFilePath()));
}

void TestInstall::launcherOpensAGameNamedFromElsewhere()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QVERIFY(writeRecord(elsewhere.filePath(QStringLiteral("kept games/-1.mlyn"))));
    verifyStartsWithFreshBoard(installed(QStringLiteral("games/mlyn")),
                               {QStringLiteral("--open"), QStringLiteral("kept games/-1.mlyn")},
                               elsewhere.path());
}

void TestInstall::desktopEntryStartsTheGame()
{
    const auto entry = desktopEntry(desktopFile());
    const QString folder = unescapeString(entry.value(QStringLiteral("Path")));
    QVERIFY2(QDir::isAbsolutePath(folder), qPrintable(folder));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QFileInfo(folder).canonicalFilePath(),
             QFileInfo(installed(QStringLiteral("share/games/mlyn"))).canonicalFilePath());

    const QStringList command = execArguments(entry.value(QStringLiteral("Exec")));
    QVERIFY(!command.isEmpty());
    QVERIFY2(QFileInfo(command.first()).isExecutable(), qPrintable(command.first()));
    verifyStartsWithFreshBoard(command.first(), command.mid(1), folder);
}

// A desktop may start an action in any folder, so it goes through the launcher, which finds the
// data itself. The person plays blue and starts: the game opens on the fresh board here too.
void TestInstall::desktopActionStartsTheGameAgainstTheComputer()
{
    const auto action = desktopEntry(desktopFile(), QStringLiteral("Desktop Action computer"));
    const QStringList command = execArguments(action.value(QStringLiteral("Exec")));
    QCOMPARE(command.mid(1), QStringList({QStringLiteral("--computer"), QStringLiteral("red")}));
    QCOMPARE(QFileInfo(command.first()).canonicalFilePath(),
             QFileInfo(installed(QStringLiteral("games/mlyn"))).canonicalFilePath());
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    verifyStartsWithFreshBoard(command.first(), command.mid(1), elsewhere.path());
}

// A file manager starts the entry for kept games in any folder, with the file's absolute name.
void TestInstall::fileManagerOpensAGame()
{
    QTemporaryDir elsewhere;
    QTemporaryDir kept(QDir::tempPath() + QStringLiteral("/mlyn kept XXXXXX"));
    QVERIFY(elsewhere.isValid() && kept.isValid());
    const QString file = kept.filePath(QStringLiteral("-game \"1\" 100%.mlyn"));
    QVERIFY(writeRecord(file));
    const auto entry = desktopEntry(openingDesktopFile());
    const QStringList command = execArguments(entry.value(QStringLiteral("Exec")), file);
    QCOMPARE(command.mid(1), QStringList({QStringLiteral("--open"), file}));
    QCOMPARE(QFileInfo(command.first()).canonicalFilePath(),
             QFileInfo(installed(QStringLiteral("games/mlyn"))).canonicalFilePath());
    verifyStartsWithFreshBoard(command.first(), command.mid(1), elsewhere.path());
}

void TestInstall::verifyStartsWithFreshBoard(const QString& program, const QStringList& arguments,
                                             const QString& folder)
{
    const QString frames = installed(QStringLiteral("share/games/mlyn"));
    for (const QString& old : QDir(frames).entryList({QStringLiteral("output*.png")}))
        QVERIFY(QFile::remove(QDir(frames).filePath(old)));

    // The platform goes on the command line, over an environment that names another one, so
    // that a frame also proves the arguments reached the game.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = separateEnvironment(home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_DEBUG_BACKINGSTORE"), QStringLiteral("1"));
    QProcess game;
    game.setProcessEnvironment(environment);
    game.setWorkingDirectory(folder);
    Reaper reaper{game, m_prefix.path()};
    game.start(program, arguments + QStringList{QStringLiteral("-platform"), QStringLiteral("minimal")});
    QVERIFY2(game.waitForStarted(10000), qPrintable(game.errorString()));

    const QImage frame = firstFrame(game, frames);
    QVERIFY(!frame.isNull());
    // Against the computer the window is wider by its move list.
    constexpr int MoveListWidth = 200;
    const bool computer = std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
        return a == QLatin1String("--computer") || a.startsWith(QLatin1String("--open"));
    });
    verifyFreshBoard(frame, computer ? ClientWidth + MoveListWidth : ClientWidth);

    // The launcher must hand its process over to the game, or ending it would leave the game
    // running on its own.
    const QString running =
        QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(game.processId()));
    QVERIFY2(running.startsWith(QFileInfo(m_prefix.path()).canonicalFilePath() + u'/') &&
                 QFileInfo(running).fileName() == QLatin1String("mlyn"),
             qPrintable(running));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
