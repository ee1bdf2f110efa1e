#include "unit1.h"

#include "accessibility.h"
#include "guard.h"
#include "helppage.h"
#include "imagecontrol.h"
#include "modalboxes.h"
#include "texts.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace mlyn {

namespace {

// The apply button keeps its size in every language; a caption that would not fit gets a smaller
// font instead of being cut off.
void setFittingText(QPushButton* button, const QString& text)
{
    button->setText(text);
    QFont font = button->parentWidget()->font();
    const int room = button->width() - 8;
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
}

} // namespace

template <class Handler> auto TForm1::guard(Handler handler)
{
    return mlyn::guard([this](const QString& what) { reportError(what); }, std::move(handler));
}

TForm1::TForm1(ModalBoxes& boxes)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      m_boxes(boxes)
{
    createControls();
    describeForScreenReaders(*this);
    guard([this] { FormCreate(); })();
}

TForm1::~TForm1()
{
    // Gone while the window it was added to is whole.
    Computer.reset();
}

void TForm1::createControls()
{
    createMenu();
    createClient();
    connectControls();
}

void TForm1::createMenu()
{
    setWindowTitle(QStringLiteral("Mlyn"));
    move(287, 105);

    MenuItem1 = menuBar()->addAction(QStringLiteral("Nova hra"));
    MenuItem4 = menuBar()->addAction(QStringLiteral("Nastavenia"));
    MenuItem3 = menuBar()->addAction(QStringLiteral("Napoveda"));
    MenuItem2 = menuBar()->addAction(QStringLiteral("Koniec hry"));
}

void TForm1::createClient()
{
    auto* client = new QWidget(this);
    client->setFixedSize(800, 580);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QList<QRgb> helpPalette{colours::White, colours::Black};
    // Creation order is stacking order: each image lies over the ones created before it.
    Image3 = new ImageControl(client, colours::Palette);
    Image3->setGeometry(0, 0, 800, 560);
    Image1 = new ImageControl(client, colours::Palette);
    Image1->setGeometry(120, 0, 560, 560);

    // Made empty, not holding its name as it did to be cleared by FormCreate unseen: laying out
    // a text that never shows was a tenth of a million instructions of start-up.
    Memo1 = new QPlainTextEdit(client);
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

    m_picture = std::make_unique<BoardPicture>(*Image1, *Image3);
}

void TForm1::connectControls()
{
    connect(Image1, &ImageControl::mouseDown, this,
            guard([this](QPoint at) { Image1MouseDown(at.x(), at.y()); }));
    connect(MenuItem1, &QAction::triggered, this, guard([this] { MenuItem1Click(); }));
    connect(MenuItem2, &QAction::triggered, this, guard([this] { MenuItem2Click(); }));
    connect(MenuItem3, &QAction::triggered, this, guard([this] { MenuItem3Click(); }));
    for (ImageControl* page : helpPages())
        connect(page, &ImageControl::doubleClicked, this, guard([this] { Image2DblClick(); }));
    connect(MenuItem4, &QAction::triggered, this, guard([this] { MenuItem4Click(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
}

void TForm1::reportError(const QString& text) noexcept
{
    if (!m_boxes.error(isVisible() ? this : nullptr, text))
        m_boxes.quit();
}

void TForm1::FormCreate()
{
    hideSettings();
    LANG = QStringLiteral("sk");
    Memo1->setFocus();
    // Both surfaces come into being, white, so that a board file that fails to load leaves a
    // white window rather than an unpainted one.
    Image1->canvas();
    Image3->canvas();
    NOVA_HRA();
    VYPIS_NAPOVEDU();
}

void TForm1::hideSettings()
{
    RadioGroup1->hide();
    Button1->hide();
}

std::vector<ImageControl*> TForm1::allHelpPages() const
{
    std::vector<ImageControl*> pages{Image2, Image4, Image5};
    if (Computer)
        pages.insert(pages.end(), Computer->ComputerHelp.begin(), Computer->ComputerHelp.end());
    return pages;
}

void TForm1::hideHelp(const ImageControl* except)
{
    for (ImageControl* page : allHelpPages()) {
        if (page != except)
            page->hide();
    }
}

void TForm1::Image1MouseDown(int X, int Y)
{
    hideSettings();
    if (Computer)
        Computer->personClicked(X, Y);
    else
        game.click(X, Y);
}

void TForm1::MenuItem1Click() { NOVA_HRA(); }

void TForm1::MenuItem2Click() { close(); }

void TForm1::MenuItem3Click() { showHelp(HelpPages, helpPages()); }

void TForm1::showHelp(const std::array<HelpPageFile, 3>& files,
                      const std::array<ImageControl*, 3>& pages)
{
    hideSettings();
    std::size_t shown = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (LANG == QLatin1String(files[i].language))
            shown = i;
    }
    ImageControl* page = pages[shown];
    // A page of the other kind may be showing, and would lie over this one or under it.
    hideHelp(page);
    // A page whose file could not be read shows blank, so that what lies over the board and
    // takes its clicks can be seen and closed.
    page->canvas();
    page->show();
}

void TForm1::Image2DblClick() { hideHelp(); }

bool TForm1::helpShown() const
{
    const std::vector<ImageControl*> pages = allHelpPages();
    return std::any_of(pages.begin(), pages.end(), [](auto* page) { return page->isVisible(); });
}

void TForm1::MenuItem4Click()
{
    RadioGroup1->show();
    Button1->show();
    hideHelp();
}

void TForm1::Button1Click()
{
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
    if (Computer) {
        // Against the computer the prompt speaks the new language at once.
        Memo1->setPlainText(messageText(m_status, LANG));
        Computer->retranslate();
    }
    announceLanguageChange(*this);
    hideSettings();
}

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
    if (Computer)
        Computer->newGameStarted();
}

void TForm1::VYPIS_NAPOVEDU() { loadHelpPages(HelpPages, helpPages()); }

void TForm1::loadHelpPages(const std::array<HelpPageFile, 3>& files,
                           const std::array<ImageControl*, 3>& pages)
{
    // The files are read now, so that one that cannot be read is reported at start-up; the text
    // is laid out when a page is first shown, which keeps start-up quick.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const HelpPageFile& page = files[i];
        ImageControl* image = pages[i];
        image->drawWhenNeeded(
            [lines = readHelpPage(page.path, image->height(), page.pitch), page](QImage& canvas) {
                drawHelpPage(canvas, lines, page.pointSize, page.pitch);
            });
    }
}

void TForm1::openGame(const QByteArray& record, const QString& fileName, int computerColour,
                      std::optional<Level> level)
{
    if (Computer)
        Computer->open(record, fileName, computerColour, level);
}

// Made only when the computer first plays, so that the window of two people has no more controls
// than it ever had.
void TForm1::playAgainstComputer(ComputerSettings settings, bool resume)
{
    if (!Computer) {
        using Pages = const std::array<HelpPageFile, 3>&;
        Computer = std::make_unique<ComputerControls>(ComputerControls::Window{
            *this, game, LANG, m_boxes, *m_picture, *Image1, *Memo1,
            [this](Message status) { showMessage(status); }, [this] { NOVA_HRA(); },
            [this] {
                hideHelp();
                hideSettings();
            },
            [this] { return helpShown(); },
            [this](Pages files, const auto& pages) { showHelp(files, pages); },
            [this](Pages files, const auto& pages) { loadHelpPages(files, pages); },
            [this](const QString& what) { reportError(what); }});
    }
    Computer->play(std::move(settings), resume);
}

std::optional<TurnChange> TForm1::computerTurnShown() const
{
    return Computer ? Computer->computerTurnShown() : std::nullopt;
}

std::optional<TurnChange> TForm1::hintShown() const
{
    return Computer ? Computer->hintShown() : std::nullopt;
}

QString TForm1::pointName(int point) const
{
    return Computer ? Computer->pointName(point) : QString::number(point);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (Computer)
        Computer->stop();
    QMainWindow::closeEvent(event);
}

void TForm1::stone(int point, StoneColour colour) { m_picture->stone(game.A[point], colour); }

void TForm1::clearPoint(int point) { m_picture->clearPoint(game.A[point]); }

void TForm1::clearReserveSlot(int player, int slot) { m_picture->clearReserveSlot(player, slot); }

void TForm1::showMessage(Message message)
{
    m_status = message;
    Memo1->setPlainText(messageText(message, LANG));
    if (Computer)
        announceStatus(Memo1);
}

void TForm1::showEndMessage(Message message)
{
    showMessage(message);
    // Against the computer the match tells the end once it has taken the whole turn, with why.
    if (!Computer)
        m_boxes.message(this, messageText(message, LANG));
}

} // namespace mlyn
