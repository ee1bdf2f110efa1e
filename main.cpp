#include "analysisreport.h"
#include "commandline.h"
#include "computeropponent.h"
#include "dataerror.h"
#include "endgame/tablebuilder.h"
#include "endgame/tablefile.h"
#include "levelsetting.h"
#include "modalboxes.h"
#include "recordfile.h"
#include "unit1.h"

#include <QApplication>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Writes a run's answer without a window and gives the status to end with: a failed write of the
// output (a full disk, a closed pipe) fails the run, said on the standard error, as its reader
// would otherwise take a part for the whole.
int answer(const QString& program, const QString& output, const QString& error, int exitCode)
{
    const QByteArray bytes = output.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
                             std::size_t(bytes.size()) &&
                         std::fflush(stdout) == 0;
    const int fault = errno;
    std::fputs(error.toLocal8Bit().constData(), stderr);
    if (written)
        return exitCode;
    std::fprintf(stderr, "%s: The output cannot be written: %s\n", qPrintable(program),
                 std::strerror(fault));
    return exitCode == 0 ? mlyn::OutputFault : exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral(MLYN_VERSION));
    // Read before the window system is reached, so that --help, --version and a mistake are
    // answered on a machine without a display too.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const mlyn::CommandLine options = mlyn::readCommandLine(mlyn::withoutQtOptions(arguments));
    const QString program = QFileInfo(arguments[0]).fileName();
    if (options.exitCode)
        return answer(program, options.output, options.error, *options.exitCode);
    // No window at all: the tables of the board of data/data.txt, built into the game's folder.
    if (options.buildTables) {
        const QByteArray name = program.toLocal8Bit();
        mlyn::BuildRequest request;
        try {
            request.topology = mlyn::topologyOf(mlyn::loadBoard());
        } catch (const mlyn::DataError& error) {
            std::fprintf(stderr, "%s: %s: %s\n", name.constData(), mlyn::BoardFile,
                         error.what());
            return mlyn::DataFault;
        }
        request.folder = mlyn::endgameCacheFolder();
        request.stones = *options.buildTables;
        request.program = name.constData();
        request.terminal = ::isatty(STDERR_FILENO) != 0;
        // Before any thread starts, so that every thread leaves the signals to the waiting.
        mlyn::blockStopSignals();
        request.waitForStop = mlyn::waitForSignal;
        return mlyn::buildTables(request, stdout, stderr);
    }
    // No window at all: the answer goes to the standard output.
    if (!options.analyse.isEmpty()) {
        const mlyn::AnalysisReport report =
            mlyn::analyseRecordFile(program, options.analyse, {.time = options.seconds});
        return answer(program, report.output, report.error, report.exitCode);
    }
    if (!options.review.isEmpty()) {
        const mlyn::AnalysisReport report =
            mlyn::reviewRecordFile(program, options.review, {.time = options.seconds});
        return answer(program, report.output, report.error, report.exitCode);
    }
    // A file that cannot be read is a mistake on the command line, said before any window.
    QByteArray record;
    if (!options.open.isEmpty()) {
        auto read = mlyn::readGameFile(options.open);
        if (const QString* why = std::get_if<QString>(&read)) {
            std::fprintf(stderr, "%s: %s: %s\n", qPrintable(program), qPrintable(options.open),
                         qPrintable(*why));
            return mlyn::UsageError;
        }
        record = std::get<QByteArray>(std::move(read));
    }

    QApplication application(argc, argv);
    // Lets the desktop match the window to its menu entry, Wayland included.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mlyn.Mlyn"));
    mlyn::ModalBoxes boxes;
    mlyn::TForm1 Form1(boxes);
    if (options.computer != mlyn::Empty || !options.open.isEmpty()) {
        mlyn::ComputerSettings settings;
        settings.colour = options.computer == mlyn::Empty ? mlyn::Red : options.computer;
        settings.limits = mlyn::limitsFor(options.level.value_or(mlyn::storedLevel()));
        settings.analysisShown = mlyn::storedAnalysisShown();
        // An unfinished game is taken up again unless another one is opened.
        Form1.playAgainstComputer(std::move(settings), options.open.isEmpty());
    }
    Form1.show();
    // After show, so that a box about the record stands over the window.
    if (!options.open.isEmpty())
        Form1.openGame(record, options.open, options.computer, options.level);
    return application.exec();
}
