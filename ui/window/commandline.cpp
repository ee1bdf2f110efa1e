#include "commandline.h"

#include "endgame/tablebuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

namespace mlyn {

QStringList withoutQtOptions(const QStringList& arguments)
{
    // Qt's documented options of QGuiApplication, its X11 platform and QApplication.
    static const QStringList withValue{
        "platform",        "platformpluginpath", "platformtheme", "plugin",
        "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
        "display",         "geometry",           "name",          "title",
        "style",           "stylesheet"};
    static const QStringList alone{"reverse", "widgetcount", "nograb",
                                   "dograb",  "sync",        "qmljsdebugger"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
                       : argument.startsWith(QLatin1Char('-'))  ? argument.mid(1)
                                                                : QString();
        const bool joined = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        if (i > 0 && withValue.contains(name)) {
            if (!joined)
                ++i;
            continue;
        }
        if (i > 0 && alone.contains(name))
            continue;
        kept << argument;
    }
    return kept;
}

CommandLine readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The board game Mill, for two people at one mouse or for one person "
                       "against the computer."));
    // Not addHelpOption(): its --help-all would promise Qt's own options, which this help leaves
    // out.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption computer(
        QStringLiteral("computer"),
        QStringLiteral("The computer plays <colour>: red (you play blue and place the first "
                       "stone) or blue (the computer places the first stone)."),
        QStringLiteral("colour"));
    const QCommandLineOption level(
        QStringLiteral("level"),
        QStringLiteral("How well the computer plays: easy, normal or hard. The default is the "
                       "level of the file --open names, else the level last chosen in the window, "
                       "else normal. Only with --computer or --open."),
        QStringLiteral("level"));
    const QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Opens the game saved in <file> to play it on against the computer, which "
                       "plays the colour --computer names, else the colour the file names, else "
                       "red."),
        QStringLiteral("file"));
    const QCommandLineOption analyse(
        QStringLiteral("analyse"),
        QStringLiteral("Prints a line for every turn open to the side to act at the end of the "
                       "game saved in <file>, best first, and ends without a window: the turn, "
                       "then 'win N' or 'loss N' (N turns of both sides to the end, this one "
                       "included) or 'draw' where the rules or the solved endgames decide, else "
                       "'search SCORE depth D': the hard level's score for the side to act, in "
                       "hundredths of a stone, from a search D turns deep."),
        QStringLiteral("file"));
    const QCommandLineOption review(
        QStringLiteral("review"),
        QStringLiteral("Analyses the position before every turn of the game saved in <file>, "
                       "prints the game with each turn that lost value marked, and ends without "
                       "a window: '?\?' after a turn that loses where it need not, '?' after one "
                       "that gives a win away, each followed by a comment {better TURN} naming "
                       "the best turn there."),
        QStringLiteral("file"));
    const QCommandLineOption seconds(
        QStringLiteral("seconds"),
        QStringLiteral("The time the searches of --analyse take together, 1 by default, or the "
                       "time of each position's analysis for --review, 0.5 by default; in "
                       "seconds, from 0.001 to 86400. Solving the endgames, for a game near them, "
                       "comes on top."),
        QStringLiteral("seconds"));
    const QCommandLineOption buildTables(
        QStringLiteral("build-tables"),
        QStringLiteral("Followed by a number STONES from 6 to 18, %1 when none: builds the "
                       "solved endgames of at most STONES stones on the board into the folder "
                       "the game reads them from, and ends without a window. It first says what "
                       "it will build and the disk, memory and time that takes, and refuses when "
                       "the folder lacks the room or the machine the memory. Ctrl+C stops it; the "
                       "next run goes on with the classes built. 10 stones take some minutes and "
                       "some hundred megabytes; 18, the whole moving phase, hours and tens of "
                       "gigabytes.")
            .arg(DefaultBuildStones));
    parser.addOption(computer);
    parser.addOption(level);
    parser.addOption(open);
    parser.addOption(analyse);
    parser.addOption(review);
    parser.addOption(seconds);
    parser.addOption(buildTables);

    CommandLine result;
    const QString program = QFileInfo(arguments.value(0)).fileName();
    // Its number is optional, which the parser cannot say: --build-tables=N is read as
    // --build-tables N.
    QStringList split;
    const QLatin1String joined("--build-tables=");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0 && arguments[i].startsWith(joined))
            split << QStringLiteral("--build-tables") << arguments[i].mid(joined.size());
        else
            split << arguments[i];
    }
    const auto fail = [&](const QString& why) {
        result.exitCode = UsageError;
        result.error =
            QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(program, why);
        return result;
    };
    if (!parser.parse(split))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        result.exitCode = 0;
        // Without an application object the parser cannot name the program itself.
        result.output = parser.helpText().replace(QLatin1String("<executable_name>"), program);
        return result;
    }
    if (parser.isSet(version)) {
        result.exitCode = 0;
        result.output =
            QStringLiteral("%1 %2\n").arg(program, QCoreApplication::applicationVersion());
        return result;
    }
    QStringList positional = parser.positionalArguments();
    if (parser.isSet(buildTables) && !positional.isEmpty()) {
        const QString stones = positional.takeFirst();
        bool number = false;
        const int value = stones.toInt(&number);
        if (!number || value < LeastBuildStones || value > MostBuildStones)
            return fail(QStringLiteral("Bad number of stones '%1' for --build-tables: use a "
                                       "number from %2 to %3.")
                            .arg(stones)
                            .arg(LeastBuildStones)
                            .arg(MostBuildStones));
        result.buildTables = value;
    }
    if (!positional.isEmpty())
        return fail(QStringLiteral("Unexpected argument '%1'.").arg(positional.first()));
    for (const QCommandLineOption* option :
         {&computer, &level, &open, &analyse, &review, &seconds, &buildTables}) {
        // A flag has no values to count, only its names.
        if (parser.values(*option).size() > 1 ||
            parser.optionNames().count(option->names().first()) > 1)
            return fail(QStringLiteral("Option '%1' is given more than once.")
                            .arg(QStringLiteral("--") + option->names().first()));
    }

    if (parser.isSet(buildTables)) {
        if (parser.isSet(analyse) || parser.isSet(review) || parser.isSet(computer) ||
            parser.isSet(level) || parser.isSet(open) || parser.isSet(seconds))
            return fail(QStringLiteral("Option '--build-tables' goes with no '--analyse', "
                                       "'--review', '--computer', '--level', '--open' or "
                                       "'--seconds'."));
        result.buildTables = result.buildTables.value_or(DefaultBuildStones);
        return result;
    }
    if (parser.isSet(review)) {
        if (parser.isSet(analyse) || parser.isSet(computer) || parser.isSet(level) ||
            parser.isSet(open))
            return fail(QStringLiteral("Option '--review' goes with no '--analyse', "
                                       "'--computer', '--level' or '--open'."));
        result.review = parser.value(review);
        if (result.review.isEmpty())
            return fail(QStringLiteral("Option '--review' needs the name of a file."));
        result.seconds = std::chrono::milliseconds(500);
    }
    if (parser.isSet(analyse)) {
        if (parser.isSet(computer) || parser.isSet(level) || parser.isSet(open))
            return fail(QStringLiteral("Option '--analyse' goes with no '--computer', '--level' "
                                       "or '--open'."));
        result.analyse = parser.value(analyse);
        if (result.analyse.isEmpty())
            return fail(QStringLiteral("Option '--analyse' needs the name of a file."));
    }
    if (parser.isSet(seconds)) {
        if (!parser.isSet(analyse) && !parser.isSet(review))
            return fail(
                QStringLiteral("Option '--seconds' needs '--analyse FILE' or '--review FILE'."));
        // A millisecond at least, the unit the time is kept in: less would be no time at all.
        // A day at most, which keeps the milliseconds far from overflowing.
        constexpr double Shortest = 0.001;
        constexpr double Longest = 24 * 3600;
        bool number = false;
        const double value = parser.value(seconds).toDouble(&number);
        if (!number || !std::isfinite(value) || value < Shortest || value > Longest)
            return fail(QStringLiteral("Bad time '%1' for --seconds: use a number of seconds "
                                       "from %2 to %3.")
                            .arg(parser.value(seconds))
                            .arg(Shortest)
                            .arg(Longest));
        result.seconds = std::chrono::milliseconds(std::llround(value * 1000));
    }
    if (parser.isSet(computer)) {
        const QString colour = parser.value(computer);
        if (colour == QLatin1String("red"))
            result.computer = Red;
        else if (colour == QLatin1String("blue"))
            result.computer = Blue;
        else
            return fail(
                QStringLiteral("Bad colour '%1' for --computer: use red or blue.").arg(colour));
    }
    if (parser.isSet(open)) {
        result.open = parser.value(open);
        if (result.open.isEmpty())
            return fail(QStringLiteral("Option '--open' needs the name of a file."));
    }
    if (parser.isSet(level)) {
        // A game opened from a file is played against the computer too, at this level.
        if (result.computer == Empty && result.open.isEmpty())
            return fail(QStringLiteral("Option '--level' needs '--computer red', '--computer "
                                       "blue' or '--open FILE'."));
        const std::optional<Level> chosen = levelFromName(parser.value(level).toStdString());
        if (!chosen)
            return fail(QStringLiteral("Bad level '%1' for --level: use easy, normal or hard.")
                            .arg(parser.value(level)));
        result.level = *chosen;
    }
    return result;
}

} // namespace mlyn
