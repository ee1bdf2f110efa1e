// The game's own start-up, as main.cpp does it, ending at the first paint of its window.
#include "firstpaint.h"
#include "modalboxes.h"
#include "unit1.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    mlyn::ModalBoxes boxes;
    mlyn::TForm1 Form1(boxes);
    return bench::showUntilFirstPaint(Form1);
}
