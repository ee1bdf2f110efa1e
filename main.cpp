#include "commandline.h"
#include "computeropponent.h"
#include "modalboxes.h"
#include "unit1.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(MLYN_VERSION));
    // Lets the desktop match the window to its menu entry, Wayland included.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mlyn.Mlyn"));
    const mlyn::CommandLine options = mlyn::readCommandLine(QApplication::arguments());
    if (options.exitCode) {
        std::fputs(options.output.toLocal8Bit().constData(), stdout);
        std::fputs(options.error.toLocal8Bit().constData(), stderr);
        return *options.exitCode;
    }
    mlyn::ModalBoxes boxes;
    mlyn::TForm1 Form1(boxes);
    if (options.computer != mlyn::Empty) {
        mlyn::ComputerSettings settings;
        settings.colour = options.computer;
        settings.limits = mlyn::limitsFor(options.level);
        Form1.playAgainstComputer(std::move(settings));
    }
    Form1.show();
    return application.exec();
}
