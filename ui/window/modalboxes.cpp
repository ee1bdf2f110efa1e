/*
 * Puts up the boxes with Qt's own message boxes and file dialogs. The class keeps no state: a box
 * lives on the stack of its call, which waits until the person has closed it and then hands back
 * the answer. Only quit does not return.
 */
#include "modalboxes.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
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
    // Escape or closing the box counts as its Cancel button, so that gives false too.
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

bool ModalBoxes::question(QWidget* parent, const QString& text, const QString& yes,
                          const QString& no)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text,
                    QMessageBox::NoButton, parent);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(no, QMessageBox::RejectRole));
    box.exec();
    // exec's value says nothing definite for buttons added by hand, so the clicked one is
    // compared; Escape picks the reject button and gives false.
    return box.clickedButton() == yesButton;
}

int ModalBoxes::exec(QDialog& dialog) { return dialog.exec(); }

// _Exit runs no destructors or atexit handlers and flushes no streams.
void ModalBoxes::quit() { std::_Exit(EXIT_FAILURE); }

} // namespace mlyn
