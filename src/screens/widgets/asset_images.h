#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Pictures that the screens would otherwise build with a shader effect every time they
// are drawn: the bundled pictures decoded at the size they are shown with their corners
// already rounded, and soft shadows as nine-patch images for a BorderImage. Each is a
// plain texture, so a screen that shows them needs no offscreen layer and no effect.
class AssetImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr auto kProviderId = "ovikasset";

    enum class Fit { Fit, Crop };

    // The singleton of an engine; it gives that engine the image provider the URLs below name.
    // (No default constructor: Qt would then make the singleton without this factory.)
    static AssetImages *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    explicit AssetImages(QObject *parent);

    // A bundled picture ("qrc:/qt/qml/Ovik/assets/<name>") with rounded corners, the radius
    // a fraction of its shorter side; `crop` fills the requested size instead of fitting
    // inside it. Any other URL is returned as it is.
    Q_INVOKABLE [[nodiscard]] static QUrl rounded(const QUrl &asset, qreal cornerRatio, bool crop = false);
    // A shadow of a rounded rectangle with corner radius `radius`, blurred `blur` pixels
    // outward, in `color`. Shown by a BorderImage `blur` pixels larger than the shape on each
    // side, with every border `shadowBorder(radius, blur)`.
    Q_INVOKABLE [[nodiscard]] static QUrl shadow(int radius, int blur, const QColor &color);
    Q_INVOKABLE [[nodiscard]] static int shadowBorder(int radius, int blur);
    // A line icon: SVG path data on a 24 by 24 grid stroked `strokeWidth` wide (in grid
    // units) with round ends and joins, filled as well when `filled`, in `color`; drawn at
    // the image's requested size. Empty data gives no URL (nothing to draw).
    Q_INVOKABLE [[nodiscard]] static QUrl lineIcon(const QString &pathData, qreal strokeWidth, bool filled,
                                                   const QColor &color);

    // What the provider draws for those URLs; a null image when the asset does not exist.
    [[nodiscard]] static QImage roundedImage(const QString &assetName, const QSize &requested, qreal cornerRatio, Fit fit);
    [[nodiscard]] static QImage shadowImage(int radius, int blur, const QColor &color);
    [[nodiscard]] static QImage lineIconImage(const QString &pathData, const QSize &requested, qreal strokeWidth,
                                              bool filled, const QColor &color);
};

// Serves image://ovikasset/rounded/<ratio>/<fit|crop>/<asset name>,
// image://ovikasset/shadow/<radius>/<blur>/<#aarrggbb> and
// image://ovikasset/icon/<stroke width>/<fill|line>/<#aarrggbb>/<path data>.
class AssetImageProvider : public QQuickImageProvider
{
public:
    AssetImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
