#include "screens/access/access_types.h"

#include "endpoints/url_builder.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

#include <array>

namespace {

struct AccessType
{
    const char *value;
    const char *label;
    QRgb color;
    const char *icon;
    const char *description;
};

constexpr std::array<AccessType, 3> kTypes{{
    {"all", "All", 0x4F8EF7, "globe", "Visible to everyone including guests"},
    {"logged_in", "Members", 0xF59E0B, "lockOpen", "Only logged-in users can access"},
    {"private", "Private", 0xEF4444, "lock", "Restricted — manually granted access only"},
}};

const AccessType *findAccessType(const QString &value)
{
    for (const AccessType &type : kTypes) {
        if (value == QLatin1String(type.value))
            return &type;
    }
    return nullptr;
}

} // namespace

QVariantList AccessTypes::options()
{
    QVariantList list;
    for (const AccessType &type : kTypes) {
        list.append(QVariantMap{{QStringLiteral("value"), QString::fromLatin1(type.value)},
                                {QStringLiteral("label"), QString::fromLatin1(type.label)},
                                {QStringLiteral("color"), QColor::fromRgb(type.color)},
                                {QStringLiteral("icon"), QString::fromLatin1(type.icon)},
                                {QStringLiteral("description"), QString::fromUtf8(type.description)}});
    }
    return list;
}

QString AccessTypes::current(const QVariant &accessType)
{
    if (accessType.isNull() || !accessType.isValid())
        return QStringLiteral("all");
    return accessType.toString();
}

QString AccessTypes::label(const QString &value)
{
    const AccessType *type = findAccessType(value);
    return QString::fromLatin1(type ? type->label : kTypes.front().label);
}

QColor AccessTypes::color(const QString &value)
{
    const AccessType *type = findAccessType(value);
    return QColor::fromRgb(type ? type->color : kTypes.front().color);
}

bool AccessTypes::sendsChange(bool hasId, const QString &current, const QString &option)
{
    return hasId && findAccessType(option) && current != option;
}

bool AccessTypes::isBase64(const QString &text)
{
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]+=*$"));
    return text.size() >= 20 && base64.match(text).hasMatch();
}

QString AccessTypes::sessionIconSource(const QString &iconPath)
{
    if (iconPath.isEmpty())
        return {};
    if (isBase64(iconPath)) {
        QByteArray bytes = QByteArray::fromBase64(iconPath.toLatin1());
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QByteArray format = reader.format();
        if (format.isEmpty() || reader.read().isNull())
            return {};
        return QStringLiteral("data:image/%1;base64,").arg(QString::fromLatin1(format)) + iconPath;
    }
    const QString url = QUrl(UrlBuilder::resource(iconPath)).toString();
    return QStringLiteral("image://session/") + QString::fromLatin1(QUrl::toPercentEncoding(url));
}

QString AccessTypes::plainIconSource(const QString &iconPath)
{
    return iconPath.isEmpty() ? QString() : UrlBuilder::resource(iconPath);
}
