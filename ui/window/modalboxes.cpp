#include "modalboxes.h"

#include <QCoreApplication>
#include <QFileDialog>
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
    return box.exec() != QMessageBox::Cancel;
}

QString ModalBoxes::saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QString ModalBoxes::openFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, suggested, filter);
}

void ModalBoxes::quit() { std::_Exit(EXIT_FAILURE); }

} // namespace mlyn
