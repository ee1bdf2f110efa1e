#include "recordofgames.h"

#include "statisticsdialog.h"

#include <cstdio>

namespace mlyn {

RecordOfGames::RecordOfGames(ModalBoxes& boxes, QWidget& window, const QString& language)
    : m_boxes(boxes), m_window(window), LANG(language)
{
}

void RecordOfGames::count(Level level, int computerColour, GameResult result)
{
    if (const QString why = StatisticsFile::count(level, computerColour, result); !why.isEmpty())
        std::fprintf(stderr, "mlyn: the game cannot be counted in %s: %s\n",
                     qPrintable(StatisticsFile::path()), qPrintable(why));
}

void RecordOfGames::show() { showStatistics(m_boxes, m_window, LANG); }

} // namespace mlyn
