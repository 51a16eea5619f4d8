#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Which QML file a screen name opens.
class ScreenRoutes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The file of a screen, as the text StackView takes; empty for an unknown name.
    Q_INVOKABLE [[nodiscard]] static QString urlFor(const QString &screen);
};
