#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The navigator as QML calls it: each call names the asking page, whose window's
// AppNavigator carries it out. C++ calls AppNavigator::forContext(page) directly.
class Navigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void push(QObject *page, const QString &screen, const QVariantMap &properties = {});
    // Replaces `page` (and whatever is above it) by the screen.
    Q_INVOKABLE void replace(QObject *page, const QString &screen, const QVariantMap &properties = {});
    // Opens the screen as the only page of the stack.
    Q_INVOKABLE void pushAndClear(QObject *page, const QString &screen, const QVariantMap &properties = {});
    Q_INVOKABLE void pop(QObject *page);
    // Back to the first page of the stack (the home of the user's role), the pages above gone.
    Q_INVOKABLE void popToFirst(QObject *page);
};
