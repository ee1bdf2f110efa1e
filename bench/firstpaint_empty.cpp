// The yardstick for the game's start-up: the least a Qt Widgets program with a menu bar does.
// With --client WxH it also has an empty client area of the game's size, which tells the cost of
// a bigger window from the cost of what the game puts in it.
#include "firstpaint.h"

#include <QMainWindow>
#include <QMenuBar>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* name : {"One", "Two", "Three", "Four"})
        window.menuBar()->addAction(QString::fromLatin1(name));
    int width = 0;
    int height = 0;
    if (argc == 3 && std::strcmp(argv[1], "--client") == 0 &&
        std::sscanf(argv[2], "%dx%d", &width, &height) == 2) {
        auto* client = new QWidget(&window);
        client->setFixedSize(width, height);
        window.setCentralWidget(client);
    }
    return bench::showUntilFirstPaint(window);
}
