#include "recordfiles.h"

#include "modalboxes.h"
#include "recordfile.h"
#include "texts.h"

#include <QDate>
#include <QFileInfo>
#include <QStandardPaths>
#include <variant>

namespace mlyn {

RecordFiles::RecordFiles(ModalBoxes& boxes, QWidget& window, const QString& language)
    : m_boxes(boxes), m_window(window), LANG(language),
      m_folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
}

void RecordFiles::save(const std::function<std::string()>& text)
{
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
    m_folder = QFileInfo(path).absolutePath();
    if (const QString why = writeGameFile(path, QByteArray::fromStdString(text())); !why.isEmpty())
        m_boxes.message(&m_window, computerText(ComputerText::SaveFailed, LANG).arg(path, why));
}

std::optional<std::pair<QByteArray, QString>> RecordFiles::chooseToOpen()
{
    const QString path =
        m_boxes.openFileName(&m_window, computerText(ComputerText::Open, LANG), m_folder, filter());
    if (path.isEmpty())
        return std::nullopt;
    m_folder = QFileInfo(path).absolutePath();
    auto read = readGameFile(path);
    if (const QString* why = std::get_if<QString>(&read)) {
        m_boxes.message(&m_window, computerText(ComputerText::OpenFailed, LANG).arg(path, *why));
        return std::nullopt;
    }
    return std::pair(std::get<QByteArray>(std::move(read)), path);
}

QString RecordFiles::filter() const
{
    return computerText(ComputerText::Files, LANG) + QStringLiteral(";;") +
           computerText(ComputerText::AllFiles, LANG);
}

} // namespace mlyn
