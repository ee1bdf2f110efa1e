/*
 * Turns the program's arguments into a CommandLine: what to run, or the text and exit code to end
 * with. withoutQtOptions stands apart and strips the options meant for Qt from a list.
 * readCommandLine declares the program's own options to a Qt parser, answers --help and --version
 * itself, and hands the rest to readOptions, which goes from reader to reader with one shared
 * result. Each reader stores what it accepts and returns a Mistake, and the first one that holds a
 * text stops the reading. The order of the readers matters, since later ones test or overwrite
 * what earlier ones stored.
 */
#include "commandline.h"

#include "endgame/tablebuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <array>
#include <cmath>

namespace mlyn {

// Copies the arguments except Qt's options and their values. Index 0, the program's name, is kept
// whatever it looks like, and so is every argument without a leading dash that is not the value of
// a dropped option.
QStringList withoutQtOptions(const QStringList& arguments)
{
    // Qt's documented options of QGuiApplication, its X11 platform and QApplication.
    static const QStringList withValue{
        "platform",        "platformpluginpath", "platformtheme", "plugin",
        "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
        "display",         "geometry",           "name",          "title",
        "style",           "stylesheet"};
    // These take no value, so the argument after one of them is kept.
    static const QStringList alone{"reverse", "widgetcount", "nograb",
                                   "dograb",  "sync",        "qmljsdebugger"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // One dash or two make no difference: -style and --style both give "style". An argument
        // without a dash gets an empty name, which is in neither list, so it is kept.
        QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
                       : argument.startsWith(QLatin1Char('-'))  ? argument.mid(1)
                                                                : QString();
        // Must be asked before the next line cuts the name at the equals sign.
        const bool joined = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        // "-style fusion" is two arguments, and the extra step of i drops the second;
        // "-style=fusion" is one, and the argument after it stays. If the option comes last with
        // no value, i just passes the end and the loop stops.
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

namespace {

// The options the program reads, declared once for the parser, its help and the checks.
struct Options {
    // Not addHelpOption(): its --help-all would promise Qt's own options, which this help leaves
    // out.
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help.")};
    // The last string names a value, which makes the parser demand one: --computer at the very end
    // of the line is then a parse error. Which words are good is decided later, in readColour.
    const QCommandLineOption computer{
        QStringLiteral("computer"),
        QStringLiteral("The computer plays <colour>: red (you play blue and place the first "
                       "stone) or blue (the computer places the first stone)."),
        QStringLiteral("colour")};
    const QCommandLineOption level{
        QStringLiteral("level"),
        QStringLiteral("How well the computer plays: easy, normal or hard. The default is the "
                       "level of the file --open names, else the level last chosen in the window, "
                       "else normal. Only with --computer or --open."),
        QStringLiteral("level")};
    const QCommandLineOption open{
        QStringLiteral("open"),
        QStringLiteral("Opens the game saved in <file> to play it on against the computer, which "
                       "plays the colour --computer names, else the colour the file names, else "
                       "red."),
        QStringLiteral("file")};
    const QCommandLineOption analyse{
        QStringLiteral("analyse"),
        QStringLiteral("Prints a line for every turn open to the side to act at the end of the "
                       "game saved in <file>, best first, and ends without a window: the turn, "
                       "then 'win N' or 'loss N' (N turns of both sides to the end, this one "
                       "included) or 'draw' where the rules or the solved endgames decide, else "
                       "'search SCORE depth D': the hard level's score for the side to act, in "
                       "hundredths of a stone, from a search D turns deep."),
        QStringLiteral("file")};
    // The backslash in the double question mark keeps it from forming a trigraph with the quote
    // after it, which a compiler that honours trigraphs would turn into a caret.
    const QCommandLineOption review{
        QStringLiteral("review"),
        QStringLiteral("Analyses the position before every turn of the game saved in <file>, "
                       "prints the game with each turn that lost value marked, and ends without "
                       "a window: '?\?' after a turn that loses where it need not, '?' after one "
                       "that gives a win away, each followed by a comment {better TURN} naming "
                       "the best turn there."),
        QStringLiteral("file")};
    // The numbers in this text are written out by hand: the limits stand in readSeconds and the
    // half second of --review in readRecordOptions, so a change there needs one here.
    const QCommandLineOption seconds{
        QStringLiteral("seconds"),
        QStringLiteral("The time the searches of --analyse take together, 1 by default, or the "
                       "time of each position's analysis for --review, 0.5 by default; in "
                       "seconds, from 0.001 to 86400. Solving the endgames, for a game near them, "
                       "comes on top."),
        QStringLiteral("seconds")};
    // It names no value, so to the parser it is a plain flag and the number after it is a
    // positional argument, which readPositional picks up.
    const QCommandLineOption buildTables{
        QStringLiteral("build-tables"),
        QStringLiteral("Followed by a number STONES from 6 to 18, %1 when none: builds the "
                       "solved endgames of at most STONES stones on the board into the folder "
                       "the game reads them from, and ends without a window. It first says what "
                       "it will build and the disk, memory and time that takes, and refuses when "
                       "the folder lacks the room or the machine the memory. Ctrl+C stops it; the "
                       "next run goes on with the classes built. 10 stones take some minutes and "
                       "some hundred megabytes; 18, the whole moving phase, hours and tens of "
                       "gigabytes.")
            .arg(DefaultBuildStones)};

    // In the order the help lists them, after --help and --version.
    std::array<const QCommandLineOption*, 7> own() const
    {
        // The pointers lead into this object, so they last only as long as it does. The array's
        // size must match the list: with a size too large the rest would be null, and addOptions
        // and repeated dereference every entry.
        return {&computer, &level, &open, &analyse, &review, &seconds, &buildTables};
    }
};

// What is wrong with a command line, said as a person can act on it; none when nothing is.
using Mistake = std::optional<QString>;

// Adds options in the order the help lists them. --version is the parser's own, with Qt's text:
// it is given back rather than declared in Options.
QCommandLineOption addOptions(QCommandLineParser& parser, const Options& options)
{
    parser.setApplicationDescription(
        QStringLiteral("The board game Mill, for two people at one mouse or for one person "
                       "against the computer."));
    // The help lists options in the order they are added, hence --help, then --version, then
    // own().
    parser.addOption(options.help);
    const QCommandLineOption version = parser.addVersionOption();
    for (const QCommandLineOption* option : options.own())
        parser.addOption(*option);
    return version;
}

// Its number is optional, which the parser cannot say: --build-tables=N is read as
// --build-tables N.
QStringList withBuildTablesSplit(const QStringList& arguments)
{
    // "--build-tables=12" becomes "--build-tables" and "12". With nothing after the equals sign
    // the second part is an empty string, which readStones then refuses as no number, rather than
    // falling back to the default.
    QStringList split;
    const QLatin1String joined("--build-tables=");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0 && arguments[i].startsWith(joined))
            split << QStringLiteral("--build-tables") << arguments[i].mid(joined.size());
        else
            split << arguments[i];
    }
    return split;
}

// result as it was read up to the mistake, which ends the program.
CommandLine refused(CommandLine result, const QString& program, const QString& why)
{
    result.exitCode = UsageError;
    // Both texts go in by one call of arg, so a percent sign and digit inside the program's name
    // or the message, which may quote what the user typed, is not taken for a place to fill.
    result.error = QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(program, why);
    return result;
}

// Stores the number only when it is whole and within both limits, which are themselves allowed. As
// in the other readers, the empty return value means that nothing is wrong.
Mistake readStones(const QString& stones, CommandLine& result)
{
    bool number = false;
    const int value = stones.toInt(&number);
    if (!number || value < LeastBuildStones || value > MostBuildStones)
        return QStringLiteral("Bad number of stones '%1' for --build-tables: use a "
                              "number from %2 to %3.")
            .arg(stones)
            .arg(LeastBuildStones)
            .arg(MostBuildStones);
    result.buildTables = value;
    return {};
}

// Converts to whole milliseconds, rounded to the nearest: 1.5 gives 1500 and 0.0014 gives 1.
// Overwrites any time already in result.
Mistake readSeconds(const QString& seconds, CommandLine& result)
{
    // A millisecond at least, the unit the time is kept in: less would be no time at all.
    // A day at most, which keeps the milliseconds far from overflowing.
    constexpr double Shortest = 0.001;
    constexpr double Longest = 24 * 3600;
    bool number = false;
    const double value = seconds.toDouble(&number);
    if (!number || !std::isfinite(value) || value < Shortest || value > Longest)
        return QStringLiteral("Bad time '%1' for --seconds: use a number of seconds "
                              "from %2 to %3.")
            .arg(seconds)
            .arg(Shortest)
            .arg(Longest);
    result.seconds = std::chrono::milliseconds(std::llround(value * 1000));
    return {};
}

// The match is exact, so "Red" with a capital is refused. On a mistake result.computer stays as it
// was.
Mistake readColour(const QString& colour, CommandLine& result)
{
    if (colour == QLatin1String("red"))
        result.computer = Red;
    else if (colour == QLatin1String("blue"))
        result.computer = Blue;
    else
        return QStringLiteral("Bad colour '%1' for --computer: use red or blue.").arg(colour);
    return {};
}

// The names are matched by levelFromName; the message lists them again and has to be kept in step
// with it.
Mistake readLevel(const QString& level, CommandLine& result)
{
    const std::optional<Level> chosen = levelFromName(level.toStdString());
    if (!chosen)
        return QStringLiteral("Bad level '%1' for --level: use easy, normal or hard.").arg(level);
    result.level = *chosen;
    return {};
}

// The arguments that are no option's value: only --build-tables' number.
Mistake readPositional(const QCommandLineParser& parser, const Options& options,
                       CommandLine& result)
{
    // A copy, from which the number is taken out, so that whatever remains is unexpected:
    // "--build-tables 12 x" stores 12 and complains about x. Without --build-tables even a lone
    // number is refused.
    QStringList positional = parser.positionalArguments();
    if (parser.isSet(options.buildTables) && !positional.isEmpty()) {
        if (const Mistake mistake = readStones(positional.takeFirst(), result))
            return mistake;
    }
    if (!positional.isEmpty())
        return QStringLiteral("Unexpected argument '%1'.").arg(positional.first());
    return {};
}

// The parser allows repeats and its value() gives the last one, so without this check "--level
// easy --level hard" would quietly play hard. Counting by the first name is enough because the
// options in own() have just one name each.
Mistake repeated(const QCommandLineParser& parser, const Options& options)
{
    for (const QCommandLineOption* option : options.own()) {
        // A flag has no values to count, only its names.
        if (parser.values(*option).size() > 1 ||
            parser.optionNames().count(option->names().first()) > 1)
            return QStringLiteral("Option '%1' is given more than once.")
                .arg(QStringLiteral("--") + option->names().first());
    }
    return {};
}

// --review, --analyse and their --seconds, which end without a window.
Mistake readRecordOptions(const QCommandLineParser& parser, const Options& options,
                          CommandLine& result)
{
    // Must come before the --analyse block, which relies on the two together having been refused
    // here and does not test for --review again.
    if (parser.isSet(options.review)) {
        if (parser.isSet(options.analyse) || parser.isSet(options.computer) ||
            parser.isSet(options.level) || parser.isSet(options.open))
            return QStringLiteral("Option '--review' goes with no '--analyse', "
                                  "'--computer', '--level' or '--open'.");
        result.review = parser.value(options.review);
        // The parser is content with "--review=", so an empty name has to be caught here.
        if (result.review.isEmpty())
            return QStringLiteral("Option '--review' needs the name of a file.");
        // The default for --review, set before --seconds is read below so that a time given by the
        // user replaces it. --analyse sets none and keeps the time result came with.
        result.seconds = std::chrono::milliseconds(500);
    }
    if (parser.isSet(options.analyse)) {
        if (parser.isSet(options.computer) || parser.isSet(options.level) ||
            parser.isSet(options.open))
            return QStringLiteral("Option '--analyse' goes with no '--computer', '--level' "
                                  "or '--open'.");
        result.analyse = parser.value(options.analyse);
        if (result.analyse.isEmpty())
            return QStringLiteral("Option '--analyse' needs the name of a file.");
    }
    if (parser.isSet(options.seconds)) {
        if (!parser.isSet(options.analyse) && !parser.isSet(options.review))
            return QStringLiteral("Option '--seconds' needs '--analyse FILE' or '--review FILE'.");
        return readSeconds(parser.value(options.seconds), result);
    }
    return {};
}

// --computer, --open and --level, for the game in the window.
Mistake readGameOptions(const QCommandLineParser& parser, const Options& options,
                        CommandLine& result)
{
    // The colour and the file are read before the level, because the check on --level looks at
    // what they stored rather than at the parser.
    if (parser.isSet(options.computer)) {
        if (const Mistake mistake = readColour(parser.value(options.computer), result))
            return mistake;
    }
    if (parser.isSet(options.open)) {
        result.open = parser.value(options.open);
        if (result.open.isEmpty())
            return QStringLiteral("Option '--open' needs the name of a file.");
    }
    if (parser.isSet(options.level)) {
        // A game opened from a file is played against the computer too, at this level.
        if (result.computer == Empty && result.open.isEmpty())
            return QStringLiteral("Option '--level' needs '--computer red', '--computer "
                                  "blue' or '--open FILE'.");
        return readLevel(parser.value(options.level), result);
    }
    return {};
}

// Everything but --help and --version, the first mistake found ending the reading.
Mistake readOptions(const QCommandLineParser& parser, const Options& options, CommandLine& result)
{
    // Runs first because it stores the number of stones, which the --build-tables branch below
    // needs.
    if (const Mistake mistake = readPositional(parser, options, result))
        return mistake;
    if (const Mistake mistake = repeated(parser, options))
        return mistake;
    if (parser.isSet(options.buildTables)) {
        if (parser.isSet(options.analyse) || parser.isSet(options.review) ||
            parser.isSet(options.computer) || parser.isSet(options.level) ||
            parser.isSet(options.open) || parser.isSet(options.seconds))
            return QStringLiteral("Option '--build-tables' goes with no '--analyse', "
                                  "'--review', '--computer', '--level', '--open' or "
                                  "'--seconds'.");
        // "--build-tables 12" has already stored 12, which stays; a bare --build-tables has stored
        // nothing and gets the default.
        result.buildTables = result.buildTables.value_or(DefaultBuildStones);
        return {};
    }
    if (const Mistake mistake = readRecordOptions(parser, options, result))
        return mistake;
    // After an accepted --review or --analyse this finds nothing to read, since both refuse the
    // options it handles.
    return readGameOptions(parser, options, result);
}

} // namespace

// Sets exitCode only for --help, --version and a mistake; a command line that is to be carried out
// leaves it as constructed.
CommandLine readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options options;
    const QCommandLineOption version = addOptions(parser, options);
    CommandLine result;
    // value(0) gives an empty string for an empty list where an index would be out of range. Only
    // the last part of a path is kept: "/usr/bin/mill" gives "mill".
    const QString program = QFileInfo(arguments.value(0)).fileName();
    // parse() only reports an error, where process() would print it and end the program itself. An
    // unknown option is refused here even beside --help.
    if (!parser.parse(withBuildTablesSplit(arguments)))
        return refused(result, program, parser.errorText());
    // Asked before readOptions, so "--help --level nonsense" still shows the help. With both
    // --help and --version, the help wins.
    if (parser.isSet(options.help)) {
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
    if (const Mistake mistake = readOptions(parser, options, result))
        return refused(result, program, *mistake);
    return result;
}

} // namespace mlyn
