#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The icon addresses of the content pages, built through the one URL helper.
class BrowsingUrls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {base}/api/res/<path>, or "" for an empty path (the page then shows its fallback
    // symbol without a request).
    [[nodiscard]] Q_INVOKABLE static QString resource(const QString &path);
    // The same picture through the image provider that adds the session headers.
    [[nodiscard]] Q_INVOKABLE static QString sessionResource(const QString &path);
};
