#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace mlyn {

class ModalBoxes;

// Asks the person's name in a small dialog through the boxes, in the window's language, the name
// kept in its field: the name given, cleaned (empty for the default), none when cancelled.
std::optional<QString> askName(ModalBoxes& boxes, QWidget& parent, const QString& current,
                               const QString& LANG);

} // namespace mlyn
