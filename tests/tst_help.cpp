#include "boardpicture.h"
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

struct Language {
    const char* code;
    const char* file;
    int pointSize;
    int pitch;
};
const Language Languages[] = {{"sk", "napovedask.txt", 10, 16},
                              {"en", "napovedaen.txt", 10, 16},
                              {"de", "napovedade.txt", 11, 22}};

ImageControl* pageOf(TForm1& form, const QString& code)
{
    return code == "sk" ? form.Image2 : code == "en" ? form.Image4 : form.Image5;
}

void switchLanguage(TForm1& form, const QString& code)
{
    form.MenuItem4->trigger();
    (code == "sk" ? form.RadioButton1 : code == "en" ? form.RadioButton2 : form.RadioButton3)
        ->setChecked(true);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}

// The first row of each run of rows holding black pixels.
QList<int> inkRuns(const QImage& page)
{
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
};

void TestHelp::shippedPagesFit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("pitch");
    for (const Language& l : Languages)
        QTest::newRow(l.code) << l.file << l.pointSize << l.pitch;
}

void TestHelp::shippedPagesFit()
{
    // Every line of a shipped page must be whole on the 800 x 560 page: nothing cut off at the
    // right or the bottom.
    QFETCH(QString, file);
    QFETCH(int, pointSize);
    QFETCH(int, pitch);
    const QByteArray bytes = shippedFile(qPrintable(file));
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    QVERIFY(!utf8.hasError());
    QStringList lines = text.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();

    QImage page(800, 560, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    QPainter painter(&page);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    QVERIFY((lines.size() - 1) * pitch + metrics.height() <= 560);
    for (const QString& line : lines) {
        QVERIFY2(!line.contains('\r') && !line.contains('\t'), qPrintable(line));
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
    const Language& language = *std::find_if(std::begin(Languages), std::end(Languages),
                                             [&](const Language& l) { return code == l.code; });
    data.write(language.file, text);
    RecordingBoxes boxes;
    TForm1 form(boxes);
    QCOMPARE(boxes.errors, QStringList());
    const QImage page = pageOf(form, code)->canvas();
    const QList<int> runs = inkRuns(page);
    if (inkedLines.isEmpty()) {
        QVERIFY(isWhite(page));
        return;
    }
    // Every line is an "M" at the left edge, so its ink starts at the same depth in its cell.
    QList<int> expected;
    for (int n : inkedLines)
        expected << runs.first() + n * language.pitch;
    QCOMPARE(runs, expected);
    QVERIFY(runs.first() < language.pitch);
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
    const QPoint pointOne(120 + 40, 40);
    clickClient(form, pointOne);
    clickClient(form, {60, 50});
    QCOMPARE(form.game.POLOZENE, 0);
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Modry: Poloz kamen."));
    QVERIFY(form.Image2->isVisible());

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
    QCOMPARE(boxes.errors, QStringList{message});
    QVERIFY(boxes.errorBeforeWindow);
    form.show();
    for (const Language& l : Languages) {
        ImageControl* page = pageOf(form, l.code);
        QCOMPARE(page->hasCanvas() && !isWhite(page->canvas()), drawn.contains(l.code));
        QVERIFY(page->isHidden());
    }

    // A page that could not be drawn shows blank, takes the board's clicks like any page and
    // closes on a double click.
    for (const Language& l : Languages) {
        switchLanguage(form, l.code);
        form.MenuItem3->trigger();
        ImageControl* page = pageOf(form, l.code);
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
    if (missing != "data.txt") {
        clickClient(form, {160, 40});
        QCOMPARE(form.game.POLOZENE, 1);
    }
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
