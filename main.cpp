#include "modalboxes.h"
#include "unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    mlyn::ModalBoxes boxes;
    mlyn::TForm1 Form1(boxes);
    Form1.show();
    return application.exec();
}
