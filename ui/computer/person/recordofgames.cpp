#include "recordofgames.h"

#include "filewriter.h"
#include "modalboxes.h"
#include "statisticsdialog.h"
#include "texts.h"

namespace mlyn {

RecordOfGames::RecordOfGames(ModalBoxes& boxes, QWidget& window, const QString& language,
                             FileWriter& writer)
    : m_boxes(boxes), m_window(window), LANG(language), m_writer(writer)
{
    // The writer says a failure once, until a count succeeds again.
    connect(&writer, &FileWriter::failed, this, [this](FileWriter::Kind kind, const QString& why) {
        if (kind == FileWriter::Kind::Statistics)
            m_boxes.message(&m_window, computerText(ComputerText::CountFailed, LANG)
                                           .arg(StatisticsFile::path(), why));
    });
}

void RecordOfGames::count(Level level, int computerColour, GameResult result)
{
    StatisticsFile::count(m_writer, level, computerColour, result);
}

void RecordOfGames::show()
{
    // With the game that just ended counted.
    m_writer.flush();
    showStatistics(m_boxes, m_window, LANG);
}

} // namespace mlyn
