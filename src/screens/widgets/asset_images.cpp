/*
 * Turns rounded pictures, soft shadows and line icons into image URLs, and draws them when such a
 * URL is requested. rounded, shadow and lineIcon write the parameters into the URL; requestImage
 * splits it, decodes the parts and calls the matching drawing function. The order and number of
 * parts must therefore agree on both sides. create registers the provider with the engine, which
 * the URLs need in order to load. Sizes, ratios and strokes are bounded again when drawing, since
 * a URL can be written by hand.
 */
#include "screens/widgets/asset_images.h"

#include "endpoints/url_builder.h"
#include "screens/widgets/svg_path.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kAssetUrlPrefix = QStringLiteral("qrc:/qt/qml/Ovik/assets/");
// The same folder in the form QImageReader opens: assetName strips the URL prefix and roundedImage
// puts this one in front, so the two change together.
const QString kAssetFolder = QStringLiteral(":/qt/qml/Ovik/assets/");

// Nothing the screens ask for comes near these; they keep a malformed URL from asking
// for a huge image.
constexpr int kLargestSide = 4096;
// Bounds radius and blur separately: at most the border is 256 + 2 * 256 = 768 and the shadow
// image 1538 pixels a side.
constexpr int kLargestShadow = 256;
// The grid an icon's path data is drawn on, and the widest stroke it takes.
constexpr qreal kIconGrid = 24;
constexpr qreal kWidestIconStroke = 24;

// A corner radius as a fraction of the shorter side: at most half, square for no number.
qreal clampedCornerRatio(qreal ratio)
{
    // Infinity and NaN both give 0; 0.7 becomes 0.5 and -1 becomes 0.
    return std::isfinite(ratio) ? std::clamp(ratio, 0.0, 0.5) : 0.0;
}

// A name that stays inside the assets folder: one segment, not hidden.
bool isAssetName(const QString &name)
{
    // Refusing both kinds of slash keeps the name to one segment, and refusing a leading dot also
    // rules out "..".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.startsWith(QLatin1Char('.'));
}

// A bundled picture's name when the URL names one directly inside the assets folder.
QString assetName(const QUrl &url)
{
    const QString text = url.toString();
    if (!text.startsWith(kAssetUrlPrefix))
        return {};
    const QString name = text.mid(kAssetUrlPrefix.size());
    return isAssetName(name) ? name : QString();
}

QSize boundedSize(const QSize &size)
{
    // An unset QSize is -1 by -1 and becomes 0 by 0, which the drawing functions read as "no size
    // asked"; 5000 becomes 4096.
    return QSize(std::clamp(size.width(), 0, kLargestSide), std::clamp(size.height(), 0, kLargestSide));
}

// A separable Gaussian over one alpha plane, in place.
void blurAlpha(std::vector<float> &alpha, int width, int height, double sigma)
{
    // Weights beyond three sigma are negligible. A sigma of 3.3 gives a reach of 10 and so 21
    // weights.
    const int reach = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> kernel(2 * reach + 1);
    float sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += kernel[i + reach] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
    // The weights now add up to 1, so a spot whose whole neighbourhood is solid keeps its alpha.
    for (float &k : kernel)
        k /= sum;

    // Rows are blurred into a second plane; writing them back at once would feed blurred pixels
    // into their neighbours' sums.
    std::vector<float> pass(alpha.size());
    const auto at = [&](const std::vector<float> &plane, int x, int y) {
        // Outside the plane counts as transparent, so the shape fades towards the edges.
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0F : plane[std::size_t(y) * width + x];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float value = 0;
            for (int i = -reach; i <= reach; ++i)
                value += kernel[i + reach] * at(alpha, x + i, y);
            pass[std::size_t(y) * width + x] = value;
        }
    // The columns are blurred from the row result, which equals a full two-dimensional Gaussian at
    // less cost: with a reach of 10, 42 products a pixel instead of 441.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float value = 0;
            for (int i = -reach; i <= reach; ++i)
                value += kernel[i + reach] * at(pass, x, y + i);
            alpha[std::size_t(y) * width + x] = value;
        }
}

} // namespace

AssetImages *AssetImages::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    // Registered once per engine; the engine takes ownership of the provider.
    if (qmlEngine && !qmlEngine->imageProvider(QString::fromLatin1(kProviderId)))
        qmlEngine->addImageProvider(QString::fromLatin1(kProviderId), new AssetImageProvider);
    return new AssetImages(nullptr);
}

AssetImages::AssetImages(QObject *parent)
    : QObject(parent)
{
}

QUrl AssetImages::rounded(const QUrl &asset, qreal cornerRatio, bool crop)
{
    const QString name = assetName(asset);
    // A URL that is not a picture directly in the assets folder is handed back as it came, and so
    // shows without rounding or cropping.
    if (name.isEmpty())
        return asset;
    // The four parts are the kind, the ratio, the fit and the name. The fixed format avoids an
    // exponent: 0.25 is written 0.2500.
    return QUrl(QStringLiteral("image://%1/rounded/%2/%3/%4")
                    .arg(QString::fromLatin1(kProviderId), QString::number(clampedCornerRatio(cornerRatio), 'f', 4),
                         crop ? QStringLiteral("crop") : QStringLiteral("fit"), UrlBuilder::encodeSegment(name)));
}

QUrl AssetImages::shadow(int radius, int blur, const QColor &color)
{
    // The colour is put in last: its name starts with "#", which must be encoded to stay in the
    // path, and a later arg could take the resulting %23 for a place marker.
    return QUrl(QStringLiteral("image://%1/shadow/%2/%3/%4")
                    .arg(QString::fromLatin1(kProviderId))
                    .arg(radius)
                    .arg(blur)
                    .arg(UrlBuilder::encodeSegment(color.name(QColor::HexArgb))));
}

// A radius of 16 and a blur of 10 give 16 + 20 = 36. shadowImage builds on the same number, so the
// border widths a BorderImage uses match the picture.
int AssetImages::shadowBorder(int radius, int blur)
{
    // The padding the blur spreads into, the corner, and the blur's reach back inside.
    return std::clamp(radius, 0, kLargestShadow) + 2 * std::clamp(blur, 0, kLargestShadow);
}

QUrl AssetImages::lineIcon(const QString &pathData, qreal strokeWidth, bool filled, const QColor &color)
{
    if (pathData.trimmed().isEmpty() || !color.isValid())
        return {};
    // The texts go into one arg call, which fills the markers in a single pass; chained calls
    // could mistake an escape such as %20 in the encoded path for a marker.
    return QUrl(QStringLiteral("image://%1/icon/%2/%3/%4/%5")
                    .arg(QString::fromLatin1(kProviderId),
                         QString::number(std::isfinite(strokeWidth) ? std::clamp(strokeWidth, 0.0, kWidestIconStroke) : 0.0),
                         filled ? QStringLiteral("fill") : QStringLiteral("line"),
                         UrlBuilder::encodeSegment(color.name(QColor::HexArgb)), UrlBuilder::encodeSegment(pathData)));
}

QImage AssetImages::lineIconImage(const QString &pathData, const QSize &requested, qreal strokeWidth, bool filled,
                                  const QColor &color)
{
    const QSize bounded = boundedSize(requested);
    // A side that was not asked for gets the grid's own 24 pixels.
    const QSize size(bounded.width() > 0 ? bounded.width() : int(kIconGrid),
                     bounded.height() > 0 ? bounded.height() : int(kIconGrid));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPainterPath path = SvgPath::parse(pathData);
    // With nothing to draw the result is still a transparent image of the asked size, not a null
    // one.
    if (path.isEmpty() || !color.isValid())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on lengths are in grid units, the stroke included: at 48 by 48 a stroke of 2 is 4
    // pixels wide. Unequal sides stretch the icon.
    painter.scale(size.width() / kIconGrid, size.height() / kIconGrid);
    QPen pen(color, std::isfinite(strokeWidth) ? std::clamp(strokeWidth, 0.0, kWidestIconStroke) : 0.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Qt draws a pen of width 0 as a one-pixel line, so no stroke has to mean no call.
    if (pen.widthF() > 0)
        painter.strokePath(path, pen);
    if (filled)
        painter.fillPath(path, color);
    painter.end();
    return image;
}

QImage AssetImages::roundedImage(const QString &name, const QSize &requested, qreal cornerRatio, Fit fit)
{
    // Checked again because the name may come straight from a request, decoded after the split,
    // where an encoded slash turns up as a real one.
    if (!isAssetName(name))
        return {};
    QImageReader reader(kAssetFolder + name);
    // Read before decoding, so the scale can be chosen first; a missing or unreadable file ends
    // here with a null image.
    const QSize original = reader.size();
    if (!original.isValid() || original.isEmpty())
        return {};

    // Decoded at the size it is shown, never larger than the file.
    const QSize wanted = boundedSize(requested);
    const double scaleX = wanted.width() > 0 ? double(wanted.width()) / original.width() : 0;
    const double scaleY = wanted.height() > 0 ? double(wanted.height()) / original.height() : 0;
    // Crop takes the larger scale so that both sides are covered, fit the smaller so that both
    // stay inside. A 400 by 200 file asked for at 100 by 100 has scales 0.25 and 0.5: crop decodes
    // 200 by 100, fit 100 by 50. With one side asked, that side decides; with none, the file's own
    // size stays.
    double scale = 1;
    if (scaleX > 0 && scaleY > 0)
        scale = fit == Fit::Crop ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
    else if (scaleX > 0 || scaleY > 0)
        scale = std::max(scaleX, scaleY);
    scale = std::min(scale, 1.0);
    // A very flat picture could round to nothing: 1000 by 2 at a tenth would be 0 high, so each
    // side is kept at 1 or more.
    const QSize decoded(std::max(1, int(std::lround(original.width() * scale))),
                        std::max(1, int(std::lround(original.height() * scale))));
    // Must be set before read, which then delivers the picture already scaled.
    reader.setScaledSize(decoded);
    QImage picture = reader.read();
    if (picture.isNull())
        return {};

    QRect shown(QPoint(0, 0), picture.size());
    if (fit == Fit::Crop && scaleX > 0 && scaleY > 0) {
        // The largest centred part with the requested proportions.
        const double aspect = double(wanted.width()) / wanted.height();
        // Full width is tried first, then full height if that is too tall. For the 200 by 100
        // picture and a square request, 200 high does not fit, so the part is 100 by 100 starting
        // at x = 50.
        int width = picture.width();
        int height = std::max(1, int(std::lround(width / aspect)));
        if (height > picture.height()) {
            height = picture.height();
            width = std::max(1, int(std::lround(height * aspect)));
        }
        shown = QRect((picture.width() - width) / 2, (picture.height() - height) / 2, width, height);
    }

    QImage result(shown.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // The picture is the brush of a rounded rectangle, so the antialiased edge shapes the corners
    // and the rest stays transparent.
    painter.setBrush(QBrush(picture));
    // Moves the texture so that the top left of the chosen part lands on the result's origin.
    painter.setBrushOrigin(-shown.topLeft());
    // Taken from the part shown, not from the file: 100 by 50 at a ratio of 0.5 gives a radius of
    // 25, fully round ends.
    const qreal radius = clampedCornerRatio(cornerRatio) * std::min(shown.width(), shown.height());
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(shown.size())), radius, radius);
    painter.end();
    return result;
}

QImage AssetImages::shadowImage(int radius, int blur, const QColor &color)
{
    radius = std::clamp(radius, 0, kLargestShadow);
    blur = std::clamp(blur, 0, kLargestShadow);
    const int border = shadowBorder(radius, blur);
    // Two pixels between the borders: the part a BorderImage stretches.
    const int side = 2 * border + 2;

    QImage shape(side, side, QImage::Format_Alpha8);
    shape.fill(0);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Inset by the blur on every side to leave it room to spread. With radius 16 and blur 10
        // the image is 74 wide and the shape 54, starting at 10.
        painter.drawRoundedRect(QRectF(blur, blur, side - 2 * blur, side - 2 * blur), radius, radius);
    }
    std::vector<float> alpha(std::size_t(side) * side);
    for (int y = 0; y < side; ++y) {
        // Rows of a QImage are padded to four bytes, so they are read one by one into a plane
        // without padding.
        const uchar *line = shape.constScanLine(y);
        for (int x = 0; x < side; ++x)
            alpha[std::size_t(y) * side + x] = line[x] / 255.0F;
    }
    // The spread of the shadows that the screens drew before: a Gaussian reaching `blur`
    // pixels out.
    if (blur > 0)
        blurAlpha(alpha, side, side, (blur + 1) / 3.3333);

    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    const double opacity = color.alphaF();
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // Rounding in the blur's sums can pass 1 slightly, hence the clamp; the colour's own
            // opacity is applied after it.
            const double a = std::clamp(double(alpha[std::size_t(y) * side + x]), 0.0, 1.0) * opacity;
            // The format is premultiplied, so the colour channels are scaled by the alpha as well:
            // red 200 at 0.5 is stored as 100 with alpha 128.
            line[x] = qRgba(int(std::lround(color.red() * a)), int(std::lround(color.green() * a)),
                            int(std::lround(color.blue() * a)), int(std::lround(255 * a)));
        }
    }
    return result;
}

AssetImageProvider::AssetImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage AssetImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Split first and decode after, so that an escaped slash inside a part does not change the
    // number of parts.
    const QStringList parts = id.split(QLatin1Char('/'));
    QImage image;
    if (parts.size() == 4 && parts.at(0) == QLatin1String("rounded")) {
        bool ratioOk = false;
        const qreal ratio = parts.at(1).toDouble(&ratioOk);
        const QString name = QUrl::fromPercentEncoding(parts.at(3).toUtf8());
        // A part that does not parse leaves the image null, as does an unknown kind or a wrong
        // number of parts.
        if (ratioOk)
            image = AssetImages::roundedImage(name, requestedSize, ratio,
                                              parts.at(2) == QLatin1String("crop") ? AssetImages::Fit::Crop : AssetImages::Fit::Fit);
    } else if (parts.size() == 4 && parts.at(0) == QLatin1String("shadow")) {
        bool radiusOk = false;
        bool blurOk = false;
        const int radius = parts.at(1).toInt(&radiusOk);
        const int blur = parts.at(2).toInt(&blurOk);
        const QColor color = QColor::fromString(QUrl::fromPercentEncoding(parts.at(3).toUtf8()));
        // The requested size plays no role here: the shadow's size follows from radius and blur,
        // and the stretching is left to the BorderImage.
        if (radiusOk && blurOk && color.isValid())
            image = AssetImages::shadowImage(radius, blur, color);
    } else if (parts.size() == 5 && parts.at(0) == QLatin1String("icon")) {
        bool strokeOk = false;
        const qreal stroke = parts.at(1).toDouble(&strokeOk);
        const QColor color = QColor::fromString(QUrl::fromPercentEncoding(parts.at(3).toUtf8()));
        if (strokeOk && color.isValid())
            image = AssetImages::lineIconImage(QUrl::fromPercentEncoding(parts.at(4).toUtf8()), requestedSize, stroke,
                                               parts.at(2) == QLatin1String("fill"), color);
    }
    // Reports the size actually drawn, which is 0 by 0 for a null image.
    if (size)
        *size = image.size();
    return image;
}
