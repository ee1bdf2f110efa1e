/*
 * Runs the game's main window: it builds the controls, turns clicks and menu commands into calls
 * on the game, and paints what comes of them. Signal handlers run inside guarded(), so that an
 * exception ends in an error box. While m_computer is null two people share the board; once
 * playAgainstComputer() has set it, each click also updates the turn history, the marks and the
 * take-back command. The person's clicks and the computer's meet in afterClick(), and m_status
 * carries the last message shown into the history.
 */
#include "unit1.h"

#include "accessibility.h"
#include "computeropponent.h"
#include "endreason.h"
#include "helppage.h"
#include "imagecontrol.h"
#include "levelsetting.h"
#include "modalboxes.h"
#include "nullview.h"
#include "texts.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <exception>

namespace mlyn {

namespace {

// The apply button keeps its size in every language; a caption that would not fit gets a smaller
// font instead of being cut off.
void setFittingText(QPushButton* button, const QString& text)
{
    // Starting from the parent's font, not the button's own, lets a short caption grow back after
    // a long one had shrunk it. A button 100 pixels wide leaves 92 for the text; the font goes
    // down by half a point until the text fits or 6 points are reached. A font sized in pixels
    // reports -1 points and is left as it is.
    button->setText(text);
    QFont font = button->parentWidget()->font();
    const int room = button->width() - 8;
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
}

// Why the loser lost, for the end box; empty when the game gives no reason.
QString reasonText(EndReason reason, int loser, const QString& LANG)
{
    switch (reason) {
    case EndReason::FewerThanThree:
        return computerText(ComputerText::FewerThanThree, LANG).arg(colourName(loser, LANG));
    case EndReason::NoMove:
        return computerText(ComputerText::NoMove, LANG).arg(colourName(loser, LANG));
    case EndReason::BothBlocked:
        return computerText(ComputerText::BothBlocked, LANG);
    case EndReason::None:
        break;
    }
    return {};
}

} // namespace

TForm1::TForm1(ModalBoxes& boxes)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      m_boxes(boxes)
{
    // The controls must exist before the next two steps, which use them. FormCreate() runs
    // guarded, so a data file that fails to load is reported in a box and the window still comes
    // up.
    createControls();
    describeForScreenReaders(*this);
    guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::createControls()
{
    setWindowTitle(QStringLiteral("Mlyn"));
    move(287, 105);

    MenuItem1 = menuBar()->addAction(QStringLiteral("Nova hra"));
    MenuItem4 = menuBar()->addAction(QStringLiteral("Nastavenia"));
    MenuItem3 = menuBar()->addAction(QStringLiteral("Napoveda"));
    MenuItem2 = menuBar()->addAction(QStringLiteral("Koniec hry"));

    auto* client = new QWidget(this);
    // The height is 560 for the board and 20 for the status box below it.
    client->setFixedSize(800, 580);
    setCentralWidget(client);
    // The window takes its size from its contents and the menu bar, and the person cannot resize
    // it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // White has to come first, since a surface starts out filled with index 0. Two colours also
    // give the help pages one bit a pixel instead of a byte.
    const QList<QRgb> helpPalette{colours::White, colours::Black};
    // Creation order is stacking order: each image lies over the ones created before it.
    Image3 = new ImageControl(client, colours::Palette);
    Image3->setGeometry(0, 0, 800, 560);
    Image1 = new ImageControl(client, colours::Palette);
    // Centred over Image3: 120 + 560 + 120 = 800, so a strip of 120 pixels of Image3 stays visible
    // on either side.
    Image1->setGeometry(120, 0, 560, 560);

    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), client);
    Memo1->setGeometry(0, 560, 800, 20);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->document()->setDocumentMargin(1);

    Image2 = new ImageControl(client, helpPalette);
    Image2->setGeometry(0, 0, 800, 560);
    Image2->hide();

    RadioGroup1 = new QGroupBox(QStringLiteral("Jazyk"), client);
    RadioGroup1->setGeometry(350, 220, 100, 100);
    RadioGroup1->setAutoFillBackground(true);
    RadioButton1 = new QRadioButton(QStringLiteral("Slovensky"), RadioGroup1);
    RadioButton1->setGeometry(6, 6 + 14, 84, 24);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("English"), RadioGroup1);
    RadioButton2->setGeometry(6, 30 + 14, 84, 24);
    RadioButton3 = new QRadioButton(QStringLiteral("Deutsch"), RadioGroup1);
    RadioButton3->setGeometry(6, 54 + 14, 84, 22);

    Button1 = new QPushButton(QStringLiteral("Zmenit jazyk"), client);
    Button1->setGeometry(350, 320, 100, 25);

    Image4 = new ImageControl(client, helpPalette);
    Image4->setGeometry(0, 0, 800, 560);
    Image4->hide();
    Image5 = new ImageControl(client, helpPalette);
    Image5->setGeometry(0, 0, 800, 560);
    Image5->hide();

    // The status box and the settings panel are windows of their own above every image.
    Memo1->raise();
    RadioGroup1->raise();
    Button1->raise();
    setTabOrder(Memo1, RadioButton1);
    setTabOrder(RadioButton1, Button1);

    // The picture is given both images by reference, so it can only be made once they exist.
    m_picture = std::make_unique<BoardPicture>(*Image1, *Image3);

    connect(Image1, &ImageControl::mouseDown, this,
            [this](QPoint at) { guarded([&] { Image1MouseDown(at.x(), at.y()); }); });
    connect(MenuItem1, &QAction::triggered, this,
            [this] { guarded([this] { MenuItem1Click(); }); });
    connect(MenuItem2, &QAction::triggered, this,
            [this] { guarded([this] { MenuItem2Click(); }); });
    connect(MenuItem3, &QAction::triggered, this,
            [this] { guarded([this] { MenuItem3Click(); }); });
    // The help pages share one handler, which hides all three whichever was clicked.
    for (ImageControl* page : {Image2, Image4, Image5})
        connect(page, &ImageControl::doubleClicked, this,
                [this] { guarded([this] { Image2DblClick(); }); });
    connect(MenuItem4, &QAction::triggered, this,
            [this] { guarded([this] { MenuItem4Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
}

// Runs a handler and turns whatever it throws into an error box, because an exception must not
// travel through Qt's event loop. The steps of the handler after the throw are skipped, so
// handlers do what can fail before they change anything where they can. Being noexcept, it ends
// the program if showing the box throws as well.
template <class Handler> void TForm1::guarded(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
}

void TForm1::reportError(const QString& text) noexcept
{
    // During construction the window is not yet visible and cannot serve as the box's parent. OK
    // carries on with the program as it stands, Cancel quits.
    if (!m_boxes.error(isVisible() ? this : nullptr, text))
        m_boxes.quit();
}

void TForm1::FormCreate()
{
    Memo1->clear();
    hideSettings();
    // This must be set before NOVA_HRA(), whose first message is looked up by language.
    LANG = QStringLiteral("sk");
    Memo1->setFocus();
    // Both surfaces come into being, white, so that a board file that fails to load leaves a
    // white window rather than an unpainted one.
    Image1->canvas();
    Image3->canvas();
    // If the board file throws, the help files are not read either, and one error is reported
    // instead of several.
    NOVA_HRA();
    VYPIS_NAPOVEDU();
}

void TForm1::hideSettings()
{
    RadioGroup1->hide();
    Button1->hide();
}

void TForm1::hideHelp()
{
    Image2->hide();
    Image4->hide();
    Image5->hide();
}

// Takes a press on the board in Image1's own pixels. It closes the settings panel even when the
// press then counts for nothing because the computer is to act.
void TForm1::Image1MouseDown(int X, int Y)
{
    hideSettings();
    // On the computer's turn the board is its alone.
    if (m_computer && m_computer->hasTurn())
        return;
    if (m_computer) {
        // The old marks go before the click is carried out, so that they do not linger over the
        // position it makes.
        m_computerTurn.reset();
        m_hint.reset();
        updateMarks();
    }
    game.click(X, Y);
    if (m_computer) {
        // The history is brought up to date, and a draw announced, before the opponent hears of
        // the click; the other way round it could start on a move in a game that has just ended.
        afterClick(false);
        m_computer->personClicked();
    }
}

void TForm1::MenuItem1Click() { NOVA_HRA(); }

// Going through close() reaches closeEvent(), so that this way out also stops a running search.
void TForm1::MenuItem2Click() { close(); }

void TForm1::MenuItem3Click()
{
    hideSettings();
    // Any language other than English and German gets the Slovak page, as in languageColumn(). The
    // language changes only through the settings panel, and opening that hides all pages, so one
    // page at most is up.
    ImageControl* page = LANG == QLatin1String("en")   ? Image4
                         : LANG == QLatin1String("de") ? Image5
                                                       : Image2;
    // A page whose file could not be read shows blank, so that what lies over the board and
    // takes its clicks can be seen and closed.
    page->canvas();
    page->show();
}

void TForm1::Image2DblClick() { hideHelp(); }

void TForm1::MenuItem4Click()
{
    RadioGroup1->show();
    Button1->show();
    hideHelp();
}

void TForm1::Button1Click()
{
    // Radio buttons with the same parent exclude each other, so just one of these three tests
    // applies.
    if (RadioButton1->isChecked())
        LANG = QStringLiteral("sk");
    if (RadioButton2->isChecked())
        LANG = QStringLiteral("en");
    if (RadioButton3->isChecked())
        LANG = QStringLiteral("de");
    const Captions& c = captions(LANG);
    MenuItem1->setText(QString::fromLatin1(c.MenuItem1));
    MenuItem2->setText(QString::fromLatin1(c.MenuItem2));
    MenuItem3->setText(QString::fromLatin1(c.MenuItem3));
    MenuItem4->setText(QString::fromLatin1(c.MenuItem4));
    RadioGroup1->setTitle(QString::fromLatin1(c.RadioGroup1));
    setFittingText(Button1, QString::fromLatin1(c.Button1));
    setWindowTitle(QString::fromLatin1(c.Form1));
    // The computer's menu items are created in playAgainstComputer() and are null in a game of two
    // people.
    if (m_computer)
        retranslateComputerMenu();
    announceLanguageChange(*this);
    hideSettings();
}

// Starts a new game, both at start-up and from the menu. The order matters at the end:
// showMessage() sets m_status, which the history takes as the status of the opening position, and
// the opponent is told last because it may begin thinking at once when it plays blue.
void TForm1::NOVA_HRA()
{
    hideHelp();
    hideSettings();
    // The board loads in full before anything of the game in progress changes, so a file that
    // fails leaves that game as it was.
    const Board board = loadBoard();
    m_picture->clear();
    game.start(board);
    m_picture->VYKRESLI_POLICKA(game.A);
    showMessage(Message::BlueToPlace);
    if (m_computer) {
        m_history.start(game, m_status);
        m_computerTurn.reset();
        m_hint.reset();
        MenuTakeBack->setEnabled(false);
        m_computer->newGame();
    }
}

void TForm1::VYPIS_NAPOVEDU()
{
    struct Page {
        ImageControl* image;
        const char* file;
        int pointSize;
        int pitch;
    };
    // At a pitch of 16 a page of 560 pixels shows 35 lines, the last with its top at 544. At 22 it
    // shows 26, the last with its top at 550 and cut off by the edge.
    const Page pages[] = {{Image2, "data/napovedask.txt", 10, 16},
                          {Image4, "data/napovedaen.txt", 10, 16},
                          {Image5, "data/napovedade.txt", 11, 22}};
    // The files are read now, so that one that cannot be read is reported at start-up; the text
    // is laid out when a page is first shown, which keeps start-up quick.
    for (const Page& page : pages) {
        // The closure owns the lines and a copy of page, because both the loop variable and the
        // array are gone when it runs. A file that throws ends the loop, so its page and those
        // after it get no drawing.
        page.image->drawWhenNeeded(
            [lines = readHelpPage(page.file, page.image->height(), page.pitch),
             page](QImage& canvas) { drawHelpPage(canvas, lines, page.pointSize, page.pitch); });
    }
}

// Switches the window to a game against the computer, with a new opponent in place of any earlier
// one. The opponent carries out its move through the callback, which runs outside any handler of
// the window and so needs its own guarded().
void TForm1::playAgainstComputer(ComputerSettings settings)
{
    // The computer's clicks leave the settings panel open: it may be in use while the computer
    // plays.
    m_computer = std::make_unique<ComputerOpponent>(game, std::move(settings), [this](int point) {
        guarded([&] {
            game.clickPoint(point);
            afterClick(true);
        });
    });
    // The connections end with the opponent they were made for, so each new one is connected
    // afresh.
    connect(m_computer.get(), &ComputerOpponent::hintFound, this,
            [this](const std::vector<int>& points) { guarded([&] { showHint(points); }); });
    connect(m_computer.get(), &ComputerOpponent::failed, this,
            [this](const QString& what) { guarded([&] { computerFailed(what); }); });
    // The menu items belong to the window and outlast an opponent; building them again would show
    // them twice.
    if (!MenuTakeBack)
        createComputerMenu();
    // MenuLevel is indexed by the value of Level. MenuColour holds red at 0 and blue at 1, here
    // and wherever it is used.
    MenuLevel[std::size_t(m_computer->level())]->setChecked(true);
    MenuColour[m_computer->colour() == Red ? 0 : 1]->setChecked(true);
    m_history.start(game, m_status);
    m_computerTurn.reset();
    m_hint.reset();
    MenuTakeBack->setEnabled(false);
    m_computer->newGame();
}

// Creates the items without captions, and retranslateComputerMenu() at the end names them in the
// current language.
void TForm1::createComputerMenu()
{
    MenuTakeBack = menuBar()->addAction(QString());
    MenuHint = menuBar()->addAction(QString());
    MenuComputer = menuBar()->addMenu(QString());
    // An action group is exclusive, so ticking one level clears the others. Ticking from code does
    // not emit triggered, so the setChecked() calls elsewhere do not come back to chooseLevel() or
    // chooseColour().
    auto* levels = new QActionGroup(this);
    for (std::size_t i = 0; i < MenuLevel.size(); ++i) {
        MenuLevel[i] = levels->addAction(QString());
        MenuLevel[i]->setCheckable(true);
        connect(MenuLevel[i], &QAction::triggered, this,
                [this, i] { guarded([&] { chooseLevel(Level(i)); }); });
    }
    MenuComputer->addActions(levels->actions());
    MenuComputer->addSeparator();
    auto* colours = new QActionGroup(this);
    for (std::size_t i = 0; i < MenuColour.size(); ++i) {
        MenuColour[i] = colours->addAction(QString());
        MenuColour[i]->setCheckable(true);
        connect(MenuColour[i], &QAction::triggered, this,
                [this, i] { guarded([&] { chooseColour(i == 0 ? Red : Blue); }); });
    }
    MenuComputer->addActions(colours->actions());

    MenuTakeBack->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    MenuHint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // The status box would take Ctrl+Z as its own undo.
    Memo1->installEventFilter(this);
    connect(MenuTakeBack, &QAction::triggered, this,
            [this] { guarded([this] { TakeBackClick(); }); });
    connect(MenuHint, &QAction::triggered, this, [this] { guarded([this] { HintClick(); }); });
    retranslateComputerMenu();
}

void TForm1::retranslateComputerMenu()
{
    // A submenu has a title where a command has a text. Whatever is not a QMenu is cast to QAction
    // unchecked, so only these two kinds may be passed in.
    const auto set = [this](QObject* item, ComputerText text) {
        const QString caption = computerText(text, LANG);
        if (auto* menu = qobject_cast<QMenu*>(item))
            menu->setTitle(caption);
        else
            static_cast<QAction*>(item)->setText(caption);
    };
    set(MenuTakeBack, ComputerText::TakeBack);
    set(MenuHint, ComputerText::Hint);
    set(MenuComputer, ComputerText::Computer);
    set(MenuLevel[0], ComputerText::Easy);
    set(MenuLevel[1], ComputerText::Normal);
    set(MenuLevel[2], ComputerText::Hard);
    set(MenuColour[0], ComputerText::PlaysRed);
    set(MenuColour[1], ComputerText::PlaysBlue);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Qt offers a key to the focused widget as ShortcutOverride before it looks for a shortcut,
    // and the status box has the focus from the start. The filter is installed only by
    // createComputerMenu(), so both actions exist here.
    if (watched == Memo1 && event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        // Filtered out but not accepted, the key goes on to the window's shortcuts.
        if (pressed == MenuTakeBack->shortcut() || pressed == MenuHint->shortcut())
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The colour that is not the computer's; m_computer must be set.
int TForm1::person() const { return m_computer->colour() == Red ? Blue : Red; }

void TForm1::chooseLevel(Level level)
{
    if (!m_computer)
        return;
    m_computer->setLevel(level);
    MenuLevel[std::size_t(level)]->setChecked(true);
    // Stored last, so that a failure to store leaves the chosen level in force for this run.
    storeLevel(level);
}

void TForm1::chooseColour(int colour)
{
    if (!m_computer)
        return;
    MenuColour[colour == Red ? 0 : 1]->setChecked(true);
    // Choosing the colour already played keeps the game going; a real change starts a new one. The
    // opponent gets its colour before NOVA_HRA(), which tells it of the new game.
    if (colour == m_computer->colour())
        return;
    m_computer->setColour(colour);
    NOVA_HRA();
}

void TForm1::TakeBackClick()
{
    if (!m_computer)
        return;
    // Returns the message that belonged to the position gone back to, or nothing when there is no
    // turn to take back, and then the window stays as it is.
    const std::optional<Message> status = m_history.takeBack(game, person());
    if (!status)
        return;
    hideHelp();
    hideSettings();
    m_hint.reset();
    // The last turn is now an earlier one. It is marked again only if the computer made it, so the
    // person's own turns stay unmarked.
    m_computerTurn = m_history.lastTurn();
    if (m_computerTurn && m_computerTurn->player != m_computer->colour())
        m_computerTurn.reset();
    // Repainting clears the picture, so the marks are set after it. The opponent restarts last,
    // when game, history and window agree.
    repaintGame();
    showMessage(*status);
    updateMarks();
    MenuTakeBack->setEnabled(m_history.canTakeBack(game, person()));
    m_computer->restart();
}

void TForm1::HintClick()
{
    if (m_computer)
        m_computer->findHint();
}

// Follows every click that reached the game while there is an opponent. Marks and draws are looked
// at only when the history reports a change, but the take-back command is refreshed each time.
void TForm1::afterClick(bool byComputer)
{
    if (m_history.update(game, m_status)) {
        // Once the computer has given up or the game is over, the person may play its colour
        // too; such a turn is not the computer's to mark.
        if (byComputer) {
            m_computerTurn = m_history.lastTurn();
            updateMarks();
        }
        // A game that has a winner is not also announced as drawn.
        if (!m_computer->isOver() && game.winner() == Empty) {
            if (const Draw draw = m_history.draw(); draw != Draw::None)
                announceDraw(draw);
        }
    }
    MenuTakeBack->setEnabled(m_history.canTakeBack(game, person()));
}

void TForm1::announceDraw(Draw draw)
{
    const QString text = computerText(ComputerText::Draw, LANG);
    // Written to the box directly, not through showMessage(), because a draw is not a Message;
    // m_status keeps the last one.
    Memo1->setPlainText(text);
    // Before the box, which lets events through while it waits for the person.
    m_computer->endGame();
    const ComputerText why =
        draw == Draw::Repetition ? ComputerText::Repetition : ComputerText::NoMill;
    m_boxes.message(this, text + QLatin1Char('\n') + computerText(why, LANG));
}

void TForm1::showHint(const std::vector<int>& points)
{
    if (points.empty())
        return;
    // Played out on a copy, so that the game itself does not change.
    NullView nowhere;
    // The copy reports to a view that shows nothing, so trying out the hint paints no stone and
    // opens no end box.
    Game after(game, nowhere);
    for (int point : points) {
        if (point >= 1 && point <= PointCount)
            after.clickPoint(point);
    }
    // Comparing the points before and after gives the stone moved, its goal and the stone taken,
    // however many clicks the hint had.
    m_hint = changeOf(game.A, after.A, person());
    updateMarks();
}

void TForm1::computerFailed(const QString& what)
{
    // Done before the box, which holds this method until it is answered.
    MenuTakeBack->setEnabled(m_history.canTakeBack(game, person()));
    m_boxes.message(this, computerText(ComputerText::SearchFailed, LANG)
                              .arg(what.isEmpty() ? QStringLiteral("?") : what));
}

// Rebuilds the whole list from m_computerTurn and m_hint, so it must be called after either
// changes, and with both empty it removes all marks.
void TForm1::updateMarks()
{
    std::vector<Mark> marks;
    const auto add = [&](int point, MarkShape shape) {
        // Fields outside the board are passed over and do not index game.A: a turn with from 0, to
        // 5 and taken 0 marks only point 5, as Arrived.
        if (point >= 1 && point <= PointCount)
            marks.push_back({game.A[point], shape});
    };
    if (m_computerTurn) {
        add(m_computerTurn->to, MarkShape::Arrived);
        add(m_computerTurn->from, MarkShape::Left);
        add(m_computerTurn->taken, MarkShape::Taken);
    }
    if (m_hint) {
        add(m_hint->from, MarkShape::HintStone);
        add(m_hint->to, MarkShape::HintPoint);
        add(m_hint->taken, MarkShape::HintStone);
    }
    m_picture->setMarks(marks);
    // The board's description tells the marks.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(Image1, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// Paints the position from the game's state alone, for when it changed without the clicks that
// normally paint it step by step.
void TForm1::repaintGame()
{
    m_picture->clear();
    m_picture->VYKRESLI_POLICKA(game.A);
    for (int p = 1; p <= PointCount; ++p) {
        if (game.A[p].HRAC == Blue || game.A[p].HRAC == Red)
            m_picture->stone(game.A[p],
                             game.A[p].HRAC == Blue ? StoneColour::Blue : StoneColour::Red);
    }
    // As the placements emptied the reserves, each from the top.
    for (const int player : {Blue, Red}) {
        // A player who has placed two stones has slots 1 and 2 cleared; one with the full supply
        // in hand has none cleared.
        for (int slot = 1; slot <= StonesPerPlayer - game.stonesInHand(player); ++slot)
            m_picture->clearReserveSlot(player, slot);
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A search must not keep the program alive once its window is gone.
    if (m_computer)
        m_computer->stop();
    QMainWindow::closeEvent(event);
}

// The game's points go by number, while the picture wants the entry of game.A, so the number must
// be a valid index.
void TForm1::stone(int point, StoneColour colour) { m_picture->stone(game.A[point], colour); }

void TForm1::clearPoint(int point) { m_picture->clearPoint(game.A[point]); }

void TForm1::clearReserveSlot(int player, int slot) { m_picture->clearReserveSlot(player, slot); }

void TForm1::showMessage(Message message)
{
    // Kept as a Message and not as text, so that the history can store it and a take-back can show
    // it again in the language then in use.
    m_status = message;
    Memo1->setPlainText(messageText(message, LANG));
}

void TForm1::showEndMessage(Message message)
{
    showMessage(message);
    QString text = messageText(message, LANG);
    // Against the computer the box also says why: a person alone has no one else to ask.
    if (m_computer) {
        // Any message but RedWins is taken as a win for blue, so only the two end messages may be
        // passed.
        const int loser = message == Message::RedWins ? Blue : Red;
        // The reason is worked out from the position on the board, so this must run before the
        // game changes again.
        if (const QString why = reasonText(endReason(game, loser), loser, LANG); !why.isEmpty())
            text += QLatin1Char('\n') + why;
    }
    m_boxes.message(this, text);
}

} // namespace mlyn
