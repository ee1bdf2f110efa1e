#include "namechoice.h"

#include "computergame.h"
#include "namedialog.h"
#include "playername.h"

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
    storeName(*name);
    m_game.renamePerson(before);
}

} // namespace mlyn
