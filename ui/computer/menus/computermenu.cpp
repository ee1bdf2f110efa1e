/*
 * Builds the menu commands for playing the computer and turns each click or shortcut into a
 * signal, leaving the deed itself to whoever listens. The constructor creates the actions without
 * text, so retranslate must run before the menus can be read, and again for another language. show
 * brings the ticks in line with the level and colour in force. The event filter keeps text widgets
 * from claiming the shortcuts; the constructor installs it on one widget, passShortcutsFrom on
 * others.
 */
#include "computermenu.h"

#include "game.h"
#include "texts.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace mlyn {

// The bar is the parent, so this object is destroyed with it. Entries appear in the order they are
// added here.
ComputerMenu::ComputerMenu(QMenuBar& bar, QWidget& textBox) : QObject(&bar)
{
    takeBack = bar.addAction(QString());
    redo = bar.addAction(QString());
    hint = bar.addAction(QString());
    computer = bar.addMenu(QString());
    // A group is exclusive by default, so ticking one level unticks the others. The colours need a
    // group of their own, or ticking a colour would untick the level. Choosing the ticked entry
    // again still emits its signal.
    auto* levels = new QActionGroup(this);
    for (std::size_t i = 0; i < level.size(); ++i) {
        level[i] = levels->addAction(QString());
        level[i]->setCheckable(true);
        // The index is cast straight to a Level, so the enumerators must keep the order in which
        // retranslate labels the entries: i = 2 is the one named Hard.
        connect(level[i], &QAction::triggered, this, [this, i] { emit levelChosen(Level(i)); });
    }
    computer->addActions(levels->actions());
    computer->addSeparator();
    auto* colours = new QActionGroup(this);
    for (std::size_t i = 0; i < colour.size(); ++i) {
        colour[i] = colours->addAction(QString());
        colour[i]->setCheckable(true);
        connect(colour[i], &QAction::triggered, this,
                [this, i] { emit colourChosen(i == 0 ? Red : Blue); });
    }
    computer->addActions(colours->actions());
    computer->addSeparator();
    name = computer->addAction(QString());
    game = bar.addMenu(QString());
    save = game->addAction(QString());
    open = game->addAction(QString());
    copy = game->addAction(QString());
    review = game->addAction(QString());
    analysis = game->addAction(QString());
    analysis->setCheckable(true);
    statistics = game->addAction(QString());
    game->addSeparator();
    help = game->addAction(QString());

    takeBack->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Both of the desktops' redo keys.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    hint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // The review and the pane beside each other, so that the keyboard reaches both.
    review->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    analysis->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    // The user's name and the table of games, neither of which the desktops give a key.
    name->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    statistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    textBox.installEventFilter(this);
    connect(takeBack, &QAction::triggered, this, &ComputerMenu::takeBackChosen);
    connect(redo, &QAction::triggered, this, &ComputerMenu::redoChosen);
    connect(hint, &QAction::triggered, this, &ComputerMenu::hintChosen);
    connect(save, &QAction::triggered, this, &ComputerMenu::saveChosen);
    connect(open, &QAction::triggered, this, &ComputerMenu::openChosen);
    connect(copy, &QAction::triggered, this, &ComputerMenu::copyChosen);
    connect(review, &QAction::triggered, this, &ComputerMenu::reviewChosen);
    // triggered carries the new checked state, which arrives as the signal's shown; signals
    // without a parameter drop it.
    connect(analysis, &QAction::triggered, this, &ComputerMenu::analysisChosen);
    connect(help, &QAction::triggered, this, &ComputerMenu::helpChosen);
    connect(name, &QAction::triggered, this, &ComputerMenu::nameChosen);
    connect(statistics, &QAction::triggered, this, &ComputerMenu::statisticsChosen);
}

void ComputerMenu::retranslate(const QString& LANG)
{
    takeBack->setText(computerText(ComputerText::TakeBack, LANG));
    redo->setText(computerText(ComputerText::Redo, LANG));
    hint->setText(computerText(ComputerText::Hint, LANG));
    computer->setTitle(computerText(ComputerText::Computer, LANG));
    level[0]->setText(computerText(ComputerText::Easy, LANG));
    level[1]->setText(computerText(ComputerText::Normal, LANG));
    level[2]->setText(computerText(ComputerText::Hard, LANG));
    colour[0]->setText(computerText(ComputerText::PlaysRed, LANG));
    colour[1]->setText(computerText(ComputerText::PlaysBlue, LANG));
    game->setTitle(computerText(ComputerText::GameMenu, LANG));
    save->setText(computerText(ComputerText::Save, LANG));
    open->setText(computerText(ComputerText::Open, LANG));
    copy->setText(computerText(ComputerText::Copy, LANG));
    review->setText(computerText(ComputerText::ReviewGame, LANG));
    analysis->setText(computerText(ComputerText::Analysis, LANG));
    help->setText(computerText(ComputerText::Help, LANG));
    name->setText(computerText(ComputerText::YourName, LANG));
    statistics->setText(computerText(ComputerText::Statistics, LANG));
}

// setChecked does not emit triggered, so showing a choice does not announce it again as one the
// person made. A click moves the tick before its signal goes out, so a choice that is not taken
// needs a call here to put the tick back.
void ComputerMenu::show(Level chosenLevel, int computerColour)
{
    level[std::size_t(chosenLevel)]->setChecked(true);
    colour[computerColour == Red ? 0 : 1]->setChecked(true);
}

bool ComputerMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before it looks for a shortcut, and a text widget that accepts it
    // gets the key as ordinary input.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        // Filtered out but not accepted, the key goes on to the window's shortcuts.
        for (const QAction* action : {takeBack, redo, hint, save, open, review, analysis, name,
                                      statistics}) {
            // Redo has two sequences, so the whole list is searched: Ctrl+Y matches its second.
            // Copy and Help are given no shortcut and so are not in the list above; a new command
            // with a shortcut must join it.
            if (action->shortcuts().contains(pressed))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mlyn
