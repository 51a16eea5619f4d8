#pragma once

#include <QFileInfo>
#include <QQmlAbstractUrlInterceptor>
#include <QString>
#include <QUrl>

#include <utility>

// Serves the module's QML files from a source tree: qrc:/qt/qml/Ovik/<path> from
// <dir>/src/<path>, so a benchmark can measure another revision's screens in this build.
class SourceTreeInterceptor : public QQmlAbstractUrlInterceptor
{
public:
    explicit SourceTreeInterceptor(QString dir)
        : m_dir(std::move(dir))
    {
    }

    QUrl intercept(const QUrl &url, DataType type) override
    {
        static const QString prefix = QStringLiteral("qrc:/qt/qml/Ovik/");
        const QString text = url.toString();
        if (type != QmlFile || !text.startsWith(prefix) || !text.endsWith(QLatin1String(".qml")))
            return url;
        const QString file = m_dir + QStringLiteral("/src/") + text.mid(prefix.size());
        return QFileInfo::exists(file) ? QUrl::fromLocalFile(file) : url;
    }

private:
    QString m_dir;
};
