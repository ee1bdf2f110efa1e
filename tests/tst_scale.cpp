// The window on a scaled screen: run with QT_SCALE_FACTOR set (2 unless told otherwise), on the
// offscreen platform with a second screen of twice the first one's scale.
#include "boardpicture.h"
#include "gamescripts.h"
#include "helppage.h"
#include "windowfixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>
#include <cmath>
#include <set>

using namespace mlyn;
using namespace testing;

namespace {

qreal ratioOf(ImageControl* surface) { return surface->canvas().devicePixelRatio(); }

// The device pixel of a surface in which a point given in logical coordinates lies.
QRgb pixelAt(ImageControl* surface, QPointF logical)
{
    const QImage& image = surface->canvas();
    const qreal s = image.devicePixelRatio();
    return image.pixel(qFloor(logical.x() * s), qFloor(logical.y() * s));
}

// The middle of a point's centre pixel, in logical coordinates: the centre of its disks.
QPointF middleOf(TForm1& form, int point)
{
    return QPointF(centreOf(form, point)) + QPointF(0.5, 0.5);
}

// The colour a disk of the given radius and its surroundings show just inside and just outside
// its circle, at device resolution: the pixels three quarters of a device pixel either side of
// it, which a picture blown up from 1:1 gets wrong somewhere along the circle.
void verifyEdge(ImageControl* surface, QPointF middle, int radius, QRgb inside, QRgb outside,
                const QList<double>& degrees)
{
    const qreal s = ratioOf(surface);
    const qreal edge = radius + 0.5; // the circle through the outer edges of the 1:1 disk
    for (double angle : degrees) {
        const QPointF direction(qCos(qDegreesToRadians(angle)), qSin(qDegreesToRadians(angle)));
        const QPointF in = middle + direction * (edge - 0.75 / s);
        const QPointF out = middle + direction * (edge + 0.75 / s);
        const QString where = QStringLiteral(" at %1 degrees").arg(angle);
        QVERIFY2(pixelAt(surface, in) == inside, qPrintable("inside" + where));
        QVERIFY2(pixelAt(surface, out) == outside, qPrintable("outside" + where));
    }
}

// Angles half a degree apart: fine enough that a circle blown up from 1:1 fails somewhere.
QList<double> around(bool awayFromTheLines = false)
{
    QList<double> angles;
    for (double a = 0; a < 360; a += 0.5) {
        // The lines leave a point along the axes.
        const double fromAxis = std::fmod(a, 90.0);
        if (!awayFromTheLines || (fromAxis >= 20 && fromAxis <= 70))
            angles << a;
    }
    return angles;
}

QString shownPicture(TForm1& form)
{
    QString picture;
    for (int i = 1; i <= PointCount; ++i) {
        const QRgb pixel = pixelAt(form.Image1, middleOf(form, i));
        picture += pixel == colours::Blue           ? 'b'
                   : pixel == colours::Red          ? 'r'
                   : pixel == colours::SelectedBlue ? 'B'
                   : pixel == colours::SelectedRed  ? 'R'
                   : pixel == colours::White        ? '.'
                                                    : '?';
    }
    return picture;
}

void play(TForm1& form, const char* clicks)
{
    for (const QString& token : QString::fromLatin1(clicks).split(' ', Qt::SkipEmptyParts)) {
        if (token == QLatin1String("new"))
            form.MenuItem1->trigger();
        else
            QTest::mouseClick(form.Image1, Qt::LeftButton, {}, clickPosition(form.game.A, token));
    }
}

} // namespace

class TestScale : public QObject {
    Q_OBJECT
private slots:
    void surfacesKeepTheScreensRatio();
    void stoneAndRingEdgesAtDeviceResolution();
    void onlyTheSixColoursOnScreen();
    void clicksLandWhereTheyDoAtOneToOne_data() { addScriptRows(true); }
    void clicksLandWhereTheyDoAtOneToOne();
    void helpTextOnTheDenserRaster();
    void anotherScreenRedrawsTheSamePicture();
};

void TestScale::surfacesKeepTheScreensRatio()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const qreal s = form.devicePixelRatioF();
    QVERIFY(s > 1);
    for (ImageControl* surface :
         {form.Image1, form.Image3, form.Image2, form.Image4, form.Image5}) {
        const QImage& image = surface->canvas();
        QCOMPARE(image.devicePixelRatio(), s);
        QCOMPARE(image.size(), (QSizeF(surface->size()) * s).toSize());
    }
}

void TestScale::stoneAndRingEdgesAtDeviceResolution()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    play(form, "1 2 3 4 5 6");
    for (int point = 1; point <= PointCount; ++point) {
        const QRgb stone = point > 6 ? colours::White : point % 2 ? colours::Blue : colours::Red;
        verifyEdge(form.Image1, middleOf(form, point), 20, stone, colours::Black,
                   around());
        verifyEdge(form.Image1, middleOf(form, point), 22, colours::Black, colours::White,
                   around(true));
    }
    // Three slots of each reserve are empty now.
    for (int slot = 1; slot <= 9; ++slot) {
        const bool full = slot > 3;
        verifyEdge(form.Image3, QPointF(60.5, 50 * slot + 0.5), 20,
                   full ? colours::Blue : colours::White, colours::White, around());
        verifyEdge(form.Image3, QPointF(740.5, 50 * slot + 0.5), 20,
                   full ? colours::Red : colours::White, colours::White, around());
    }
    // The lines are two pixels wide at 1:1, so as many times the ratio on the screen.
    const qreal s = ratioOf(form.Image1);
    const QImage& board = form.Image1->canvas();
    int rows = 0;
    for (int y = qFloor(30 * s); y < qCeil(50 * s); ++y)
        rows += board.pixel(qFloor(160 * s), y) == colours::Black;
    QVERIFY(qAbs(rows - 2 * s) < 1);
}

void TestScale::onlyTheSixColoursOnScreen()
{
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Every stone placed, and one selected.
    play(form, "1 2 3 4 7 5 8 9 10 11 12 13 14 15 19 21 20 24 1");
    const std::set<QRgb> six(colours::Palette.begin(), colours::Palette.end());
    // What the window shows above the status box, as painted to the screen.
    const QImage shown = form.centralWidget()->grab(QRect(0, 0, 800, 560)).toImage();
    QCOMPARE(shown.size(), (QSizeF(800, 560) * ratioOf(form.Image1)).toSize());
    std::set<QRgb> seen;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            seen.insert(shown.pixel(x, y) | 0xff000000);
    for (QRgb colour : seen)
        QVERIFY2(six.count(colour), qPrintable(QString::number(colour, 16)));
    for (QRgb colour : {colours::White, colours::Black, colours::Blue, colours::Red})
        QVERIFY(seen.count(colour));
}

void TestScale::clicksLandWhereTheyDoAtOneToOne()
{
    QFETCH(Script, script);
    DataDir data;
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    play(form, script.clicks);
    QCOMPARE(shownPicture(form), compact(script.picture));
    QCOMPARE(form.game.POLOZENE, script.endTurn);
    QCOMPARE(form.game.HRAC1, script.endBlueInPlay);
    QCOMPARE(form.game.HRAC2, script.endRedInPlay);
}

void TestScale::helpTextOnTheDenserRaster()
{
    DataDir data;
    data.write("napovedaen.txt", "Mill\nMM\n");
    RecordingBoxes boxes;
    TForm1 form(boxes);
    form.show();
    const QImage& page = form.Image4->canvas();
    const qreal s = page.devicePixelRatio();
    QCOMPARE(page.colorTable(), (QList<QRgb>{colours::White, colours::Black}));

    // The same page at 1:1, and that page blown up to the screen's size.
    QImage single(800, 560, QImage::Format_MonoLSB);
    single.setColorTable(page.colorTable());
    single.setDotsPerMeterX(page.dotsPerMeterX());
    single.setDotsPerMeterY(page.dotsPerMeterY());
    drawHelpPage(single, {"Mill", "MM"}, 10, 16);
    const QImage blownUp =
        single.scaled(page.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);

    const auto inkBox = [](const QImage& image, int top, int bottom) {
        QRect box;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colours::Black)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    // Each line's text stands where it does at 1:1, as many times larger as the ratio, with its
    // own glyphs of that size rather than the small ones blown up.
    for (int line : {0, 1}) {
        const QRect small = inkBox(single, line * 16, line * 16 + 16);
        const QRect large = inkBox(page, qFloor(line * 16 * s), qFloor((line + 1) * 16 * s));
        QVERIFY(!small.isEmpty());
        QVERIFY2(qAbs(large.height() - small.height() * s) <= s + 1,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(large.height())
                                .arg(small.height())));
        QVERIFY(qAbs(large.top() - small.top() * s) <= s + 1);
        QVERIFY(qAbs(large.left() - small.left() * s) <= s + 1);
    }
    QVERIFY(page.convertToFormat(QImage::Format_RGB32) !=
            blownUp.convertToFormat(QImage::Format_RGB32));
}

void TestScale::anotherScreenRedrawsTheSamePicture()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("needs the second screen of the offscreen configuration");
    QScreen* denser = screens[1];
    QVERIFY(denser->devicePixelRatio() > screens[0]->devicePixelRatio());

    DataDir data;
    RecordingBoxes boxes;
    // Moved, then played.
    TForm1 reference(boxes);
    reference.show();
    reference.setScreen(denser);
    reference.move(denser->geometry().topLeft() + QPoint(50, 50));
    QTRY_COMPARE(reference.devicePixelRatioF(), denser->devicePixelRatio());
    // Played, with its help pages drawn, then moved.
    TForm1 form(boxes);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const qreal before = ratioOf(form.Image1);
    const char* clicks = "1 2 3 4 5 6 new 1 10 2 11 3 10 4";
    play(reference, clicks);
    play(form, clicks);
    form.MenuItem3->trigger();
    QVERIFY(form.Image2->isVisible());
    const QString picture = shownPicture(form);

    form.setScreen(denser);
    form.move(denser->geometry().topLeft() + QPoint(50, 50));
    QTRY_COMPARE(form.devicePixelRatioF(), denser->devicePixelRatio());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(ratioOf(form.Image1), denser->devicePixelRatio());
    QVERIFY(ratioOf(form.Image1) > before);
    QCOMPARE(shownPicture(form), picture);
    for (auto [moved, original] :
         {std::pair{form.Image1, reference.Image1}, std::pair{form.Image3, reference.Image3},
          std::pair{form.Image2, reference.Image2}, std::pair{form.Image4, reference.Image4}})
        QVERIFY(moved->canvas() == original->canvas());
    // The shown help page was painted anew at the new resolution.
    const QImage shown = form.Image2->grab().toImage();
    QCOMPARE(shown.size(), form.Image2->canvas().size());
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             form.Image2->canvas().convertToFormat(QImage::Format_RGB32));
}

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    // Two screens side by side, the second at twice the scale of the first.
    QTemporaryDir dir;
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    if (platform == QLatin1String("offscreen") && dir.isValid()) {
        const auto screen = [](const char* name, int x, double dpr) {
            return QJsonObject{{"name", name},       {"x", x},           {"y", 0},
                               {"width", 4000},      {"height", 3000},   {"logicalDpi", 96},
                               {"logicalBaseDpi", 96}, {"dpr", dpr}};
        };
        const QJsonObject configuration{
            {"synchronousWindowSystemEvents", false},
            {"windowFrameMargins", true},
            {"screens", QJsonArray{screen("first", 0, 1.0), screen("second", 4000, 2.0)}}};
        QFile file(dir.filePath(QStringLiteral("screens.json")));
        if (file.open(QIODevice::WriteOnly) &&
            file.write(QJsonDocument(configuration).toJson()) > 0) {
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
        }
    }
    QApplication application(argc, argv);
    TestScale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scale.moc"
