#include "test_support.h"

#include "data/storage/credential_store.h"
#include "data/storage/memory_credential_store.h"
#include "data/storage/preference_store.h"
#include "utils/app_navigator.h"
#include "utils/banner_host.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <functional>
#include <stdexcept>

TestScreen::TestScreen()
    : m_window(std::make_unique<QObject>())
{
    banners = new BannerHost(m_window.get());
    navigator = new AppNavigator(banners);
    m_page = new QObject(navigator);
}

TestScreen::~TestScreen() = default;

void TestScreen::close()
{
    // Deleting a QObject also takes it out of its parent's children, so the later teardown won't
    // delete it twice. The null makes a second close harmless and context() return null.
    delete m_page;
    m_page = nullptr;
}

SandboxedStores::SandboxedStores()
{
    auto secrets = std::make_unique<MemoryCredentialStore>();
    // Taken before the move, which leaves the unique_ptr empty; this pointer only borrows the
    // store.
    m_secrets = secrets.get();
    CredentialStore::setInstance(std::move(secrets));
    PreferenceStore::setFileNameForTesting(m_dir.filePath(QStringLiteral("preferences.ini")));
}

SandboxedStores::~SandboxedStores()
{
    // Runs before m_dir is destroyed, so the stores are switched while the folder still exists.
    CredentialStore::setInstance(nullptr);
    PreferenceStore::setFileNameForTesting(QString());
}

QString SandboxedStores::preferenceFile() const
{
    return m_dir.filePath(QStringLiteral("preferences.ini"));
}

Json json(const char *text)
{
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        throw std::invalid_argument(std::string("bad JSON fixture: ") + text);
    return parsed;
}

QByteArray silentWav(int milliseconds)
{
    constexpr quint32 rate = 8000;
    // Doubling last keeps whole 16-bit samples: 250 ms gives 2000 samples, 4000 bytes. The product
    // fits 32 bits up to 536870 ms.
    const quint32 dataSize = rate * quint32(milliseconds) / 1000 * 2;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Counts what follows this field: the rest of the 44-byte header, plus the samples.
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    // Bypasses the stream, whose position stays at 44, so nothing may be streamed after this.
    bytes.append(QByteArray(int(dataSize), '\0'));
    return bytes;
}

QByteArray pngBytes(int width, int height, Qt::GlobalColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QVariant themeValue(QQmlEngine &engine, const QString &singleton, const char *property)
{
    QQmlComponent reader(&engine);
    // Read from inside the module's folder, which imports the module's own types.
    reader.setData(QStringLiteral("import QtQml\nQtObject { readonly property var value: %1.%2 }")
                       .arg(singleton, QString::fromLatin1(property))
                       .toUtf8(),
                   QUrl(QStringLiteral("qrc:/qt/qml/Ovik/ThemeValue.qml")));
    const std::unique_ptr<QObject> object(reader.create());
    // Catches only a failed creation; a misspelt property reads as undefined and does not throw.
    if (!object)
        throw std::runtime_error(reader.errorString().toStdString());
    return object->property("value");
}

QStringList drawingCostsIn(QQuickItem *root)
{
    QStringList found;
    const auto describe = [](const QObject *object) {
        return QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName();
    };
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        // Skips the whole subtree, so a hidden root gives an empty list.
        if (!item->isVisible())
            return;
        const auto *layer = item->property("layer").value<QObject *>();
        if ((layer && layer->property("enabled").toBool()) || item->inherits("QQuickShaderEffect"))
            found.append(describe(item));
        // A popup is a QObject but not an item, so childItems() would miss it.
        for (const QObject *child : item->children()) {
            if (child->inherits("QQuickPopup"))
                found.append(describe(child));
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    return found;
}
