/*
 * Drives the program's main window through Qt Test and checks what it shows: pixels of the drawn
 * surfaces, texts, control positions and game state. The window tests build a DataDir, then a
 * RecordingBoxes, then the form. That order matters, because the form's constructor already reads
 * data.txt from the current folder and may report an error through the boxes. Input goes through
 * menu actions and simulated clicks, and results are read from the form's controls, its game and
 * the recorded boxes. One test leaves the form out and draws with BoardPicture on bare controls.
 */
#include "boardpicture.h"
#include "imagecontrol.h"
#include "nullview.h"
#include "texts.h"
#include "windowfixture.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace mlyn;
using namespace testing;

namespace {

constexpr QRgb White = colours::White;
constexpr QRgb Black = colours::Black;

QStringList menuTexts(const TForm1& form)
{
    QStringList texts;
    for (const QAction* item : form.menuBar()->actions())
        texts << item->text();
    return texts;
}

// Setting the radio button alone leaves the language as it is; the click on Button1 applies it.
// MenuItem4 comes first because the group and the button are hidden until it shows them.
void applyLanguage(TForm1& form, QRadioButton* choice)
{
    form.MenuItem4->trigger();
    choice->setChecked(true);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}

// Fails unless the board surface shows every point empty with its ring, and both reserves full.
void verifyFreshBoard(TForm1& form)
{
    // Points count from 1. For a point at (40, 40) the probes are: (60, 40) still white inside the
    // ring, (61, 40) and (40, 18) black on it, and (63, 63) white outside it. A failing QCOMPARE
    // leaves only this helper, so the calling test is marked failed but runs on.
    for (int i = 1; i <= PointCount; ++i) {
        const QPoint c = centreOf(form, i);
        QCOMPARE(boardPixel(form, c), White);
        QCOMPARE(boardPixel(form, c + QPoint(20, 0)), White);
        QCOMPARE(boardPixel(form, c + QPoint(21, 0)), Black);
        QCOMPARE(boardPixel(form, c - QPoint(0, 22)), Black);
        QCOMPARE(boardPixel(form, c + QPoint(23, 23)), White);
    }
    // Each reserve is a column of nine pieces, 50 pixels apart from y = 50 to y = 450, at x = 60
    // and x = 740. The second probe of each pair lies 20 pixels towards the board and must still
    // have the piece's colour.
    for (int n = 1; n <= 9; ++n) {
        QCOMPARE(backgroundPixel(form, {60, 50 * n}), colours::Blue);
        QCOMPARE(backgroundPixel(form, {60 + 20, 50 * n}), colours::Blue);
        QCOMPARE(backgroundPixel(form, {740, 50 * n}), colours::Red);
        QCOMPARE(backgroundPixel(form, {740 - 20, 50 * n}), colours::Red);
    }
    // A tenth piece would be centred here, so white shows that the column ends after nine.
    QCOMPARE(backgroundPixel(form, {60, 500}), White);
}

// Fails unless both surfaces are white all over.
void verifyWhiteSurfaces(TForm1& form)
{
    for (ImageControl* surface : {form.Image1, form.Image3}) {
        QVERIFY(surface->hasCanvas());
        QVERIFY(isWhite(surface->canvas()));
    }
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test itself: it fills the table for the slot of the same name without the ending, which
// then runs once for each row. The column names and types must match the QFETCH lines there.
class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void startUp();
    void controlsStandWhereTheyShould_data();
    void controlsStandWhereTheyShould();
    void freshBoard();
    void linesHaveBothEndsWhicheverWayTheyRun();
    void languageSwitch_data();
    void languageSwitch();
    void boardClickHidesPanelWithoutApplying();
    void newGameInTheMiddleOfAGame();
    void startUpErrors_data();
    void startUpErrors();
    void failedNewGameKeepsTheGame_data();
    void failedNewGameKeepsTheGame();
    void cancelInTheErrorBoxEndsTheProgram();
    void exitClosesTheWindow();
};

void TestWindow::startUp()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    // Position and focus are checked below, so the test first waits until the window system has
    // put the window up.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(boxes.errors, QStringList());
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Modry: Poloz kamen."));
    QCOMPARE(form.windowTitle(), QStringLiteral("Mlyn"));
    QCOMPARE(menuTexts(form), (QStringList{"Nova hra", "Nastavenia", "Napoveda", "Koniec hry"}));
    QCOMPARE(form.LANG, QStringLiteral("sk"));
    // The height is made up of 560 pixels of background and the 20 pixels of the status box below
    // it.
    QCOMPARE(form.centralWidget()->size(), QSize(800, 580));
    // Equal limits mean that the window cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.pos(), QPoint(287, 105));
    QCOMPARE(QApplication::focusWidget(), form.Memo1);
    // The element type is spelled out because pointers to different widget classes give a bare
    // braced list no common type to deduce.
    for (QWidget* hidden : std::initializer_list<QWidget*>{form.RadioGroup1, form.Button1,
                                                          form.Image2, form.Image4, form.Image5})
        QVERIFY(hidden->isHidden());
    QVERIFY(form.RadioButton1->isChecked());
    QCOMPARE(form.game.HRAC1, 9);
    QCOMPARE(form.game.HRAC2, 9);
    // Entry 0 is no point of the board and carries -1 as its owner.
    QCOMPARE(form.game.A[0].HRAC, -1);
}

void TestWindow::controlsStandWhereTheyShould_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("background") << "Image3" << QRect(0, 0, 800, 560);
    // The board is centred on the background: (800 - 560) / 2 = 120 pixels are left on either
    // side, which is where the reserves show.
    QTest::newRow("board") << "Image1" << QRect(120, 0, 560, 560);
    QTest::newRow("status box") << "Memo1" << QRect(0, 560, 800, 20);
    QTest::newRow("Slovak help") << "Image2" << QRect(0, 0, 800, 560);
    QTest::newRow("English help") << "Image4" << QRect(0, 0, 800, 560);
    QTest::newRow("German help") << "Image5" << QRect(0, 0, 800, 560);
    QTest::newRow("language group") << "RadioGroup1" << QRect(350, 220, 100, 100);
    // The button joins the group's lower edge: 220 + 100 = 320.
    QTest::newRow("apply button") << "Button1" << QRect(350, 320, 100, 25);
}

void TestWindow::controlsStandWhereTheyShould()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    // A row added to the table needs an entry here too, since at() throws for an unknown name.
    const std::map<QString, QWidget*> controls{
        {"Image3", form.Image3}, {"Image1", form.Image1}, {"Memo1", form.Memo1},
        {"Image2", form.Image2}, {"Image4", form.Image4}, {"Image5", form.Image5},
        {"RadioGroup1", form.RadioGroup1}, {"Button1", form.Button1}};
    QCOMPARE(controls.at(control)->geometry(), geometry);
}

void TestWindow::freshBoard()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    verifyFreshBoard(form);
    // A line runs between the rings of points 1 and 2, and none through the empty centre cell.
    QCOMPARE(boardPixel(form, {160, 40}), Black);
    QCOMPARE(boardPixel(form, {40, 160}), Black);
    QCOMPARE(boardPixel(form, {280, 280}), White);
    QCOMPARE(boardPixel(form, {100, 100}), White);
    // The board lies over the middle of the background.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Grabbing the central widget renders its child controls as well, so this image has client
    // coordinates and shows which surface lies on top. Board pixel (160, 40) is found at x = 120 +
    // 160 = 280.
    const QImage shown = form.centralWidget()->grab().toImage();
    QCOMPARE(shown.pixel(120 + 160, 40), Black);
    QCOMPARE(shown.pixel(120 + 40, 40), White);
    QCOMPARE(shown.pixel(60, 50), colours::Blue);
    QCOMPARE(shown.pixel(740, 450), colours::Red);
}

// The frame round the keyboard's cursor has arms drawn away from each corner, so towards either
// end of an axis: every arm reaches from its corner's tip to its far end.
void TestWindow::linesHaveBothEndsWhicheverWayTheyRun()
{
    // The window is declared before the controls that are its children, so they are destroyed
    // first and it does not try to delete objects that live on the stack.
    QWidget window;
    ImageControl board(&window, colours::Palette);
    board.setGeometry(0, 0, 200, 200);
    ImageControl background(&window, colours::Palette);
    BoardPicture picture(board, background);
    POLICKO point;
    point.X = 100;
    point.Y = 100;
    picture.setMarks({{point, MarkShape::Cursor}});
    const QImage& image = board.canvas();
    // For the corner (-1, -1) the tip is (66, 66) and the arms end at (76, 66) and (66, 76), so
    // they run right and down. For (1, 1) the tip is (134, 134) and they run left and up to (124,
    // 134) and (134, 124). A line that dropped its last pixel in one direction would fail at one
    // of these ends.
    for (const QPoint corner : {QPoint(-1, -1), QPoint(1, -1), QPoint(1, 1), QPoint(-1, 1)}) {
        const QPoint tip = QPoint(100, 100) + corner * 34;
        for (const QPoint end :
             {tip, tip - QPoint(corner.x() * 10, 0), tip - QPoint(0, corner.y() * 10)})
            QVERIFY2(image.pixel(end) == Black,
                     qPrintable(QStringLiteral("%1, %2").arg(end.x()).arg(end.y())));
    }
}

void TestWindow::languageSwitch_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("apply");
    QTest::newRow("English") << 2 << QStringList{"New Game", "Settings", "Help", "Exit"} << "Mill"
                             << "Language" << "Change Language";
    QTest::newRow("German") << 3 << QStringList{"Neu Spiel", "Einstellungen", "Hilfe", "Endspiel"}
                            << "Muhle" << "Sprache" << "Sprache wechseln";
    // The window starts with "Nova hra" and "Koniec hry", but applying Slovak gives "Nova Hra" and
    // "Koniec Hry". The two spellings are expected to differ, so this row must not be matched to
    // the texts in startUp.
    QTest::newRow("Slovak again changes the case")
        << 1 << QStringList{"Nova Hra", "Nastavenia", "Napoveda", "Koniec Hry"} << "Mlyn" << "Jazyk"
        << "Zmenit jazyk";
}

void TestWindow::languageSwitch()
{
    QFETCH(int, button);
    QFETCH(QStringList, menu);
    QFETCH(QString, caption);
    QFETCH(QString, group);
    QFETCH(QString, apply);
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    // The empty first entry lets the table's button numbers, which start at 1, serve as indexes.
    QRadioButton* choice[] = {nullptr, form.RadioButton1, form.RadioButton2, form.RadioButton3};
    applyLanguage(form, choice[button]);
    QCOMPARE(menuTexts(form), menu);
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.RadioGroup1->title(), group);
    QCOMPARE(form.Button1->text(), apply);
    // The caption must fit the button's 100 pixels in every language.
    QVERIFY(QFontMetrics(form.Button1->font()).horizontalAdvance(apply) < form.Button1->width());
    QVERIFY(form.RadioGroup1->isHidden());
    QVERIFY(form.Button1->isHidden());
    QCOMPARE(form.RadioButton1->text(), QStringLiteral("Slovensky"));
    // The prompt keeps its language until the next message replaces it.
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Modry: Poloz kamen."));
    form.MenuItem1->trigger();
    QCOMPARE(form.Memo1->toPlainText(), messageText(Message::BlueToPlace, form.LANG));
}

void TestWindow::boardClickHidesPanelWithoutApplying()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    form.MenuItem4->trigger();
    QVERIFY(form.RadioGroup1->isVisible());
    QVERIFY(form.Button1->isVisible());
    form.RadioButton3->setChecked(true);
    // The click lands in the empty centre of the board, away from the points, so closing the panel
    // is its only expected effect.
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, {280, 280});
    QVERIFY(form.RadioGroup1->isHidden());
    QVERIFY(form.Button1->isHidden());
    QCOMPARE(form.LANG, QStringLiteral("sk"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Mlyn"));

    form.MenuItem4->trigger();
    // The choice that was not applied survives the hiding, and opening the panel again does not
    // reset it to the current language. Button1 then applies it.
    QVERIFY(form.RadioButton3->isChecked());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.windowTitle(), QStringLiteral("Muhle"));
}

void TestWindow::newGameInTheMiddleOfAGame()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    applyLanguage(form, form.RadioButton2);
    // Set by hand to a recognisable value, to show below that a new game resets the other counters
    // but leaves this one alone.
    form.game.Z2 = 7;
    for (int point : {1, 2, 3, 4})
        clickPoint(form, point);
    QCOMPARE(form.game.POLOZENE, 4);
    // The panel is left open on purpose, so that the new game has something to hide.
    form.MenuItem4->trigger();

    form.MenuItem1->trigger();
    QVERIFY(form.RadioGroup1->isHidden());
    QCOMPARE(owners(form.game), QString(24, '.'));
    QCOMPARE(form.game.POLOZENE, 0);
    QCOMPARE(form.game.Z, 0);
    QCOMPARE(form.game.HRAC1, 9);
    QCOMPARE(form.game.HRAC2, 9);
    QCOMPARE(form.game.Z2, 7);
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Blue: Place a piece."));
    verifyFreshBoard(form);
}

void TestWindow::startUpErrors_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("no data folder") << "folder" << "Invalid filename";
    QTest::newRow("no board file") << "file" << "File not found";
    QTest::newRow("letter in a number") << "letter" << "Invalid input";
    // The neighbour becomes 25, one past the last of the 24 points, so the number is well formed
    // but out of range.
    QTest::newRow("neighbour outside the board") << "neighbour" << "Invalid input";
}

void TestWindow::startUpErrors()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    DataDir data;
    const QByteArray board = shippedFile("data.txt");
    // The damage must be done before the form is built, as its constructor reads the file. The
    // "letter" case puts a capital O in place of the zero in 280. The edits work on copies, so the
    // board variable keeps the sound contents for the repair further down.
    if (damage == "folder")
        data.removeFolder();
    else if (damage == "file")
        data.remove("data.txt");
    else if (damage == "letter")
        data.write("data.txt", QByteArray(board).replace("\n280\n", "\n28O\n"));
    else
        data.write("data.txt", QByteArray(board).replace("2 10 0 0", "2 10 0 25"));

    RecordingBoxes boxes;
    TForm1 form(boxes);
    QCOMPARE(boxes.errors, QStringList{message});
    // The fixture sets this flag when an error box arrives without a parent widget.
    QVERIFY(boxes.errorBeforeWindow);
    form.show();
    verifyWhiteSurfaces(form);
    QCOMPARE(form.Memo1->toPlainText(), QString());
    QVERIFY(!form.game.hasBoard());

    // Without a board there is no game: clicks do nothing at all.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, {40, 40});
    QCOMPARE(boxes.messages, QStringList());
    QCOMPARE(form.Memo1->toPlainText(), QString());
    verifyWhiteSurfaces(form);

    // Once the file is mended, New game starts the first game.
    if (damage == "folder")
        QDir().mkdir("data");
    // The relative "data" folder above is created in the right place because DataDir has made its
    // temporary folder the current one.
    data.write("data.txt", board);
    form.MenuItem1->trigger();
    // Still the one error from the start, so the second reading reported nothing.
    QCOMPARE(boxes.errors.size(), 1);
    QVERIFY(form.game.hasBoard());
    verifyFreshBoard(form);
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Modry: Poloz kamen."));
}

void TestWindow::failedNewGameKeepsTheGame_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("file gone") << "gone" << "File not found";
    // The fault sits in the record of point 24, so nearly the whole file reads well before the
    // failure. This catches a reader that writes into the running game as it goes.
    QTest::newRow("letter in the last record") << "late letter" << "Invalid input";
}

void TestWindow::failedNewGameKeepsTheGame()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    for (int point : {1, 2, 3})
        clickPoint(form, point);
    // The qualified name is needed because the local variable hides the function of the same name.
    const QString owners = testing::owners(form.game);
    // Separate copies of the pixels, so that they still hold the earlier picture if the surfaces
    // are drawn on again.
    const QImage board = form.Image1->canvas().copy();
    const QImage background = form.Image3->canvas().copy();
    const QString prompt = form.Memo1->toPlainText();

    if (damage == "gone")
        data.remove("data.txt");
    else
        data.write("data.txt", shippedFile("data.txt").replace("\n15 23 0 0", "\n15 23 0 O"));
    form.MenuItem1->trigger();

    QCOMPARE(boxes.errors, QStringList{message});
    QCOMPARE(testing::owners(form.game), owners);
    QCOMPARE(form.game.POLOZENE, 3);
    QCOMPARE(form.game.Z, 3);
    QCOMPARE(form.game.A[24].KAM, (std::array<std::int32_t, 4>{15, 23, 0, 0}));
    QVERIFY(form.Image1->canvas() == board);
    QVERIFY(form.Image3->canvas() == background);
    QCOMPARE(form.Memo1->toPlainText(), prompt);
    // The game goes on where it was.
    clickPoint(form, 4);
    QCOMPARE(form.game.POLOZENE, 4);
}

void TestWindow::cancelInTheErrorBoxEndsTheProgram()
{
    DataDir data;
    data.remove("data.txt");
    RecordingBoxes boxes;
    // Has to be set before the form is built, because the error box is answered during
    // construction.
    boxes.cancel = true;
    TForm1 form(boxes);
    // The recording quit() only counts, so the test carries on after the program has asked to end.
    QCOMPARE(boxes.quits, 1);
}

void TestWindow::exitClosesTheWindow()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    // Waiting until the window is really up makes the last check mean that it was closed, not that
    // it had yet to appear.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.MenuItem2->trigger();
    QVERIFY(!form.isVisible());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
