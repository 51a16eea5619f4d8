#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Keeps a view model that a screen was handed for as long as the screen lives: the scope
// (a child of the screen) takes the view model over and releases it with itself.
class ScreenScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *owned READ owned WRITE setOwned NOTIFY ownedChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QObject *owned() const { return m_owned; }
    void setOwned(QObject *owned);

Q_SIGNALS:
    void ownedChanged();

private:
    QPointer<QObject> m_owned;
};
