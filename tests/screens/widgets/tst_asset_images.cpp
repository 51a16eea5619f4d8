/*
 * Checks pictures at three levels: direct calls to AssetImages whose size and pixels are read
 * back, SvgPath::parse turned into a QPainterPath and measured, and small QML documents created in
 * a real QQmlEngine, where the status and size of the resulting items show whether the module
 * serves its own addresses. The table-driven tests get their rows from a partner function that
 * runs first. Several expected sizes rest on the bundled ovik.jpg being 720 x 540, so replacing
 * that picture means working them out again.
 */
#include "screens/widgets/asset_images.h"
#include "screens/widgets/svg_path.h"
#include "test_main.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The rounded bundled pictures and the shadow pictures that replace the home's and the
// splash's mask and blur effects, and the line icons drawn once as pictures.
class TestAssetImages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as tests in the order declared here. A slot ending in _data
    // is not a test itself: it is called just before its namesake, which then runs once for each
    // row. The column names given in it must match the QFETCH variable names, and the column types
    // must match too, or the fetch fails at run time.
    void onlyBundledPicturesAreRounded_data();
    void onlyBundledPicturesAreRounded();
    void roundedPictureSizes_data();
    void roundedPictureSizes();
    void roundedCornersAreTransparent();
    void namesOutsideTheAssetsGiveNothing_data();
    void namesOutsideTheAssetsGiveNothing();
    void shadowFadesOutFromTheShape();
    void engineServesTheUrlsItMakes();
    void svgPathData_data();
    void svgPathData();
    void lineIconStrokesItsPath();
    void appIconShowsAPictureOfItsSize();
    void avatarMasksOnlyAPicture();
};

void TestAssetImages::onlyBundledPicturesAreRounded_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    // The ratio 0.08 is written with four decimals, and the fit word appears although the call
    // passes no third argument, so both are part of the address format fixed here.
    QTest::newRow("a bundled picture") << u"qrc:/qt/qml/Ovik/assets/ovik.jpg"_s
                                       << u"image://ovikasset/rounded/0.0800/fit/ovik.jpg"_s;
    // QUrl splits "#1.png" off as a fragment, so this row passes only if the name is taken from
    // more than the path. In the result the # must be %23, or it would start a fragment again and
    // cut the name short.
    QTest::newRow("a name to encode") << u"qrc:/qt/qml/Ovik/assets/my logo#1.png"_s
                                      << u"image://ovikasset/rounded/0.0800/fit/my%20logo%231.png"_s;
    // From here on the rows expect the address back unchanged: only a picture lying directly in
    // the assets folder is redirected to the provider.
    QTest::newRow("a picture from the network") << u"https://example.org/ovik.jpg"_s << u"https://example.org/ovik.jpg"_s;
    QTest::newRow("a file of the module outside the assets") << u"qrc:/qt/qml/Ovik/Main.qml"_s << u"qrc:/qt/qml/Ovik/Main.qml"_s;
    QTest::newRow("a sub-folder of the assets") << u"qrc:/qt/qml/Ovik/assets/sub/x.png"_s << u"qrc:/qt/qml/Ovik/assets/sub/x.png"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestAssetImages::onlyBundledPicturesAreRounded()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    // FullyEncoded is needed because the default string form shows %20 as a plain space, which
    // would not match the expected text.
    QCOMPARE(AssetImages::rounded(QUrl(url), 0.08).toString(QUrl::FullyEncoded), expected);
}

void TestAssetImages::roundedPictureSizes_data()
{
    // The bundled picture is 720 x 540.
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<bool>("crop");
    QTest::addColumn<QSize>("expected");
    // The tighter side decides: 448 / 720 is 0.622 and 320 / 540 is 0.593, so the height fills the
    // box and the width becomes 720 * 0.593 = 426.7, rounded to 427.
    QTest::newRow("fitted inside the splash's box") << QSize(448, 320) << false << QSize(427, 320);
    QTest::newRow("never larger than the file") << QSize(2000, 2000) << false << QSize(720, 540);
    QTest::newRow("no size asked: the file's own") << QSize() << false << QSize(720, 540);
    // A zero side means no limit on that side: 150 / 540 of 720 gives a width of 200.
    QTest::newRow("one side asked") << QSize(0, 150) << false << QSize(200, 150);
    // Cropping gives exactly the box asked for, whatever the picture's proportions, where fitting
    // would have given 96 x 72.
    QTest::newRow("cropped to a tile's square box") << QSize(96, 96) << true << QSize(96, 96);
    QTest::newRow("cropped to a wide box") << QSize(200, 50) << true << QSize(200, 50);
}

void TestAssetImages::roundedPictureSizes()
{
    QFETCH(QSize, requested);
    QFETCH(bool, crop);
    QFETCH(QSize, expected);
    const QImage image = AssetImages::roundedImage(u"ovik.jpg"_s, requested, 0.08, crop ? AssetImages::Fit::Crop : AssetImages::Fit::Fit);
    QCOMPARE(image.size(), expected);
}

void TestAssetImages::roundedCornersAreTransparent()
{
    // A square crop lets one index, last = 95, serve for both the right column and the bottom row.
    const QImage image = AssetImages::roundedImage(u"ovik.jpg"_s, QSize(96, 96), 0.28, AssetImages::Fit::Crop);
    QVERIFY(!image.isNull());
    const int last = image.width() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    // The middle of each side and the centre are the picture itself.
    for (const QPoint inside : {QPoint(last / 2, 0), QPoint(0, last / 2), QPoint(last / 2, last / 2)})
        QCOMPARE(qAlpha(image.pixel(inside)), 255);
    // A ratio of 0 keeps square corners.
    QCOMPARE(qAlpha(AssetImages::roundedImage(u"ovik.jpg"_s, QSize(96, 96), 0, AssetImages::Fit::Crop).pixel(0, 0)), 255);
}

void TestAssetImages::namesOutsideTheAssetsGiveNothing_data()
{
    // Each of these names must give a null image rather than an empty or clear one, since callers
    // can tell failure only by isNull().
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << u"nothing-here.png"_s;
    QTest::newRow("parent folder") << u"../Main.qml"_s;
    QTest::newRow("hidden") << u".ovik.jpg"_s;
    QTest::newRow("empty") << QString();
}

void TestAssetImages::namesOutsideTheAssetsGiveNothing()
{
    QFETCH(QString, name);
    QVERIFY(AssetImages::roundedImage(name, QSize(64, 64), 0.1, AssetImages::Fit::Fit).isNull());
}

void TestAssetImages::shadowFadesOutFromTheShape()
{
    // The first byte is the alpha, 0x1A = 26, so the fade checked below runs from 0 up to about
    // 26.
    const QColor color = QColor::fromRgba(0x1A1C2A55);
    const int border = AssetImages::shadowBorder(20, 12);
    QCOMPARE(border, 44);
    const QImage shadow = AssetImages::shadowImage(20, 12, color);
    // Two borders of 44 with two pixels between them make 90. Those two pixels, columns 44 and 45,
    // are the part that can be stretched to the size of the shape.
    QCOMPARE(shadow.size(), QSize(2 * border + 2, 2 * border + 2));

    const int middle = shadow.width() / 2;
    // Nothing at the picture's edge, the colour's own alpha in the stretched middle.
    QCOMPARE(qAlpha(shadow.pixel(0, middle)), 0);
    QCOMPARE(qAlpha(shadow.pixel(middle, 0)), 0);
    QVERIFY(qAbs(qAlpha(shadow.pixel(middle, middle)) - color.alpha()) <= 1);
    // Darker inward along a side, and the same on all four sides.
    QVERIFY(qAlpha(shadow.pixel(6, middle)) < qAlpha(shadow.pixel(12, middle)));
    QVERIFY(qAlpha(shadow.pixel(12, middle)) < qAlpha(shadow.pixel(18, middle)));
    // With a width of 90, column x is compared with its mirror 89 - x on the right and with the
    // same depth from the top, for x from 0 to 43.
    for (int x = 0; x < border; ++x) {
        const int a = qAlpha(shadow.pixel(x, middle));
        QCOMPARE(qAlpha(shadow.pixel(shadow.width() - 1 - x, middle)), a);
        QCOMPARE(qAlpha(shadow.pixel(middle, x)), a);
    }
    // A rounded corner throws less shadow than a side at the same depth.
    QVERIFY(qAlpha(shadow.pixel(14, 14)) < qAlpha(shadow.pixel(14, middle)));
}

void TestAssetImages::engineServesTheUrlsItMakes()
{
    // An engine set up by nothing but the module: the singleton brings its own provider.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The last three addresses are written by hand to reach the provider with input that the
    // singleton did not make: a word where a number belongs, an encoded slash leading out of the
    // folder, and "nan" as the ratio.
    component.setData(R"(
import QtQuick
import Ovik
Item {
    property Image logo: Image { source: AssetImages.rounded("qrc:/qt/qml/Ovik/assets/ovik.jpg", 0.08); sourceSize: Qt.size(128, 128) }
    property Image shadow: Image { source: AssetImages.shadow(20, 12, "#1A1C2A55") }
    property Image malformed: Image { source: "image://ovikasset/shadow/many/12/%23ff000000" }
    property Image unknown: Image { source: "image://ovikasset/rounded/0.1/fit/..%2FMain.qml" }
    property Image notANumber: Image { source: "image://ovikasset/rounded/nan/crop/ovik.jpg"; sourceSize: Qt.size(1, 4000) }
}
)", QUrl(u"qrc:/asset_images_test.qml"_s));
    // The caller owns the created object. It is declared after the engine and so destroyed before
    // it. The statuses are read straight after this call, without running the event loop, so these
    // pictures have to load synchronously.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    const auto image = [&](const char *name) { return root->property(name).value<QQuickItem *>(); };
    QCOMPARE(image("logo")->property("status").toInt(), 1);  // Image.Ready
    QCOMPARE(image("logo")->property("implicitWidth").toReal(), 128.0);
    // 720 x 540 fitted into 128 x 128 is scaled by 128 / 720, which makes the height 96.
    QCOMPARE(image("logo")->property("implicitHeight").toReal(), 96.0);
    QCOMPARE(image("shadow")->property("status").toInt(), 1);
    // 90 is 2 * 44 + 2, the same size the direct call gives for these shadow arguments.
    QCOMPARE(image("shadow")->property("implicitWidth").toReal(), 90.0);
    QCOMPARE(image("malformed")->property("status").toInt(), 3); // Image.Error
    QCOMPARE(image("unknown")->property("status").toInt(), 3);
    // Square corners for a ratio that is no number, and a sliver for a sliver of a box.
    QCOMPARE(image("notANumber")->property("status").toInt(), 1);
    QCOMPARE(image("notANumber")->property("implicitWidth").toReal(), 1.0);
}

void TestAssetImages::svgPathData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<int>("subpaths");
    // The end column is the current point after the last whole command, and subpaths counts the
    // move elements in the finished path.
    QTest::newRow("a line") << u"M4 6.5h16"_s << QRectF(4, 6.5, 16, 0) << QPointF(20, 6.5) << 1;
    // Pairs after the first one of an "m" are relative lines: from 1,1 to 3,1 and then 3,3, before
    // z returns to 1,1.
    QTest::newRow("relative with repeats, closed") << u"m1 1 2 0 0 2z"_s << QRectF(1, 1, 2, 2) << QPointF(1, 1) << 1;
    // A second dot or a minus sign starts a new number, so this reads 1.5, 0.5 and then -0.5, 0.5,
    // ending at 1,1.
    QTest::newRow("numbers with no separator") << u"M1.5.5l-.5.5"_s << QRectF(1, 0.5, 0.5, 0.5) << QPointF(1, 1) << 1;
    QTest::newRow("an exponent") << u"M1e1,0L10 -2E0"_s << QRectF(10, -2, 0, 2) << QPointF(10, -2) << 1;
    // After z the current point is 2,2 again, so the line goes to 2,0. QPainterPath opens a new
    // subpath for it, hence two moves from a single M.
    QTest::newRow("lines after a close start at its start") << u"M2 2h4v4zl0-2"_s << QRectF(2, 0, 4, 6) << QPointF(2, 0) << 2;
    QTest::newRow("a circle of two arcs") << u"M12 4a8 8 0 1 0 0 16 8 8 0 1 0 0-16z"_s << QRectF(4, 4, 16, 16)
                                          << QPointF(12, 4) << 1;
    // Each arc flag is a single digit, so "105" is the flags 1 and 0 followed by the number 5. The
    // long way round from 0,0 to 5,5 is a circle about 0,5, which reaches x = -5 and y = 10.
    QTest::newRow("arc flags run together") << u"M0 0a5 5 0 105 5"_s << QRectF(-5, 0, 10, 10) << QPointF(5, 5) << 1;
    // A radius of 1 cannot span 10 units, so both radii grow to 5, half the distance, and the arc
    // rises to y = -5.
    QTest::newRow("radii too small to reach") << u"M0 0A1 1 0 0 1 10 0"_s << QRectF(0, -5, 10, 5) << QPointF(10, 0) << 1;
    // The first curve's last control point 4,2 is mirrored about its end 4,0 to 4,-2. Control
    // points 2 away from the axis pull the curve 0.75 * 2 = 1.5 away, so the bounds run from -1.5
    // to 1.5.
    QTest::newRow("a smooth curve mirrors the last") << u"M0 0c0 2 4 2 4 0s4-2 4 0"_s << QRectF(0, -1.5, 8, 3)
                                                     << QPointF(8, 0) << 1;
    QTest::newRow("a smooth quadratic after none is a line") << u"M0 0t4 4"_s << QRectF(0, 0, 4, 4) << QPointF(4, 4) << 1;
    QTest::newRow("two moves") << u"M12 5v0.2M12 12v0.2"_s << QRectF(12, 5, 0, 7.2) << QPointF(12, 12.2) << 2;
    // L3 has no y, so the whole command is dropped and the path keeps its end at 2,2.
    QTest::newRow("broken off: the whole commands before") << u"M1 1L2 2L3"_s << QRectF(1, 1, 1, 1) << QPointF(2, 2) << 1;
    QTest::newRow("an unknown command ends it") << u"M1 1L2 2X3 3L4 4"_s << QRectF(1, 1, 1, 1) << QPointF(2, 2) << 1;
    QTest::newRow("numbers after a close") << u"M1 1L2 2z 5 5"_s << QRectF(1, 1, 1, 1) << QPointF(1, 1) << 1;
    QTest::newRow("no move first") << u"L1 1"_s << QRectF() << QPointF() << 0;
    QTest::newRow("no number") << u"M-. 1"_s << QRectF() << QPointF() << 0;
    QTest::newRow("words") << u"hello"_s << QRectF() << QPointF() << 0;
    QTest::newRow("empty") << QString() << QRectF() << QPointF() << 0;
}

void TestAssetImages::svgPathData()
{
    QFETCH(QString, data);
    QFETCH(QRectF, bounds);
    QFETCH(QPointF, end);
    QFETCH(int, subpaths);
    const QPainterPath path = SvgPath::parse(data);
    int moves = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        moves += path.elementAt(i).isMoveTo() ? 1 : 0;
    QCOMPARE(moves, subpaths);
    // Rows without a subpath expect an empty path, so their bounds and end are only placeholders
    // and are not compared.
    if (subpaths == 0)
        return;
    const QRectF drawn = path.boundingRect();
    // QPainterPath stores arcs as cubic curves, which only approximate a circle, so exact
    // comparison would be too strict.
    const auto near = [](qreal a, qreal b) { return qAbs(a - b) < 0.01; };
    QVERIFY2(near(drawn.left(), bounds.left()) && near(drawn.top(), bounds.top()) && near(drawn.width(), bounds.width())
                 && near(drawn.height(), bounds.height()),
             qPrintable(u"bounds %1,%2 %3x%4"_s.arg(drawn.left()).arg(drawn.top()).arg(drawn.width()).arg(drawn.height())));
    QVERIFY(near(path.currentPosition().x(), end.x()) && near(path.currentPosition().y(), end.y()));
}

void TestAssetImages::lineIconStrokesItsPath()
{
    const QColor red(0xE5, 0x39, 0x35);
    // A line across the middle, drawn on the 24 grid and shown at twice that.
    const QImage line = AssetImages::lineIconImage(u"M4 12h16"_s, QSize(48, 48), 2, false, red);
    // Scaled by 2, the line lies at y = 24 and its stroke covers rows 22 to 25. It starts at x =
    // 8, and the round end brings it back to x = 6, so column 7 is painted and column 4 is clear.
    QCOMPARE(line.size(), QSize(48, 48));
    QCOMPARE(QColor(line.pixel(24, 24)), red);
    QCOMPARE(QColor(line.pixel(24, 22)), red); // the stroke is 2 units, so 4 pixels, wide
    QCOMPARE(qAlpha(line.pixel(24, 18)), 0);
    QCOMPARE(qAlpha(line.pixel(4, 24)), 0); // round ends reach 1 unit past the ends
    QVERIFY(qAlpha(line.pixel(7, 24)) > 0);
    // Only an outline unless filled.
    const QString box = u"M4 4h16v16H4z"_s;
    QCOMPARE(qAlpha(AssetImages::lineIconImage(box, QSize(24, 24), 2, false, red).pixel(12, 12)), 0);
    QCOMPARE(QColor(AssetImages::lineIconImage(box, QSize(24, 24), 2, true, red).pixel(12, 12)), red);
    // No size asked: the grid's; nothing to draw: a clear picture.
    QCOMPARE(AssetImages::lineIconImage(box, QSize(), 2, false, red).size(), QSize(24, 24));
    // Data that cannot be parsed still gives a picture of the size asked for, while empty data
    // gives no address at all, so nothing is requested.
    const QImage none = AssetImages::lineIconImage(u"nothing"_s, QSize(24, 24), 2, false, red);
    QCOMPARE(qAlpha(none.pixel(12, 12)), 0);
    QVERIFY(AssetImages::lineIcon(QString(), 2, false, red).isEmpty());
}

void TestAssetImages::appIconShowsAPictureOfItsSize()
{
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Ovik
Item {
    property Item plain: AppIcon { name: "check"; color: "#00ff00" }
    property Item sized: AppIcon { name: "close"; width: 18; height: 18; color: "#1565C0"; strokeWidth: 3 }
    property Item unknown: AppIcon { name: "noSuchIcon" }
}
)", QUrl(u"qrc:/app_icon_test.qml"_s));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    // Relies on the picture being the first child item of AppIcon; putting another item before it
    // breaks these checks.
    const auto pictureOf = [&](const char *name) {
        auto *icon = root->property(name).value<QQuickItem *>();
        return icon && !icon->childItems().isEmpty() ? icon->childItems().constFirst() : nullptr;
    };
    QQuickItem *plain = pictureOf("plain");
    QVERIFY(plain);
    QCOMPARE(plain->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(plain->size(), QSizeF(24, 24));
    // sourceSize has to follow the item's size, so that the icon is drawn at the size shown and
    // not scaled afterwards; the second icon checks the same at 18.
    QCOMPARE(plain->property("sourceSize").toSize(), QSize(24, 24));
    QQuickItem *sized = pictureOf("sized");
    QCOMPARE(sized->property("status").toInt(), 1);
    QCOMPARE(sized->property("sourceSize").toSize(), QSize(18, 18));
    // The 3 is the strokeWidth set above, and "line" stands for an icon that is not filled.
    QVERIFY(sized->property("source").toUrl().toString().contains(u"/icon/3/line/"_s));
    // A name the table lacks draws nothing.
    QCOMPARE(pictureOf("unknown")->property("status").toInt(), 0); // Image.Null
}

void TestAssetImages::avatarMasksOnlyAPicture()
{
    // The circular mask (and the effects module behind it) comes only with a picture.
    QTemporaryDir dir;
    // The directory is declared before the engine and the items, so it is removed only after they
    // are gone.
    QImage square(64, 64, QImage::Format_RGB32);
    square.fill(Qt::red);
    const QString file = dir.filePath(u"face.png"_s);
    QVERIFY(square.save(file));

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Ovik
Item {
    property Item initials: AvatarCircle { size: 40 }
    property Item photo: AvatarCircle { size: 40 }
}
)", QUrl(u"qrc:/avatar_test.qml"_s));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *initials = root->property("initials").value<QQuickItem *>();
    auto *photo = root->property("photo").value<QQuickItem *>();
    photo->setProperty("source", QUrl::fromLocalFile(file));
    // The picture may arrive later, so this runs the event loop until it is shown or the wait
    // times out.
    QTRY_VERIFY(photo->property("showsPicture").toBool());

    // Finds the Loader by class name, because its C++ type is private to Qt. A Loader that has
    // loaded nothing has a null item, so the result is null both then and when there is no Loader.
    const auto maskOf = [](QQuickItem *avatar) -> QObject * {
        for (QQuickItem *child : avatar->childItems())
            if (child->inherits("QQuickLoader"))
                return child->property("item").value<QObject *>();
        return nullptr;
    };
    QVERIFY(!maskOf(initials));
    QObject *mask = maskOf(photo);
    QVERIFY(mask);
    // The mask must draw from the item that holds this avatar's own picture.
    QCOMPARE(mask->property("picture").value<QQuickItem *>()->property("source").toUrl(), QUrl::fromLocalFile(file));
}

// Q_OBJECT is used in a source file here, so the generated .moc has to be included below, after
// the class, for its meta-object code to be compiled.
OVIK_TEST_MAIN(TestAssetImages)
#include "tst_asset_images.moc"
