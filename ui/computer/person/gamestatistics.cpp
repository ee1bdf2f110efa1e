#include "gamestatistics.h"

#include "filewriter.h"
#include "game.h"
#include "keptgame.h"
#include "recordfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <cstdio>

namespace mlyn {

namespace {

const QByteArray VersionLine = QByteArrayLiteral("mlyn statistics 1");
// Far beyond what a person plays, and far from overflowing an int.
constexpr int MaxCount = 1'000'000'000;
// Six lines of at most five counts; anything near this long is not ours.
constexpr qsizetype MaxFileBytes = 4096;
// Another window holds the lock only while it reads and writes a few hundred bytes.
constexpr int LockWait = 5000; // ms

constexpr std::array<Level, 3> Levels{Level::Easy, Level::Normal, Level::Hard};
constexpr std::array<int, 2> Colours{Red, Blue};

const char* colourWord(int colour) { return colour == Blue ? "blue" : "red"; }

void warn(const QString& text) { std::fprintf(stderr, "mlyn: %s\n", qPrintable(text)); }

std::optional<int> countOf(const QByteArray& word)
{
    // Digits only: no sign, no spaces, no base prefix.
    if (word.isEmpty() || word.size() > 10 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long long value = word.toLongLong();
    return value <= MaxCount ? std::optional(int(value)) : std::nullopt;
}

// Holds the lock of the statistics file in path while it lives; locked() false when it could not be
// taken in time.
class Lock {
public:
    explicit Lock(const QString& path) : m_path(path), m_lock(path + QStringLiteral(".lock"))
    {
        // Stale only when its holder no longer runs, which QLockFile tells by its PID.
        m_lock.setStaleLockTime(0);
        m_locked = QDir().mkpath(QFileInfo(path).absolutePath()) && m_lock.tryLock(LockWait);
    }
    bool locked() const { return m_locked; }
    QString error() const { return QStringLiteral("cannot lock %1.lock").arg(m_path); }

private:
    QString m_path;
    QLockFile m_lock;
    bool m_locked = false;
};

void setAside(const QString& path, const QString& why)
{
    const QString base = QFileInfo(path).absolutePath() + QStringLiteral("/statistics-damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base + QStringLiteral(".txt");
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QStringLiteral("-%1.txt").arg(n);
    if (QFile::rename(path, aside))
        warn(QStringLiteral("the record of games in %1 cannot be read (%2); it is kept as %3 and a "
                            "new one begun")
                 .arg(path, why, aside));
    else
        warn(QStringLiteral("the record of games in %1 cannot be read (%2), nor set aside as %3")
                 .arg(path, why, aside));
}

// What the file in path holds, read under its lock; a damaged file is set aside and counts
// nothing.
Statistics readLocked(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    auto bytes = readGameFile(path);
    QString why;
    if (const QString* error = std::get_if<QString>(&bytes)) {
        why = *error;
    } else if (std::get<QByteArray>(bytes).size() > MaxFileBytes) {
        why = QStringLiteral("longer than %1 bytes").arg(MaxFileBytes);
    } else {
        auto read = readStatistics(std::get<QByteArray>(bytes));
        if (Statistics* statistics = std::get_if<Statistics>(&read))
            return *statistics;
        why = std::get<QString>(read);
    }
    setAside(path, why);
    return {};
}

// Counts one game in the file in path. Returns why it could not, empty when it did.
QString countIn(const QString& path, Level level, int computerColour, GameResult result)
{
    const Lock lock(path);
    if (!lock.locked())
        return lock.error();
    // Read anew, for another window may have counted a game since this one last looked.
    Statistics statistics = readLocked(path);
    statistics.add(level, computerColour, result);
    return writeGameFile(path, writeStatistics(statistics));
}

} // namespace

Tally& Statistics::of(Level level, int computerColour)
{
    return tallies[std::size_t(level)][computerColour == Blue ? 1 : 0];
}

const Tally& Statistics::of(Level level, int computerColour) const
{
    return tallies[std::size_t(level)][computerColour == Blue ? 1 : 0];
}

void Statistics::add(Level level, int computerColour, GameResult result)
{
    Tally& tally = of(level, computerColour);
    const auto more = [](int& count) { count = std::min(count + 1, MaxCount); };
    switch (result) {
    case GameResult::Won:
        more(tally.won);
        more(tally.run);
        tally.longest = std::max(tally.longest, tally.run);
        return;
    case GameResult::Drawn:
        more(tally.drawn);
        break;
    case GameResult::Lost:
        more(tally.lost);
        break;
    }
    tally.run = 0;
}

QByteArray writeStatistics(const Statistics& statistics)
{
    QByteArray text = VersionLine + '\n';
    for (const Level level : Levels) {
        for (const int colour : Colours) {
            const Tally& tally = statistics.of(level, colour);
            if (tally == Tally{})
                continue;
            text += QByteArray(levelName(level)) + ' ' + colourWord(colour);
            for (const int count : {tally.won, tally.drawn, tally.lost, tally.run, tally.longest})
                text += ' ' + QByteArray::number(count);
            text += '\n';
        }
    }
    return text;
}

std::variant<Statistics, QString> readStatistics(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    const auto lineText = [&lines](qsizetype i) { return lines[i].trimmed(); };
    if (lines.isEmpty() || lineText(0) != VersionLine)
        return QStringLiteral("line 1 is not \"%1\"").arg(QLatin1String(VersionLine));
    Statistics statistics;
    std::array<std::array<bool, 2>, 3> seen{};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lineText(i);
        if (line.isEmpty())
            continue;
        const QString at = QStringLiteral("line %1: ").arg(i + 1);
        const QList<QByteArray> words = line.simplified().split(' ');
        const std::optional<Level> level =
            words.size() == 7 ? levelFromName(words[0].toStdString()) : std::nullopt;
        const int colour = words.size() == 7 && words[1] == "blue"  ? Blue
                           : words.size() == 7 && words[1] == "red" ? Red
                                                                    : Empty;
        if (!level || colour == Empty)
            return at + QStringLiteral("not a level, a colour and five counts");
        bool& again = seen[std::size_t(*level)][colour == Blue ? 1 : 0];
        if (again)
            return at +
                   QStringLiteral("%1 %2 is given twice")
                       .arg(QLatin1String(levelName(*level)), QLatin1String(colourWord(colour)));
        again = true;
        std::array<int, 5> counts{};
        for (std::size_t k = 0; k < counts.size(); ++k) {
            const std::optional<int> count = countOf(words[qsizetype(k) + 2]);
            if (!count)
                return at + QStringLiteral("\"%1\" is not a count")
                                .arg(QString::fromUtf8(words[qsizetype(k) + 2]));
            counts[k] = *count;
        }
        const Tally tally{counts[0], counts[1], counts[2], counts[3], counts[4]};
        if (tally.run > tally.longest || tally.longest > tally.won)
            return at + QStringLiteral("a run of wins longer than the wins");
        statistics.of(*level, colour) = tally;
    }
    return statistics;
}

QString StatisticsFile::path() { return KeptGame::folder() + QStringLiteral("/statistics.txt"); }

Statistics StatisticsFile::read()
{
    const QString file = path();
    const Lock lock(file);
    // Without the lock the file is still whole, being replaced only by renames; but a damaged one
    // is set aside only under it, lest it take another window's new file with it.
    if (!lock.locked()) {
        auto bytes = readGameFile(file);
        if (const QByteArray* text = std::get_if<QByteArray>(&bytes))
            if (auto read = readStatistics(*text); std::holds_alternative<Statistics>(read))
                return std::get<Statistics>(read);
        return {};
    }
    return readLocked(file);
}

void StatisticsFile::count(FileWriter& writer, Level level, int computerColour, GameResult result)
{
    // The file of the moment the game ended, wherever the data folder is by the time it is written.
    writer.run(FileWriter::Kind::Statistics, [file = path(), level, computerColour, result] {
        return countIn(file, level, computerColour, result);
    });
}

QString StatisticsFile::clear()
{
    const QString file = path();
    const Lock lock(file);
    if (!lock.locked())
        return lock.error();
    return writeGameFile(file, writeStatistics({}));
}

} // namespace mlyn
