#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The window's banner layer as QML pieces outside Main.qml reach it: a snack bar tells it
// the room it takes at the window's foot, so that banners never cover it.
class Banners : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `owner` is the snack bar, which finds its window through its screen; 0 gives the room back.
    Q_INVOKABLE void reserveFoot(QObject *owner, qreal height);
};
