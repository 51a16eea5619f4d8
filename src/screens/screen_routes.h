#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Which QML file a screen name opens. Screens whose subsystem is not built yet open the
// shared placeholder page, titled after the screen.
class ScreenRoutes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The file of a screen, as the text StackView takes; empty for an unknown name.
    Q_INVOKABLE [[nodiscard]] static QString urlFor(const QString &screen);
    // The properties to create the screen's file with: the placeholder is given its
    // title instead of the screen's own values.
    Q_INVOKABLE [[nodiscard]] static QVariantMap propertiesFor(const QString &screen, const QVariantMap &properties);
    [[nodiscard]] static bool isPlaceholder(const QString &screen);
};
