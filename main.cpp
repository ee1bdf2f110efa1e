#include "commandline.h"
#include "computeropponent.h"
#include "levelsetting.h"
#include "modalboxes.h"
#include "unit1.h"

#include <QApplication>
#include <cstdio>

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

    QApplication application(argc, argv);
    // Lets the desktop match the window to its menu entry, Wayland included.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mlyn.Mlyn"));
    mlyn::ModalBoxes boxes;
    mlyn::TForm1 Form1(boxes);
    if (options.computer != mlyn::Empty) {
        mlyn::ComputerSettings settings;
        settings.colour = options.computer;
        settings.limits = mlyn::limitsFor(options.level.value_or(mlyn::storedLevel()));
        Form1.playAgainstComputer(std::move(settings));
    }
    Form1.show();
    return application.exec();
}
