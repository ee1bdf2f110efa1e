/*
 * Builds a dialog with a single field for the name, runs it through the boxes and hands back the
 * typed text after cleanName. An empty string and no value mean different things to the caller:
 * the first can come from an accepted dialog, the second only from one that was not accepted.
 */
#include "namedialog.h"

#include "modalboxes.h"
#include "playername.h"
#include "texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mlyn {

std::optional<QString> askName(ModalBoxes& boxes, QWidget& parent, const QString& current,
                               const QString& LANG)
{
    QDialog dialog(&parent);
    dialog.setObjectName(QStringLiteral("nameDialog"));
    QString title = computerText(ComputerText::YourName, LANG);
    // The menu entry's text serves as the title too, without its dots.
    title.remove(QStringLiteral("..."));
    dialog.setWindowTitle(title);
    // Wide enough for the longest name in most fonts, and for the label in few lines.
    dialog.setMinimumWidth(360);
    auto* field = new QLineEdit(current, &dialog);
    // This also shortens a current name that is longer than the limit.
    field->setMaxLength(MaxNameLength);
    field->setPlaceholderText(defaultName());
    auto* label =
        new QLabel(computerText(ComputerText::NameLabel, LANG).arg(defaultName()), &dialog);
    label->setWordWrap(true);
    label->setBuddy(field);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(computerText(ComputerText::Ok, LANG), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(computerText(ComputerText::Cancel, LANG), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(buttons);
    field->setFocus();
    if (boxes.exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The field belongs to the dialog, so its text is taken before the dialog goes out of scope.
    return cleanName(field->text());
}

} // namespace mlyn
