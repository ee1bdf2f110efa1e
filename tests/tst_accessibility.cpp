// What a screen reader learns about the board, the two reserves and a shown help page, read
// through QAccessible as an assistive technology reads it.

#include "computerwindow.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace mlyn;
using namespace testing;

namespace {

// Ends the whole run through qFatal when an object has no interface, so callers chain calls on the
// result without a null check. Qt keeps ownership of the interface: callers must not delete it.
QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    if (!interface)
        qFatal("no accessible interface for %s", object->metaObject()->className());
    return interface;
}

// The reserves as a screen reader finds them: the accessible children of the background, left
// one first.
QList<QAccessibleInterface*> reserves(TForm1& form)
{
    QAccessibleInterface* background = accessible(form.Image3);
    QList<QAccessibleInterface*> found;
    for (int i = 0; i < background->childCount(); ++i)
        found << background->child(i);
    // Sorting by screen position makes the result independent of the order in which the children
    // were created: index 0 is the left reserve, blue's, and index 1 the right one, red's. The
    // tests compare by these indices.
    std::sort(found.begin(), found.end(),
              [](auto* a, auto* b) { return a->rect().x() < b->rect().x(); });
    return found;
}

} // namespace

// Each test builds its own form, so no game or language carries over from one to the next. A slot
// ending in _data supplies the rows for the slot it is named after, which runs once for each row.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void descriptionsFollowTheGame();
    void reservesChangeNeitherPixelsNorClicks();
    void computerHelpPages_data();
    void computerHelpPages();
};

// Qt Test runs this once before the other slots, and the setting holds for the whole process, so
// it covers every form made later.
void TestAccessibility::initTestCase()
{
    // Names are asked for while a reader is running, which also sends its change events.
    QAccessible::setActive(true);
}

// The texts are those of a fresh game: no stone on the board and nine in each hand. The board
// description is only the expected beginning, and one reserve description serves both sides
// because neither has placed yet.
void TestAccessibility::textsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("boardDescription");
    QTest::addColumn<QStringList>("reserveNames");
    QTest::addColumn<QString>("reserveDescription");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("helpFile");
    QTest::newRow("English") << "en"
                             << "Board"
                             << "Blue stones on the board: 0, red: 0."
                             << QStringList{"Blue stones in hand", "Red stones in hand"}
                             << "Left to place: 9"
                             << "Help"
                             << "napovedaen.txt";
    QTest::newRow("German") << "de"
                            << "Spielbrett"
                            << "Blaue Steine auf dem Brett: 0, rote: 0."
                            << QStringList{"Blaue Steine im Vorrat", "Rote Steine im Vorrat"}
                            << "Noch zu setzen: 9"
                            << "Hilfe"
                            << "napovedade.txt";
    QTest::newRow("Slovak after another language")
        << "sk"
        << "Hracia plocha"
        << "Modré kamene na ploche: 0, červené: 0."
        << QStringList{"Modré kamene v zásobe", "Červené kamene v zásobe"} << "Zostáva položiť: 9"
        << "Nápoveda"
        << "napovedask.txt";
}

void TestAccessibility::textsFollowTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, board);
    QFETCH(QString, boardDescription);
    QFETCH(QStringList, reserveNames);
    QFETCH(QString, reserveDescription);
    QFETCH(QString, help);
    QFETCH(QString, helpFile);

    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    // A reader keeps the interfaces it was given: one made before the switch must follow it.
    QVERIFY(!accessible(form.Image1)->text(QAccessible::Name).isEmpty());
    // Going through German first makes sure that the Slovak texts come from a switch and were not
    // simply there from the start.
    if (code == "sk")
        switchLanguage(form, "de");
    switchLanguage(form, code);

    QCOMPARE(accessible(form.Image1)->text(QAccessible::Name), board);
    QVERIFY2(accessible(form.Image1)->text(QAccessible::Description).startsWith(boardDescription),
             qPrintable(accessible(form.Image1)->text(QAccessible::Description)));
    const auto found = reserves(form);
    QCOMPARE(found.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(found[i]->text(QAccessible::Name), reserveNames[i]);
        QCOMPARE(found[i]->text(QAccessible::Description), reserveDescription);
    }

    // The window has to be really on screen here, because the last check asks for the page's
    // invisible state, which a page in an unshown window would also report.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.MenuItem3->trigger();
    QWidget* page = nullptr;
    // The test doesn't fix which widget holds which language: it takes the one that the menu entry
    // made visible. If none is, page stays null and the check below ends the test.
    for (QWidget* candidate : {form.Image2, form.Image4, form.Image5})
        if (candidate->isVisibleTo(&form))
            page = candidate;
    QVERIFY(page);
    QAccessibleInterface* shown = accessible(page);
    QCOMPARE(shown->text(QAccessible::Name), help);
    QFile file(data.file(qPrintable(helpFile)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Trimming both sides keeps a final line break in the file from counting as a difference.
    QCOMPARE(shown->text(QAccessible::Description).trimmed(),
             QString::fromUtf8(file.readAll()).trimmed());
    QVERIFY(!shown->state().invisible);
}

void TestAccessibility::descriptionsFollowTheGame()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    switchLanguage(form, "en");
    // Looks the reserves up anew at each call and cuts the board text at its first full stop, so
    // "Blue stones on the board: 2, red: 1." loses the stop and whatever follows it.
    auto describe = [&] {
        const auto found = reserves(form);
        return QStringList{
            accessible(form.Image1)->text(QAccessible::Description).section(u'.', 0, 0),
            found[0]->text(QAccessible::Description), found[1]->text(QAccessible::Description)};
    };

    // Blue places on 1, red on 2, blue on 3; the reserves lose a stone with each.
    for (int point : {1, 2, 3})
        clickPoint(form, point);
    QCOMPARE(describe(), QStringList({"Blue stones on the board: 2, red: 1", "Left to place: 7",
                                      "Left to place: 8"}));

    // The counts must also go back when the game is reset from the menu, not only change with
    // clicks on the board.
    form.MenuItem1->trigger();
    QCOMPARE(describe(), QStringList({"Blue stones on the board: 0, red: 0", "Left to place: 9",
                                      "Left to place: 9"}));
}

void TestAccessibility::reservesChangeNeitherPixelsNorClicks()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The grab renders the child widgets too, so anything a reserve painted would show in it. Both
    // images get the same format, so that only pixels can differ.
    const QImage shown =
        form.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage background = form.Image3->canvas().convertToFormat(QImage::Format_RGB32);
    // The strips cover x 0 to 119 and 680 to 799, either side of the 560 pixels in the middle,
    // which stones may change and which are not compared.
    for (const QRect& area : {QRect(0, 0, 120, 560), QRect(680, 0, 120, 560)})
        QCOMPARE(shown.copy(area), background.copy(area));

    const auto found = reserves(form);
    for (QAccessibleInterface* reserve : found) {
        // controlAt works in the central widget's coordinates, hence the mapping; rect() and
        // childAt below both use screen coordinates and need none.
        auto* area = static_cast<QWidget*>(reserve->object());
        QPoint at = area->mapTo(form.centralWidget(), area->rect().center());
        // The background must still be the control found at the centre of a reserve, as if the
        // reserve's widget were not there.
        QCOMPARE(controlAt(form, at), form.Image3);
        // A reader that points at a reserve finds it in the window.
        QCOMPARE(accessible(form.Image3)
                     ->childAt(reserve->rect().center().x(), reserve->rect().center().y()),
                 reserve);
    }
}

void TestAccessibility::computerHelpPages_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "en"
                             << "Help on playing the computer"
                             << "pocitacen.txt";
    QTest::newRow("German") << "de"
                            << "Hilfe zum Spiel gegen den Computer"
                            << "pocitacde.txt";
    QTest::newRow("Slovak") << "sk"
                            << "Nápoveda k hre s počítačom"
                            << "pocitacsk.txt";
}

// Nothing here shows the window, so the wait succeeds only if starting the match has done so. The
// language is switched with the match already running.
void TestAccessibility::computerHelpPages()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, file);
    ComputerWindow match;
    match.start(Red);
    TForm1& form = match.form;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    switchLanguage(form, code);

    form.Computer->Menu->help->trigger();
    QWidget* page = nullptr;
    // As with the game's own help, the visible page is found by looking, not by its place in the
    // list.
    for (QWidget* candidate : form.Computer->ComputerHelp)
        if (candidate->isVisibleTo(&form))
            page = candidate;
    QVERIFY(page);
    QAccessibleInterface* shown = accessible(page);
    QCOMPARE(shown->role(), QAccessible::Document);
    QCOMPARE(shown->text(QAccessible::Name), name);
    QFile text(match.data.file(qPrintable(file)));
    QVERIFY(text.open(QIODevice::ReadOnly));
    QCOMPARE(shown->text(QAccessible::Description).trimmed(),
             QString::fromUtf8(text.readAll()).trimmed());
    QVERIFY(!shown->state().invisible);
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
