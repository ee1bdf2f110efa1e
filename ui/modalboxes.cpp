/*
 * Shows message boxes that hold the caller until the person answers, and can end the process.
 */
#include "modalboxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdlib>

namespace mlyn {

void ModalBoxes::message(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

bool ModalBoxes::error(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape counts as Cancel, so it gives false too.
    return box.exec() != QMessageBox::Cancel;
}

// _Exit() runs no destructors and no exit handlers.
void ModalBoxes::quit() { std::_Exit(EXIT_FAILURE); }

} // namespace mlyn
