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
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral(MLYN_VERSION));
    // Read before the window system is reached, so that --help, --version and a mistake are
    // answered on a machine without a display too.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const mlyn::CommandLine options = mlyn::readCommandLine(mlyn::withoutQtOptions(arguments));
    if (options.exitCode) {
        std::fputs(options.output.toLocal8Bit().constData(), stdout);
        std::fputs(options.error.toLocal8Bit().constData(), stderr);
        return *options.exitCode;
    }
    // No window at all: the tables of the board of data/data.txt, built into the game's folder.
    if (options.buildTables) {
        const QByteArray program = QFileInfo(arguments[0]).fileName().toLocal8Bit();
        mlyn::BuildRequest request;
        try {
            request.topology = mlyn::topologyOf(mlyn::loadBoard());
        } catch (const mlyn::DataError& error) {
            std::fprintf(stderr, "%s: %s: %s\n", program.constData(), mlyn::BoardFile,
                         error.what());
            return mlyn::DataFault;
        }
        request.folder = mlyn::endgameCacheFolder();
        request.stones = *options.buildTables;
        request.program = program.constData();
        request.terminal = ::isatty(STDERR_FILENO) != 0;
        // Before any thread starts, so that every thread leaves the signals to the waiting.
        mlyn::blockStopSignals();
        request.waitForStop = mlyn::waitForSignal;
        return mlyn::buildTables(request, stdout, stderr);
    }
    // No window at all: the answer goes to the standard output.
    if (!options.analyse.isEmpty()) {
        const mlyn::AnalysisReport report = mlyn::analyseRecordFile(
            QFileInfo(arguments[0]).fileName(), options.analyse, {.time = options.seconds});
        std::fputs(report.output.toLocal8Bit().constData(), stdout);
        std::fputs(report.error.toLocal8Bit().constData(), stderr);
        return report.exitCode;
    }
    if (!options.review.isEmpty()) {
        const mlyn::AnalysisReport report = mlyn::reviewRecordFile(
            QFileInfo(arguments[0]).fileName(), options.review, {.time = options.seconds});
        std::fputs(report.output.toLocal8Bit().constData(), stdout);
        std::fputs(report.error.toLocal8Bit().constData(), stderr);
        return report.exitCode;
    }
    // A file that cannot be read is a mistake on the command line, said before any window.
    QByteArray record;
    if (!options.open.isEmpty()) {
        auto read = mlyn::readGameFile(options.open);
        if (const QString* why = std::get_if<QString>(&read)) {
            std::fprintf(stderr, "%s: %s: %s\n", qPrintable(QFileInfo(arguments[0]).fileName()),
                         qPrintable(options.open), qPrintable(*why));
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
