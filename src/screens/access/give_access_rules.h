#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the give access page decides for a person: the values its grant page opens with.
class GiveAccessRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // userId, fullName, email and isAdmin of the grant page for a person's record (the user
    // list's "record" role); empty when the record has no id, which the page needs.
    Q_INVOKABLE [[nodiscard]] static QVariantMap grantPageValues(const QVariant &record, bool isAdmin);
};
