/*
 * Declares the object behind the guest home page, whose texts all derive from one writable name,
 * so they share a single change signal.
 */
#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The guest home: the visitor's greeting and the four tiles open without a session.
class GuestHomeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fullName MEMBER m_fullName NOTIFY fullNameChanged)
    Q_PROPERTY(QString shownName READ shownName NOTIFY fullNameChanged)
    Q_PROPERTY(QString welcomeText READ welcomeText NOTIFY fullNameChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY fullNameChanged)
    Q_PROPERTY(QVariantList tiles READ tiles CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] QString shownName() const;
    [[nodiscard]] QString welcomeText() const;
    [[nodiscard]] QString initials() const;
    [[nodiscard]] static QVariantList tiles();

    Q_INVOKABLE void activate(const QString &tileId, QObject *page);

Q_SIGNALS:
    // Emitted when fullName is written with a new value; bindings to the name, greeting and
    // initials then read again.
    void fullNameChanged();

private:
    QString m_fullName;
};
