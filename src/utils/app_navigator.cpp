#include "utils/app_navigator.h"

#include "utils/screen_context.h"

#include <QQuickWindow>

void AppNavigator::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    ScreenContext::attach(window, this, staticMetaObject.className());
    Q_EMIT windowChanged();
}

void AppNavigator::setCurrentPage(QQuickItem *page)
{
    if (m_currentPage == page)
        return;
    m_currentPage = page;
    Q_EMIT currentPageChanged();
}

bool AppNavigator::hasLeft(QObject *context) const
{
    if (!context)
        return true;
    if (!m_currentPage || context == m_currentPage)
        return false;
    auto *item = qobject_cast<QQuickItem *>(context);
    return !item || !m_currentPage->isAncestorOf(item);
}

bool AppNavigator::isLeft(QObject *context)
{
    const AppNavigator *navigator = context ? forContext(context) : nullptr;
    return !context || (navigator && navigator->hasLeft(context));
}

void AppNavigator::push(const QString &screen, const QVariantMap &properties)
{
    Q_EMIT navigationRequested(Operation::Push, screen, properties, nullptr);
}

void AppNavigator::replace(QObject *page, const QString &screen, const QVariantMap &properties)
{
    Q_EMIT navigationRequested(Operation::Replace, screen, properties, page);
}

void AppNavigator::pushAndClear(const QString &screen, const QVariantMap &properties)
{
    Q_EMIT navigationRequested(Operation::PushAndClear, screen, properties, nullptr);
}

void AppNavigator::pushAndClear(const QString &screen, QQuickItem *page)
{
    if (!page)
        return;
    // The stack destroys only the pages it made itself; one handed to it is put back where
    // it came from once it has left the stack (its exit played), which is when it goes.
    page->setParent(this);
    QQuickItem *cameFrom = page->parentItem();
    Q_EMIT navigationRequested(Operation::PushAndClear, screen, {}, page);
    QQuickItem *shownIn = page->parentItem();
    if (shownIn == cameFrom) {
        delete page;
        return;
    }
    connect(page, &QQuickItem::parentChanged, page, [page, shownIn](QQuickItem *parent) {
        if (parent != shownIn)
            page->deleteLater();
    });
}

void AppNavigator::pop(QObject *page)
{
    Q_EMIT navigationRequested(Operation::Pop, QString(), {}, page);
}

void AppNavigator::popToFirst()
{
    Q_EMIT navigationRequested(Operation::PopToFirst, QString(), {}, nullptr);
}

AppNavigator *AppNavigator::forContext(QObject *context)
{
    return ScreenContext::find<AppNavigator>(context);
}
