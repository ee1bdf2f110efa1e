/*
 * Moves a game between the board and a record file or the clipboard, and shows a box when a file
 * or record fails. Saving and copying take the same text, built from the game's record at the
 * moment it is needed. A chosen file is read whole and its bytes go to open(), which leaves the
 * judging to the game. Both dialogs share one remembered folder.
 */
#include "recordfiles.h"

#include "computergame.h"
#include "modalboxes.h"
#include "recordfile.h"
#include "texts.h"

#include <QClipboard>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <variant>

namespace mlyn {

RecordFiles::RecordFiles(ModalBoxes& boxes, QWidget& window, const QString& language,
                         ComputerGame& game)
    : m_boxes(boxes), m_window(window), LANG(language), m_game(game),
      m_folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
}

void RecordFiles::save()
{
    // The name goes down to the day only, so a second save on the same day is offered the same
    // name.
    const QString suggested =
        m_folder + QStringLiteral("/mlyn-%1.mlyn")
                       .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QString path = m_boxes.saveFileName(&m_window, computerText(ComputerText::Save, LANG),
                                        suggested, filter());
    if (path.isEmpty())
        return;
    // A name typed without an extension gets the one the desktop knows, unless that would
    // write over a file the dialog did not ask about.
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path + QStringLiteral(".mlyn")))
        path += QStringLiteral(".mlyn");
    // Remembered before the write, so the next dialog starts here even when the save fails.
    m_folder = QFileInfo(path).absolutePath();
    if (const QString why = writeGameFile(path, QByteArray::fromStdString(text())); !why.isEmpty())
        m_boxes.message(&m_window, computerText(ComputerText::SaveFailed, LANG).arg(path, why));
}

void RecordFiles::openChosen()
{
    const QString path =
        m_boxes.openFileName(&m_window, computerText(ComputerText::Open, LANG), m_folder, filter());
    if (path.isEmpty())
        return;
    m_folder = QFileInfo(path).absolutePath();
    auto read = readGameFile(path);
    if (const QString* why = std::get_if<QString>(&read)) {
        m_boxes.message(&m_window, computerText(ComputerText::OpenFailed, LANG).arg(path, *why));
        return;
    }
    // With neither colour nor level given, the game settles both itself.
    open(std::get<QByteArray>(read), path, std::nullopt, std::nullopt);
}

void RecordFiles::open(const QByteArray& bytes, const QString& fileName, std::optional<int> colour,
                       std::optional<Level> level)
{
    // An empty string means the record was taken; anything else is the reason for the box.
    if (const QString why = m_game.open(bytes, colour, level); !why.isEmpty())
        m_boxes.message(&m_window, computerText(ComputerText::OpenFailed, LANG).arg(fileName, why));
}

void RecordFiles::copy() { QGuiApplication::clipboard()->setText(QString::fromStdString(text())); }

QString RecordFiles::filter() const
{
    // Qt's file dialogs take two semicolons as the separator between filters.
    return computerText(ComputerText::Files, LANG) + QStringLiteral(";;") +
           computerText(ComputerText::AllFiles, LANG);
}

std::string RecordFiles::text() const { return writeRecord(m_game.record(), m_game.names()); }

} // namespace mlyn
