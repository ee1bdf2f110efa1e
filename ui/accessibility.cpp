#include "accessibility.h"

#include "helppage.h"
#include "imagecontrol.h"
#include "texts.h"
#include "unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace mlyn {

namespace {

using Row = std::array<const char*, 3>; // sk, en, de

QString text(const Row& row, const QString& LANG)
{
    return QString::fromLatin1(row[languageColumn(LANG)]);
}

constexpr Row BoardName{"Hracia plocha", "Board", "Spielbrett"};
constexpr Row BoardDescription{
    "Modre kamene na ploche: %1, cervene: %2. Kliknutim na bod polozite, vyberiete alebo "
    "presuniete kamen, po mlyne vezmete superov.",
    "Blue stones on the board: %1, red: %2. A click on a point places, selects or moves a stone, "
    "or after a mill takes one of the other colour.",
    "Blaue Steine auf dem Brett: %1, rote: %2. Ein Klick auf einen Punkt setzt, wahlt oder zieht "
    "einen Stein oder nimmt nach einer Muhle einen der anderen Farbe."};
constexpr Row BlueReserveName{"Modre kamene v zasobe", "Blue stones in hand",
                              "Blaue Steine im Vorrat"};
constexpr Row RedReserveName{"Cervene kamene v zasobe", "Red stones in hand",
                             "Rote Steine im Vorrat"};
constexpr Row ReserveDescription{"Zostava polozit: %1", "Left to place: %1", "Noch zu setzen: %1"};
constexpr Row HelpName{"Napoveda", "Help", "Hilfe"};

// How a turn that the board marks is told, by what it did; %1 and %2 are point numbers.
struct TurnTexts {
    Row placed;
    Row moved;
    Row took;      // after a placement or a move
    Row tookAlone; // a take that finishes a turn begun earlier
};
constexpr TurnTexts ComputerTurn{
    {"Pocitac polozil kamen na bod %1.", "The computer placed a stone on point %1.",
     "Der Computer setzte einen Stein auf Punkt %1."},
    {"Pocitac presunul kamen z bodu %1 na bod %2.",
     "The computer moved a stone from point %1 to point %2.",
     "Der Computer zog einen Stein von Punkt %1 auf Punkt %2."},
    {"Potom vzal kamen z bodu %1.", "Then it took the stone on point %1.",
     "Dann nahm er den Stein auf Punkt %1."},
    {"Pocitac vzal kamen z bodu %1.", "The computer took the stone on point %1.",
     "Der Computer nahm den Stein auf Punkt %1."}};
constexpr TurnTexts HintTurn{{"Rada: polozte kamen na bod %1.", "Hint: place a stone on point %1.",
                              "Tipp: Setzen Sie einen Stein auf Punkt %1."},
                             {"Rada: presunte kamen z bodu %1 na bod %2.",
                              "Hint: move the stone from point %1 to point %2.",
                              "Tipp: Ziehen Sie den Stein von Punkt %1 auf Punkt %2."},
                             {"Potom vezmite kamen z bodu %1.", "Then take the stone on point %1.",
                              "Dann nehmen Sie den Stein auf Punkt %1."},
                             {"Rada: vezmite kamen z bodu %1.", "Hint: take the stone on point %1.",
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

// Keeps copies of the texts: a control deletes its children, the texts among them, before Qt
// drops the control's interface.
class DescribedWidget : public QAccessibleWidget {
public:
    DescribedWidget(QWidget* control, const ScreenReaderText& texts)
        : QAccessibleWidget(control, texts.role), m_name(texts.name),
          m_description(texts.description)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_name();
        if (t == QAccessible::Description)
            return m_description();
        return QAccessibleWidget::text(t);
    }

private:
    const std::function<QString()> m_name;
    const std::function<QString()> m_description;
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

void describeComputerHelp(TForm1& form)
{
    describeHelpPages(form.ComputerHelp, ComputerHelpPages,
                      [](const QString& code) { return computerText(ComputerText::Help, code); });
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
