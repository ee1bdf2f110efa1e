#include "accessibility.h"

#include "helppage.h"
#include "imagecontrol.h"
#include "texts.h"
#include "unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QPointer>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace mlyn {

namespace {

using Row = std::array<const char*, 3>; // sk, en, de; UTF-8

QString text(const Row& row, const QString& LANG)
{
    return QString::fromUtf8(row[languageColumn(LANG)]);
}

constexpr Row BoardName{"Hracia plocha", "Board", "Spielbrett"};
constexpr Row BoardDescription{
    "Modré kamene na ploche: %1, červené: %2. Kliknutím na bod položíte, vyberiete alebo "
    "presuniete kameň, po mlyne vezmete súperov.",
    "Blue stones on the board: %1, red: %2. A click on a point places, selects or moves a stone, "
    "or after a mill takes one of the other colour.",
    "Blaue Steine auf dem Brett: %1, rote: %2. Ein Klick auf einen Punkt setzt, wählt oder zieht "
    "einen Stein oder nimmt nach einer Mühle einen der anderen Farbe."};
constexpr Row BlueReserveName{"Modré kamene v zásobe", "Blue stones in hand",
                              "Blaue Steine im Vorrat"};
constexpr Row RedReserveName{"Červené kamene v zásobe", "Red stones in hand",
                             "Rote Steine im Vorrat"};
constexpr Row ReserveDescription{"Zostáva položiť: %1", "Left to place: %1", "Noch zu setzen: %1"};
constexpr Row HelpName{"Nápoveda", "Help", "Hilfe"};
// A point as the keyboard's cursor reaches it: %1 its name.
constexpr Row PointEmpty{"%1, prázdny bod", "%1, empty", "%1, leer"};
constexpr Row PointBlue{"%1, modrý kameň", "%1, blue stone", "%1, blauer Stein"};
constexpr Row PointRed{"%1, červený kameň", "%1, red stone", "%1, roter Stein"};
constexpr Row PointSelected{", vybraný", ", selected", ", ausgewählt"};

// How a turn that the board marks is told, by what it did; %1 and %2 are point numbers.
struct TurnTexts {
    Row placed;
    Row moved;
    Row took;      // after a placement or a move
    Row tookAlone; // a take that finishes a turn begun earlier
};
constexpr TurnTexts ComputerTurn{
    {"Počítač položil kameň na bod %1.", "The computer placed a stone on point %1.",
     "Der Computer setzte einen Stein auf Punkt %1."},
    {"Počítač presunul kameň z bodu %1 na bod %2.",
     "The computer moved a stone from point %1 to point %2.",
     "Der Computer zog einen Stein von Punkt %1 auf Punkt %2."},
    {"Potom vzal kameň z bodu %1.", "Then it took the stone on point %1.",
     "Dann nahm er den Stein auf Punkt %1."},
    {"Počítač vzal kameň z bodu %1.", "The computer took the stone on point %1.",
     "Der Computer nahm den Stein auf Punkt %1."}};
constexpr TurnTexts HintTurn{{"Rada: položte kameň na bod %1.", "Hint: place a stone on point %1.",
                              "Tipp: Setzen Sie einen Stein auf Punkt %1."},
                             {"Rada: presuňte kameň z bodu %1 na bod %2.",
                              "Hint: move the stone from point %1 to point %2.",
                              "Tipp: Ziehen Sie den Stein von Punkt %1 auf Punkt %2."},
                             {"Potom vezmite kameň z bodu %1.", "Then take the stone on point %1.",
                              "Dann nehmen Sie den Stein auf Punkt %1."},
                             {"Rada: vezmite kameň z bodu %1.", "Hint: take the stone on point %1.",
                              "Tipp: Nehmen Sie den Stein auf Punkt %1."}};

// What a screen reader is told about one control, made afresh at each question.
class ScreenReaderText : public QObject {
    Q_OBJECT
public:
    ScreenReaderText(QWidget* control, QAccessible::Role role, std::function<QString()> name,
                     std::function<QString()> description)
        : QObject(control), role(role), name(std::move(name)), description(std::move(description))
    {
    }

    const QAccessible::Role role;
    const std::function<QString()> name;
    const std::function<QString()> description;
};

// Stands on the board of the game against the computer: its points are children a screen reader
// can name, the one under the keyboard's cursor focused.
class PointTexts : public QObject {
    Q_OBJECT
public:
    PointTexts(QWidget* board, std::function<int()> cursor, std::function<QString(int)> name,
               std::function<QPoint(int)> centre)
        : QObject(board), cursor(std::move(cursor)), name(std::move(name)),
          centre(std::move(centre))
    {
    }

    const std::function<int()> cursor;       // the point under the cursor
    const std::function<QString(int)> name;  // of a point, in the window's language
    const std::function<QPoint(int)> centre; // of a point, on the board
};

// One point of the board, which is no widget of its own. It asks the board for its texts at each
// question, and answers nothing once the board is gone.
class PointInterface : public QAccessibleInterface {
public:
    PointInterface(QWidget* board, int point, QRect cell)
        : m_board(board), m_point(point), m_cell(cell)
    {
    }

    bool isValid() const override { return m_board && texts(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_board ? m_board->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_board ? QAccessible::queryAccessibleInterface(m_board) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const PointTexts* points = texts();
        return t == QAccessible::Name && points ? points->name(m_point) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return m_board ? QRect(m_board->mapToGlobal(m_cell.topLeft()), m_cell.size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        const PointTexts* points = texts();
        state.focused = points && m_board->hasFocus() && points->cursor() == m_point;
        return state;
    }

private:
    const PointTexts* texts() const
    {
        return m_board ? m_board->findChild<PointTexts*>(QString(), Qt::FindDirectChildrenOnly)
                       : nullptr;
    }

    QPointer<QWidget> m_board;
    const int m_point;
    const QRect m_cell; // where a click reaches the point, on the board
};

// Keeps copies of the texts: a control deletes its children, the texts among them, before Qt
// drops the control's interface.
class DescribedWidget : public QAccessibleWidget {
public:
    DescribedWidget(QWidget* control, const ScreenReaderText& texts)
        : QAccessibleWidget(control, texts.role), m_name(texts.name),
          m_description(texts.description)
    {
    }

    ~DescribedWidget() override
    {
        for (const QAccessible::Id id : m_points) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_name();
        if (t == QAccessible::Description)
            return m_description();
        return QAccessibleWidget::text(t);
    }

    // The board's points follow the control's own children, when it has points to tell.
    int childCount() const override
    {
        return QAccessibleWidget::childCount() + (points() ? PointCount : 0);
    }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const PointTexts* texts = points();
        const int point = index - widgets + 1;
        if (!texts || point > PointCount)
            return nullptr;
        QAccessible::Id& id = m_points[std::size_t(point - 1)];
        if (id == 0) {
            const QPoint centre = texts->centre(point);
            id = QAccessible::registerAccessibleInterface(
                new PointInterface(widget(), point, QRect(centre - QPoint(40, 40), QSize(80, 80))));
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto at = std::find(m_points.begin(), m_points.end(),
                                  QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)));
        if (at != m_points.end() && *at != 0)
            return QAccessibleWidget::childCount() + int(at - m_points.begin());
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* focusChild() const override
    {
        const PointTexts* texts = points();
        if (texts && widget()->hasFocus())
            return child(QAccessibleWidget::childCount() + texts->cursor() - 1);
        return QAccessibleWidget::focusChild();
    }

private:
    const PointTexts* points() const
    {
        return widget()->findChild<PointTexts*>(QString(), Qt::FindDirectChildrenOnly);
    }

    const std::function<QString()> m_name;
    const std::function<QString()> m_description;
    mutable std::array<QAccessible::Id, PointCount> m_points{};
};

QAccessibleInterface* describedWidgetFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const auto* texts = object->findChild<ScreenReaderText*>(QString(), Qt::FindDirectChildrenOnly);
    return texts ? new DescribedWidget(static_cast<QWidget*>(object), *texts) : nullptr;
}

// Stands over one reserve on the background surface, which holds both, so that a screen reader
// finds each on its own. It neither paints nor takes the mouse: the picture and the clicks stay
// the background's.
QWidget* reserveArea(QWidget* background, const QRect& area)
{
    auto* widget = new QWidget(background);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setGeometry(area);
    return widget;
}

int stonesOnBoard(const Game& game, Owner owner)
{
    if (!game.hasBoard())
        return 0;
    return int(std::count_if(game.A.begin() + 1, game.A.end(),
                             [owner](const POLICKO& p) { return p.HRAC == owner; }));
}

// The stones still shown in a reserve: each placement takes one away, blue's first.
int stonesInHand(const Game& game, Owner owner)
{
    if (!game.hasBoard())
        return 0;
    return game.stonesInHand(owner);
}

// A sentence or two, with a space before; empty when the board marks no such turn.
QString turnText(const std::optional<TurnChange>& turn, const TurnTexts& texts, const QString& LANG)
{
    if (!turn)
        return {};
    QString said;
    if (turn->to != 0) {
        said += QLatin1Char(' ') + (turn->from != 0
                                        ? text(texts.moved, LANG).arg(turn->from).arg(turn->to)
                                        : text(texts.placed, LANG).arg(turn->to));
    }
    if (turn->taken != 0)
        said += QLatin1Char(' ') +
                text(turn->to != 0 ? texts.took : texts.tookAlone, LANG).arg(turn->taken);
    return said;
}

QString helpText(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A help page is a screenful; a reader would give up long before this.
    constexpr qint64 MaxBytes = 64 * 1024;
    return QString::fromUtf8(file.read(MaxBytes))
        .replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Each page is in a language of its own, the one the window speaks while it shows.
void describeHelpPages(const std::array<ImageControl*, 3>& pages,
                       const std::array<HelpPageFile, 3>& files,
                       QString (*name)(const QString& code))
{
    for (std::size_t i = 0; i < files.size(); ++i) {
        new ScreenReaderText(
            pages[i], QAccessible::Document,
            [code = QString::fromLatin1(files[i].language), name] { return name(code); },
            [file = files[i].path] { return helpText(file); });
    }
}

} // namespace

void describeForScreenReaders(TForm1& form)
{
    QAccessible::installFactory(describedWidgetFactory);
    const TForm1* f = &form;

    new ScreenReaderText(
        form.Image1, QAccessible::Graphic, [f] { return text(BoardName, f->LANG); },
        [f] {
            return text(BoardDescription, f->LANG)
                       .arg(stonesOnBoard(f->game, Blue))
                       .arg(stonesOnBoard(f->game, Red)) +
                   turnText(f->computerTurnShown(), ComputerTurn, f->LANG) +
                   turnText(f->hintShown(), HintTurn, f->LANG);
        });

    // The reserves are the areas of the background left and right of the board.
    struct Reserve {
        QRect area;
        Owner owner;
        const Row* name;
    };
    const QRect background = form.Image3->rect();
    const QRect board = form.Image1->geometry();
    const Reserve reserves[] = {
        {QRect(QPoint(0, 0), QPoint(board.left() - 1, background.bottom())), Blue,
         &BlueReserveName},
        {QRect(QPoint(board.right() + 1, 0), background.bottomRight()), Red, &RedReserveName}};
    for (const Reserve& reserve : reserves) {
        new ScreenReaderText(
            reserveArea(form.Image3, reserve.area), QAccessible::Graphic,
            [f, name = reserve.name] { return text(*name, f->LANG); },
            [f, owner = reserve.owner] {
                return text(ReserveDescription, f->LANG).arg(stonesInHand(f->game, owner));
            });
    }

    describeHelpPages(form.helpPages(), HelpPages,
                      [](const QString& code) { return text(HelpName, code); });
}

void describeComputerHelp(const std::array<ImageControl*, 3>& pages)
{
    describeHelpPages(pages, ComputerHelpPages,
                      [](const QString& code) { return computerText(ComputerText::Help, code); });
}

void describePoints(ImageControl& board, const Game& game, const QString& LANG,
                    std::function<int()> cursor, std::function<QString(int)> pointName)
{
    new PointTexts(
        &board, std::move(cursor),
        [&game, &LANG, pointName = std::move(pointName)](int point) {
            const int owner = game.hasBoard() ? game.A[point].HRAC : Empty;
            QString said = text(owner == Blue  ? PointBlue
                                : owner == Red ? PointRed
                                               : PointEmpty,
                                LANG)
                               .arg(pointName(point));
            if (owner != Empty && game.OZNACENE && game.Z2 == point)
                said += text(PointSelected, LANG);
            return said;
        },
        [&game](int point) { return QPoint(game.A[point].X, game.A[point].Y); });
}

void announceCursor(QWidget* board, int point)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(board);
    if (!iface)
        return;
    QAccessibleEvent focus(board, QAccessible::Focus);
    focus.setChild(iface->childCount() - PointCount + point - 1);
    QAccessible::updateAccessibility(&focus);
}

void announceStatus(QWidget* statusBox)
{
    if (!QAccessible::isActive())
        return;
    // The box keeps no focus while the board is played, so its new text is raised as an alert,
    // which readers speak wherever the focus is.
    QAccessibleEvent alert(statusBox, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void announceDescriptionChange(QWidget* control)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent changed(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void announceLanguageChange(TForm1& form)
{
    if (!QAccessible::isActive())
        return;
    for (auto* texts : form.findChildren<ScreenReaderText*>()) {
        auto* control = texts->parent();
        QAccessibleEvent name(control, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
        QAccessibleEvent description(control, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

} // namespace mlyn

#include "accessibility.moc"
