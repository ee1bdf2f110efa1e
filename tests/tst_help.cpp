/*
 * Checks the help pages for two players and those for playing against the computer, in Slovak,
 * English and German. Some tests measure the shipped text files directly. The others open a
 * window, trigger its menu actions and inspect the page canvases, the stones placed and the
 * recorded errors. Most rows come from two language tables, whose point sizes and pitches are the
 * expected layout. Changes to the data directory must come before the pages are read: while TForm1
 * is constructed for two players, and at the start of the match for the computer's pages.
 */
#include "boardpicture.h"
#include "computerwindow.h"
#include "helppage.h"
#include "movelist.h"
#include "nullview.h"
#include "windowfixture.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QtTest>
#include <numeric>

using namespace mlyn;
using namespace testing;

namespace {

// One row of expectations for a page: the language code passed to switchLanguage, the text file,
// the font size and the distance in pixels from one line's top to the next.
struct Language {
    const char* code;
    const char* file;
    int pointSize;
    int pitch;
};
const Language Languages[] = {{"sk", "napovedask.txt", 10, 16},
                              {"en", "napovedaen.txt", 10, 16},
                              {"de", "napovedade.txt", 11, 22}};
// The pages on playing against the computer, in the same order.
const Language ComputerLanguages[] = {{"sk", "pocitacsk.txt", 10, 16},
                                      {"en", "pocitacen.txt", 10, 16},
                                      {"de", "pocitacde.txt", 11, 22}};
// Position of a language in the program's own page arrays, which must stay in the order Slovak,
// English, German. A code other than "sk" and "en" yields 2, so a mistyped code would quietly test
// the German page.
std::size_t columnOf(const QString& code) { return code == "sk" ? 0 : code == "en" ? 1 : 2; }

ImageControl* pageOf(TForm1& form, const QString& code)
{
    return code == "sk" ? form.Image2 : code == "en" ? form.Image4 : form.Image5;
}

ImageControl* computerPageOf(TForm1& form, const QString& code)
{
    return form.Computer->ComputerHelp[columnOf(code)];
}

// The first row of each run of rows holding black pixels.
QList<int> inkRuns(const QImage& page)
{
    // A run is recorded when it begins, so one that touches the bottom edge still counts. Ink on
    // rows 3 to 9 and 19 to 25 gives {3, 19}; a page without black gives an empty list, on which
    // first() must not be called.
    QList<int> starts;
    bool inRun = false;
    for (int y = 0; y < page.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < page.width() && !ink; ++x)
            ink = page.pixel(x, y) == colours::Black;
        if (ink && !inRun)
            starts << y;
        inRun = ink;
    }
    return starts;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each test from the slot
// of the same name ending in _data, so the two must be renamed together. Q_OBJECT in a .cpp file
// is also why the .moc file is included at the end.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void shippedPagesFit_data();
    void shippedPagesFit();
    void helpShowsThePageOfTheLanguage_data();
    void helpShowsThePageOfTheLanguage();
    void pageDrawsLinesAtItsPitch_data();
    void pageDrawsLinesAtItsPitch();
    void shownPageTakesTheBoardsClicks();
    void pageClosesOnSettingsAndNewGame();
    void missingHelpFiles_data();
    void missingHelpFiles();
    void computerHelpShowsThePageOfTheLanguage_data();
    void computerHelpShowsThePageOfTheLanguage();
    void computerHelpClosesLikeTheOtherPages_data();
    void computerHelpClosesLikeTheOtherPages();
    void wholeTextOnThePage_data();
    void wholeTextOnThePage();
    void missingComputerHelpFiles_data();
    void missingComputerHelpFiles();
    void twoPlayerWindowHasNoComputerHelp();
};

void TestHelp::shippedPagesFit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("pitch");
    for (const Language& l : Languages)
        QTest::newRow(l.code) << l.file << l.pointSize << l.pitch;
    // The suffix keeps these row names apart from those of the first loop, which use the bare
    // codes.
    for (const Language& l : ComputerLanguages)
        QTest::newRow(qPrintable(QStringLiteral("%1, against the computer").arg(l.code)))
            << l.file << l.pointSize << l.pitch;
}

void TestHelp::shippedPagesFit()
{
    // Every line of a shipped page must be whole on the 800 x 560 page: nothing cut off at the
    // right or the bottom.
    QFETCH(QString, file);
    QFETCH(int, pointSize);
    QFETCH(int, pitch);
    const QByteArray bytes = shippedFile(qPrintable(file));
    // This is checked on the raw bytes because the decoder drops a leading byte order mark by
    // default, after which the text would no longer show it.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Storing the result in a QString is what runs the decoder, so hasError() means something only
    // after this line.
    const QString text = utf8(bytes);
    QVERIFY(!utf8.hasError());
    QStringList lines = text.split('\n');
    // A file ending in a line feed splits into one extra empty string, which is not a line of the
    // page. The call to last() is valid even for an empty file, since split then returns a single
    // empty string.
    if (lines.last().isEmpty())
        lines.removeLast();

    QImage page(800, 560, QImage::Format_RGB32);
    // 3780 dots per metre is about 96 dots per inch (3780 x 0.0254), which fixes how many pixels a
    // point size takes whatever screen the test runs on. It has to be set before the painter is
    // opened on the image.
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    QPainter painter(&page);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    // The last line needs only the height of the font, not a whole pitch. At a pitch of 22, 25
    // lines start their last one at 24 x 22 = 528 and leave 32 pixels for it; a 26th would start
    // at 550 and have only 10.
    QVERIFY((lines.size() - 1) * pitch + metrics.height() <= 560);
    for (const QString& line : lines) {
        // The text was split at line feeds alone, so a file with CR LF endings keeps its carriage
        // returns and fails here.
        QVERIFY2(!line.contains('\r') && !line.contains('\t'), qPrintable(line));
        // With the one pixel added on the left, the widest advance that passes is 798.
        QVERIFY2(1 + metrics.horizontalAdvance(line) < 800, qPrintable(line));
    }
}

void TestHelp::helpShowsThePageOfTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    for (const Language& l : Languages)
        QTest::newRow(l.code) << l.code;
}

void TestHelp::helpShowsThePageOfTheLanguage()
{
    QFETCH(QString, code);
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    switchLanguage(form, code);
    // The settings are opened first so that the help has something to hide; otherwise the two
    // checks below could pass without the help doing anything.
    form.MenuItem4->trigger();
    form.MenuItem3->trigger();
    QVERIFY(form.RadioGroup1->isHidden());
    QVERIFY(form.Button1->isHidden());
    for (const Language& l : Languages)
        QCOMPARE(pageOf(form, l.code)->isVisible(), code == l.code);
    // The page covers the board and shows text.
    QPoint at(400, 300);
    QCOMPARE(controlAt(form, at), pageOf(form, code));
    QVERIFY(!inkRuns(pageOf(form, code)->canvas()).isEmpty());
}

void TestHelp::pageDrawsLinesAtItsPitch_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("inkedLines");
    for (const Language& l : Languages) {
        QTest::newRow(qPrintable(QStringLiteral("%1, line feeds").arg(l.code)))
            << l.code << QByteArray("M\nM\n\nM\n") << QList<int>{0, 1, 3};
        QTest::newRow(qPrintable(QStringLiteral("%1, carriage returns").arg(l.code)))
            << l.code << QByteArray("M\rM\r\rM") << QList<int>{0, 1, 3};
    }
    QTest::newRow("CR LF and a byte 26")
        << "sk" << QByteArray("M\r\nM\r\n\r\nM\x1aM\r\nM") << QList<int>{0, 1, 3};
    QTest::newRow("empty file") << "en" << QByteArray() << QList<int>{};
    QList<int> all(26);
    std::iota(all.begin(), all.end(), 0);
    QTest::newRow("more lines than fit: the last shows its top")
        << "de" << QByteArray("M\n").repeated(100) << all;
    QTest::newRow("a huge line is cut off") << "sk" << QByteArray(1 << 22, 'M') + "\nM"
                                            << QList<int>{0, 1};
}

void TestHelp::pageDrawsLinesAtItsPitch()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, inkedLines);
    DataDir data;
    // The result is dereferenced unchecked, so each code in the data rows must appear in
    // Languages.
    const Language& language = *std::find_if(std::begin(Languages), std::end(Languages),
                                             [&](const Language& l) { return code == l.code; });
    // The replacement text must be on disk before the form is constructed, because the canvas is
    // examined without the page ever being opened.
    data.write(language.file, text);
    RecordingBoxes boxes;
    TForm1 form(boxes);
    QCOMPARE(boxes.errors, QStringList());
    const QImage page = pageOf(form, code)->canvas();
    const QList<int> runs = inkRuns(page);
    // An empty list is handled first because runs.first() below needs at least one run.
    if (inkedLines.isEmpty()) {
        QVERIFY(isWhite(page));
        return;
    }
    // Every line is an "M" at the left edge, so its ink starts at the same depth in its cell.
    QList<int> expected;
    for (int n : inkedLines)
        expected << runs.first() + n * language.pitch;
    QCOMPARE(runs, expected);
    // The comparison above would also hold if the whole text were shifted down by a line; this
    // pins the first one to the top cell.
    QVERIFY(runs.first() < language.pitch);
    // Only the row with the huge line exceeds 1000 bytes; the hundred short lines take 200. Its
    // ink must reach the last 20 columns of the first cell, and in the other rows that strip must
    // stay white.
    const bool huge = text.size() > 1000;
    QCOMPARE(!isWhite(page.copy(780, 0, 20, language.pitch)), huge);
}

void TestHelp::shownPageTakesTheBoardsClicks()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    form.MenuItem3->trigger();
    // The window's x is 120 more than the board's: this point is (40, 40) on the board, the pixel
    // checked for blue at the end.
    const QPoint pointOne(120 + 40, 40);
    clickClient(form, pointOne);
    clickClient(form, {60, 50});
    QCOMPARE(form.game.POLOZENE, 0);
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Modry: Poloz kamen."));
    QVERIFY(form.Image2->isVisible());

    // The double click falls far from the point tried before. It must close the page without also
    // placing a stone, so the count is checked again before the board is used.
    doubleClickClient(form, {700, 500});
    QVERIFY(form.Image2->isHidden());
    QCOMPARE(form.game.POLOZENE, 0);
    clickClient(form, pointOne);
    QCOMPARE(form.game.POLOZENE, 1);
    QCOMPARE(boardPixel(form, {40, 40}), colours::Blue);
}

void TestHelp::pageClosesOnSettingsAndNewGame()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    form.MenuItem3->trigger();
    form.MenuItem4->trigger();
    QVERIFY(form.Image2->isHidden());
    QVERIFY(form.RadioGroup1->isVisible());
    QVERIFY(form.Button1->isVisible());
    form.MenuItem3->trigger();
    QVERIFY(form.Image2->isVisible());
    form.MenuItem1->trigger();
    QVERIFY(form.Image2->isHidden());
}

void TestHelp::missingHelpFiles_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("drawn"); // the pages that have text on them
    // The pages are drawn in the order Slovak, English, German and drawing ends at the first
    // failure. A missing Slovak file therefore leaves all three blank, a missing German one leaves
    // two drawn, and a missing board file stops the work before the first page.
    QTest::newRow("Slovak page") << "napovedask.txt" << "File not found" << "";
    QTest::newRow("German page") << "napovedade.txt" << "File not found" << "sk en";
    QTest::newRow("board file: no page is drawn") << "data.txt" << "File not found" << "";
}

void TestHelp::missingHelpFiles()
{
    QFETCH(QString, missing);
    QFETCH(QString, message);
    QFETCH(QString, drawn);
    DataDir data;
    data.remove(qPrintable(missing));
    RecordingBoxes boxes;
    TForm1 form(boxes);
    // Exactly one message is expected, even where several pages stay blank.
    QCOMPARE(boxes.errors, QStringList{message});
    QVERIFY(boxes.errorBeforeWindow);
    form.show();
    for (const Language& l : Languages) {
        ImageControl* page = pageOf(form, l.code);
        // hasCanvas() is asked first because a page that was never reached may have no canvas to
        // look at. The list of drawn pages is searched as plain text, which works while no code
        // occurs inside another.
        QCOMPARE(page->hasCanvas() && !isWhite(page->canvas()), drawn.contains(l.code));
        QVERIFY(page->isHidden());
    }

    // A page that could not be drawn shows blank, takes the board's clicks like any page and
    // closes on a double click.
    for (const Language& l : Languages) {
        switchLanguage(form, l.code);
        form.MenuItem3->trigger();
        ImageControl* page = pageOf(form, l.code);
        // Opening the page must give it a canvas even if none existed after construction.
        QVERIFY(page->isVisible());
        QVERIFY(page->hasCanvas());
        if (!drawn.contains(l.code))
            QVERIFY(isWhite(page->canvas()));
        const int turn = form.game.POLOZENE;
        clickClient(form, {160, 40});
        QCOMPARE(form.game.POLOZENE, turn);
        doubleClickClient(form, {160, 40});
        QVERIFY(page->isHidden());
    }
    // In the row without data.txt the test makes no demand on placing a stone.
    if (missing != "data.txt") {
        clickClient(form, {160, 40});
        QCOMPARE(form.game.POLOZENE, 1);
    }
}

void TestHelp::computerHelpShowsThePageOfTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    for (const Language& l : ComputerLanguages)
        QTest::newRow(l.code) << l.code;
}

void TestHelp::computerHelpShowsThePageOfTheLanguage()
{
    QFETCH(QString, code);
    ComputerWindow match;
    // Queues the computer's answer to the person's first stone. It must be in place before the
    // click at the end of the test.
    match.computer->add({2});
    match.start(Red);
    TForm1& form = match.form;
    switchLanguage(form, code);
    form.MenuItem4->trigger();
    form.Computer->Menu->help->trigger();
    QVERIFY(form.RadioGroup1->isHidden());
    QVERIFY(form.Button1->isHidden());
    for (const Language& l : Languages) {
        QCOMPARE(computerPageOf(form, l.code)->isVisible(), code == l.code);
        QVERIFY(pageOf(form, l.code)->isHidden());
    }
    ImageControl* page = computerPageOf(form, code);
    QCOMPARE(page->geometry(), form.Image2->geometry());
    QPoint at(400, 300);
    QCOMPARE(controlAt(form, at), page);
    QVERIFY(!inkRuns(page->canvas()).isEmpty());
    // It differs from the page of two players in the same language.
    form.MenuItem3->trigger();
    QVERIFY(page->isHidden());
    QVERIFY(pageOf(form, code)->canvas() != page->canvas());
    form.Computer->Menu->help->trigger();
    QVERIFY(pageOf(form, code)->isHidden());

    // A click on the page leaves the board alone; a double click closes the page, and the board
    // takes clicks again.
    const QPoint pointOne(120 + 40, 40);
    clickClient(form, pointOne);
    QCOMPARE(form.game.POLOZENE, 0);
    doubleClickClient(form, {700, 500});
    QVERIFY(page->isHidden());
    QCOMPARE(form.game.POLOZENE, 0);
    clickClient(form, pointOne);
    // The count is read before waiting, while only the person's stone lies on the board; once the
    // computer has answered it would be 2.
    QCOMPARE(form.game.POLOZENE, 1);
    WAIT_FOR_PERSON(match);
}

void TestHelp::computerHelpClosesLikeTheOtherPages_data()
{
    QTest::addColumn<QString>("action");
    for (const char* action :
         {"double click", "new game", "settings", "take back", "redo", "two-player help"})
        QTest::newRow(action) << action;
}

void TestHelp::computerHelpClosesLikeTheOtherPages()
{
    QFETCH(QString, action);
    ComputerWindow match;
    match.computer->add({2});
    match.start(Red);
    TForm1& form = match.form;
    clickPoint(form, 1);
    WAIT_FOR_PERSON(match);
    QCOMPARE(form.game.POLOZENE, 2);
    // Redo needs a turn that was taken back, so this row enters the help with 0 stones instead of
    // 2.
    if (action == "redo")
        form.Computer->Menu->takeBack->trigger();

    form.Computer->Menu->help->trigger();
    // No language is switched here, so the page expected is the one at index 0, Slovak, the
    // language the window starts in.
    ImageControl* page = form.Computer->ComputerHelp[0];
    QVERIFY(page->isVisible());
    if (action == "double click")
        doubleClickClient(form, {700, 500});
    else if (action == "new game")
        form.MenuItem1->trigger();
    else if (action == "settings")
        form.MenuItem4->trigger();
    else if (action == "take back")
        form.Computer->Menu->takeBack->trigger();
    else if (action == "redo")
        form.Computer->Menu->redo->trigger();
    else
        form.MenuItem3->trigger();
    for (ImageControl* computerPage : form.Computer->ComputerHelp)
        QVERIFY(computerPage->isHidden());
    QCOMPARE(form.Image2->isVisible(), action == "two-player help");
    QCOMPARE(form.RadioGroup1->isVisible(), action == "settings");
    // Only what starts the game again or takes the turns back changes the board.
    QCOMPARE(form.game.POLOZENE, action == "new game" || action == "take back" ? 0 : 2);
}

void TestHelp::wholeTextOnThePage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("computer");
    for (const Language& l : Languages) {
        QTest::newRow(qPrintable(QStringLiteral("%1, two players").arg(l.code))) << l.code << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, against the computer").arg(l.code)))
            << l.code << true;
    }
}

void TestHelp::wholeTextOnThePage()
{
    // Every line of a shipped page shows whole at the screen's scale (run at 200 % too): drawn
    // again with room to spare below and beside the page, no ink lands beyond it.
    QFETCH(QString, code);
    QFETCH(bool, computer);
    ComputerWindow match;
    match.start(Red);
    TForm1& form = match.form;
    // The scale is compared and used below, so the window must be on the screen before its device
    // pixel ratio is read.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    switchLanguage(form, code);
    (computer ? form.Computer->Menu->help : form.MenuItem3)->trigger();
    const HelpPageFile& file = (computer ? ComputerHelpPages : HelpPages)[columnOf(code)];
    ImageControl* page = computer ? computerPageOf(form, code) : pageOf(form, code);
    QVERIFY(page->isVisible());
    const QImage& shown = page->canvas();
    const qreal ratio = shown.devicePixelRatio();
    QCOMPARE(ratio, form.devicePixelRatioF());

    constexpr int MoreLines = 10;
    // The sheet is twice as wide as the page and ten lines taller: for a page of 800 x 560 and a
    // pitch of 16, that is 1600 x 720. Its height, not the page's, goes to readHelpPage, so that
    // lines past the bottom edge can be drawn and noticed.
    const QSize room(page->width() * 2, page->height() + MoreLines * file.pitch);
    const std::vector<std::string> lines = readHelpPage(file.path, room.height(), file.pitch);
    // An image is sized in device pixels, so at a ratio of 2 a room of 1600 x 720 needs 3200 x
    // 1440. The colours, resolution and ratio copied below must match the shown canvas, or the
    // same text would come out at another size and the comparison would fail.
    QImage sheet((QSizeF(room) * ratio).toSize(), QImage::Format_MonoLSB);
    sheet.setColorTable(shown.colorTable());
    sheet.setDotsPerMeterX(shown.dotsPerMeterX());
    sheet.setDotsPerMeterY(shown.dotsPerMeterY());
    sheet.setDevicePixelRatio(ratio);
    drawHelpPage(sheet, lines, file.pointSize, file.pitch);

    // The rectangle of an image is in device pixels too, so it can be used on the sheet without
    // scaling.
    const QRect onPage = shown.rect();
    // The part of the sheet under the page must equal what is shown; only then does ink found
    // outside it tell something about the real page. Both sides are converted so that pixels are
    // compared rather than storage formats.
    QCOMPARE(sheet.copy(onPage).convertToFormat(QImage::Format_RGB32),
             shown.convertToFormat(QImage::Format_RGB32));
    for (int y = 0; y < sheet.height(); ++y) {
        // Rows level with the page are scanned from its right edge on, rows below it from the left
        // edge, so together they cover the sheet outside the page.
        for (int x = y < onPage.height() ? onPage.width() : 0; x < sheet.width(); ++x) {
            if (sheet.pixel(x, y) == colours::Black)
                QFAIL(qPrintable(QStringLiteral("line %1 runs over the page at (%2, %3)")
                                     .arg(int(y / (file.pitch * ratio)) + 1)
                                     .arg(x)
                                     .arg(y)));
        }
    }
}

void TestHelp::missingComputerHelpFiles_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("drawn"); // the pages that have text on them
    // As with the other pages, drawing follows the language order and ends at the first file not
    // found.
    QTest::newRow("Slovak page") << "pocitacsk.txt"
                                 << "";
    QTest::newRow("German page") << "pocitacde.txt"
                                 << "sk en";
}

void TestHelp::missingComputerHelpFiles()
{
    QFETCH(QString, missing);
    QFETCH(QString, drawn);
    ComputerWindow match;
    // The form already exists here and has reported nothing. The computer's pages are read when
    // the match starts, so the file has to be removed before that.
    match.data.remove(qPrintable(missing));
    TForm1& form = match.form;
    QCOMPARE(match.boxes.errors, QStringList());
    match.computer->add({2});
    match.start(Red);
    QCOMPARE(match.boxes.errors, QStringList{"File not found"});
    // The failed page must not cut short the rest of the setup: the help item and the list of
    // moves are still there.
    QVERIFY(form.Computer->Menu->help);
    QVERIFY(form.Computer->Moves->isVisible());

    // A page that could not be drawn shows blank, takes the board's clicks like any page and
    // closes on a double click.
    for (const Language& l : ComputerLanguages) {
        switchLanguage(form, l.code);
        form.Computer->Menu->help->trigger();
        ImageControl* page = computerPageOf(form, l.code);
        QVERIFY(page->isVisible());
        QVERIFY(page->hasCanvas());
        QCOMPARE(!isWhite(page->canvas()), drawn.contains(l.code));
        clickClient(form, {160, 40});
        QCOMPARE(form.game.POLOZENE, 0);
        doubleClickClient(form, {160, 40});
        QVERIFY(page->isHidden());
    }
    // The game goes on.
    clickClient(form, {160, 40});
    QCOMPARE(form.game.POLOZENE, 1);
    WAIT_FOR_PERSON(match);
    // Opening the blank pages and playing on must not report the missing file again; the one
    // message from the start remains.
    QCOMPARE(match.boxes.errors.size(), 1);
}

void TestHelp::twoPlayerWindowHasNoComputerHelp()
{
    // Not even missing files bother the window of two people: it never reads them.
    DataDir data;
    for (const Language& l : ComputerLanguages)
        data.remove(l.file);
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    QCOMPARE(boxes.errors, QStringList());
    QVERIFY(!form.Computer);
    // The count covers the image controls in the central widget, the three two-player help pages
    // among them. A further control added to the form changes this number.
    QCOMPARE(form.centralWidget()->findChildren<ImageControl*>().size(), 5);
    for (const Language& l : Languages) {
        switchLanguage(form, l.code);
        // The menu texts are compared after each switch, since an item could otherwise go
        // unnoticed under its name in another language.
        const QString item = computerText(ComputerText::Help, l.code);
        for (const QAction* action : form.findChildren<QAction*>())
            QVERIFY2(action->text() != item, qPrintable(item));
    }
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
