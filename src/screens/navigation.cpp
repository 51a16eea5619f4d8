/*
 * Forwards navigation calls from QML to the AppNavigator found for the asking page. The lookup is
 * repeated on each call and nothing is kept; when it finds no navigator the call silently does
 * nothing.
 */
#include "screens/navigation.h"

#include "utils/app_navigator.h"

void Navigation::push(QObject *page, const QString &screen, const QVariantMap &properties)
{
    if (AppNavigator *navigator = AppNavigator::forContext(page))
        navigator->push(screen, properties);
}

void Navigation::replace(QObject *page, const QString &screen, const QVariantMap &properties)
{
    // The page is passed on as well, because the navigator needs to know which one to replace.
    if (AppNavigator *navigator = AppNavigator::forContext(page))
        navigator->replace(page, screen, properties);
}

void Navigation::pushAndClear(QObject *page, const QString &screen, const QVariantMap &properties)
{
    if (AppNavigator *navigator = AppNavigator::forContext(page))
        navigator->pushAndClear(screen, properties);
}

void Navigation::pop(QObject *page)
{
    if (AppNavigator *navigator = AppNavigator::forContext(page))
        navigator->pop(page);
}

void Navigation::popToFirst(QObject *page)
{
    if (AppNavigator *navigator = AppNavigator::forContext(page))
        navigator->popToFirst();
}
