/*
 * Plays through the real window with simulated clicks and reads the outcome back from the pixels,
 * the message field and the recorded end boxes. The drawn board becomes a string with one
 * character per point: a dot for empty, b or r for a stone, a capital for the selected one. The
 * expected string comes from a script or from the game's own state, so a drawing that falls behind
 * the game is noticed. Tests that need a finished game set a stone count directly and let the next
 * click announce the end.
 */
#include "boardpicture.h"
#include "gamescripts.h"
#include "recordingview.h"
#include "texts.h"
#include "windowfixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <random>

using namespace mlyn;
using namespace testing;

namespace {

// The inverse of the table in shownPicture, and the two must agree. A dot takes the default, as an
// empty point is white inside its ring.
QRgb colourOf(QChar shown)
{
    switch (shown.toLatin1()) {
    case 'b':
        return colours::Blue;
    case 'r':
        return colours::Red;
    case 'B':
        return colours::SelectedBlue;
    case 'R':
        return colours::SelectedRed;
    default:
        return colours::White;
    }
}

// The picture as the window shows it, in the characters of the scripts.
QString shownPicture(TForm1& form)
{
    QString picture;
    for (int i = 1; i <= PointCount; ++i) {
        const QRgb pixel = boardPixel(form, centreOf(form, i));
        // codes[c] belongs to colours[c], so both lists must keep the same order.
        const char* codes = ".brBR";
        const QRgb colours[] = {colours::White, colours::Blue, colours::Red, colours::SelectedBlue,
                                colours::SelectedRed};
        // Stays a question mark if the pixel has none of the five colours, so the comparison fails
        // and shows at which point.
        QChar shown = '?';
        for (int c = 0; c < 5; ++c)
            if (pixel == colours[c])
                shown = QLatin1Char(codes[c]);
        picture += shown;
    }
    return picture;
}

// Fails unless every stone and every ring is drawn whole, and the reserves show the stones not
// yet placed.
void verifyPicture(TForm1& form, const QString& picture)
{
    // This comes first because QCOMPARE returns on a mismatch: a string of the wrong length never
    // reaches picture[i - 1] below.
    QCOMPARE(shownPicture(form), picture);
    for (int i = 1; i <= PointCount; ++i) {
        const QPoint c = centreOf(form, i);
        const QRgb colour = colourOf(picture[i - 1]);
        // All four lie within 20 pixels of the centre, the slanting one at about 19.8. One pixel
        // beyond, at 21, the black ring has to begin.
        for (QPoint edge : {QPoint(20, 0), QPoint(-20, 0), QPoint(0, 20), QPoint(14, -14)})
            QCOMPARE(boardPixel(form, c + edge), colour);
        QCOMPARE(boardPixel(form, c + QPoint(21, 0)), colours::Black);
    }
    for (int player : {Blue, Red}) {
        const int placed = placedBy(player, form.game.POLOZENE);
        const int x = player == Blue ? 60 : 740;
        const QRgb stone = player == Blue ? colours::Blue : colours::Red;
        for (int slot = 1; slot <= 9; ++slot) {
            // The reserve empties from slot 1 on: with 3 stones placed, slots 1 to 3 are white and
            // 4 to 9 still show a stone.
            const QRgb expected = slot > placed ? stone : colours::White;
            QCOMPARE(backgroundPixel(form, {x, 50 * slot}), expected);
            QCOMPARE(backgroundPixel(form, {x - 20, 50 * slot}), expected);
        }
    }
}

QString pictureOfBoard(const Game& game)
{
    QString picture = owners(game);
    // Z2 counts from 1 and the string from 0: a blue stone selected on point 5 turns character 4
    // from b into B.
    if (game.OZNACENE)
        picture[game.Z2 - 1] = picture[game.Z2 - 1].toUpper();
    return picture;
}

} // namespace

class TestPlay : public QObject {
    Q_OBJECT
private slots:
    void scripts_data() { addScriptRows(true); }
    void scripts();
    void everyButtonClicks_data();
    void everyButtonClicks();
    void doubleClickIsTwoClicks();
    void endMessageInTheCurrentLanguage();
    void randomClicksKeepThePictureTrue();
};

void TestPlay::scripts()
{
    QFETCH(Script, script);
    DataDir data;
    // Declared before the form that is built on it, so it is destroyed after the form.
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    for (const QString& token : QString::fromLatin1(script.clicks).split(' ', Qt::SkipEmptyParts)) {
        if (token == QLatin1String("new")) {
            form.MenuItem1->trigger();
            continue;
        }
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, clickPosition(form.game.A, token));
    }
    verifyPicture(form, compact(script.picture));
    QCOMPARE(form.game.POLOZENE, script.endTurn);
    const QStringList said = list(script.said);
    // The field is compared with the last message only. A script that lists none leaves the field
    // unchecked.
    if (!said.isEmpty())
        QCOMPARE(form.Memo1->toPlainText(), messageText(messageNamed(said.last()), "sk"));
    QStringList ends;
    for (const QString& end : list(script.ends))
        ends << messageText(messageNamed(end), "sk");
    // The whole list is compared in order, so a box that the script does not expect fails too.
    QCOMPARE(boxes.messages, ends);
}

void TestPlay::everyButtonClicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestPlay::everyButtonClicks()
{
    QFETCH(Qt::MouseButton, button);
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    clickPoint(form, 5, button);
    verifyPicture(form, compact("... .b. ... ... ... ... ... ..."));
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Cerveny: Poloz kamen."));
}

void TestPlay::doubleClickIsTwoClicks()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // After a win by count every click announces it again, so the boxes count the clicks.
    form.game.HRAC2 = 2;
    doubleClick(form.Image1, {280, 280});
    // The list holds the same text twice, once for each click. HRAC2 at 2 makes blue the winner.
    QCOMPARE(boxes.messages, QStringList(2, QStringLiteral("Koniec hry. Vyhral MODRY.")));
}

void TestPlay::endMessageInTheCurrentLanguage()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    form.MenuItem4->trigger();
    form.RadioButton3->setChecked(true);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // The counterpart of HRAC2: at 2 it makes red the winner. The language is already changed
    // here, so the one click on the board below must announce the end in German.
    form.game.HRAC1 = 2;
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, {280, 280});
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("Spielende. ROT siegte."));
    QCOMPARE(boxes.messages, QStringList{"Spielende. ROT siegte."});
}

void TestPlay::randomClicksKeepThePictureTrue()
{
    // Through the real window: after every click each point and reserve slot shows what the board
    // array and the turn counter say.
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    // The fixed seed repeats the clicks from run to run, so the click number in a failure leads
    // back to the same position.
    std::mt19937 random(7);
    for (int click = 0; click < 3000; ++click) {
        if (random() % 200 == 0) {
            // Happens about 15 times in 3000 rounds. The round ends without a check, so a new game
            // is first compared after the next click.
            form.MenuItem1->trigger();
            continue;
        }
        // A reference, not a copy: pictureOfBoard below must see the state after the click.
        const Game& game = form.game;
        const auto& kam = game.A[game.Z2].KAM;
        // With a stone selected, about half the clicks aim at one of the four KAM entries of its
        // point. An entry of 0 names no point, so that click lands at random like the rest.
        const int target = game.OZNACENE && random() % 2 ? kam[random() % 4] : 0;
        const QPoint at = target ? centreOf(form, target)
                                 : QPoint(int(random() % 560), int(random() % 560));
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, at);
        verifyPicture(form, pictureOfBoard(game));
        // A failed QCOMPARE leaves only verifyPicture, not this loop. Without this test the clicks
        // would go on after the first wrong picture.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after click %1").arg(click)));
    }
}

// Showing widgets needs an application object, which QTEST_MAIN creates and QTEST_APPLESS_MAIN
// does not.
QTEST_MAIN(TestPlay)
#include "tst_play.moc"
