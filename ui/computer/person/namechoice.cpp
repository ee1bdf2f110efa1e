#include "namechoice.h"

#include "computergame.h"
#include "levelsetting.h"
#include "modalboxes.h"
#include "namedialog.h"
#include "playername.h"
#include "texts.h"

namespace mlyn {

NameChoice::NameChoice(ModalBoxes& boxes, QWidget& window, const QString& language,
                       ComputerGame& game)
    : m_boxes(boxes), m_window(window), LANG(language), m_game(game)
{
}

void NameChoice::choose()
{
    const QString before = personName();
    const std::optional<QString> name = askName(m_boxes, m_window, storedName(), LANG);
    if (!name)
        return;
    if (!storeName(*name)) {
        // The name before stays, as it is the one the next window would find.
        m_boxes.message(&m_window, computerText(ComputerText::NameNotKept, LANG).arg(settingsPath()));
        return;
    }
    m_game.renamePerson(before);
}

} // namespace mlyn
