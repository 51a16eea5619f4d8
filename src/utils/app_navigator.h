#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>


// The page stack of one window: the one navigator. C++ reaches it through a screen context
// (forContext), QML through the Navigation singleton; screens are named as ScreenRoutes
// names them, and the window's stack view carries the requests out.
class AppNavigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // The page on top of the stack, the one the user is on; a page being popped is no longer it.
    Q_PROPERTY(QQuickItem *currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)

public:
    enum class Operation { Push, Replace, PushAndClear, Pop, PopToFirst };
    Q_ENUM(Operation)

    using QObject::QObject;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    [[nodiscard]] QQuickItem *currentPage() const { return m_currentPage; }
    void setCurrentPage(QQuickItem *page);
    // Whether the user has left the context's page (the context being the page or an item on
    // it): it is gone, or popped or covered, even while it still plays its exit. A navigator
    // that no page stack tells its current page counts only a gone context as left.
    [[nodiscard]] bool hasLeft(QObject *context) const;
    // The same asked of the context's own navigator: a gone context counts as left, one that
    // no navigator holds only when it is gone.
    [[nodiscard]] static bool isLeft(QObject *context);

    void push(const QString &screen, const QVariantMap &properties = {});
    // Replaces the page `page` (the asking screen) by a new screen.
    void replace(QObject *page, const QString &screen, const QVariantMap &properties = {});
    // Pushes a screen and removes every page below it.
    void pushAndClear(const QString &screen, const QVariantMap &properties = {});
    // The same with a page already made (see PageBuilder) for the screen: the navigator owns
    // it from then on and destroys it once the stack has let it go.
    void pushAndClear(const QString &screen, QQuickItem *page);
    // Removes the page `page` (the asking screen) and whatever is above it.
    void pop(QObject *page);
    // Removes every page above the first, which stays as it is.
    void popToFirst();

    [[nodiscard]] static AppNavigator *forContext(QObject *context);

Q_SIGNALS:
    void windowChanged();
    void currentPageChanged();
    // page is the page to replace (Replace), the page made for the screen (PushAndClear, when
    // it was made beforehand), else null.
    void navigationRequested(AppNavigator::Operation operation, const QString &screen, const QVariantMap &properties,
                             QObject *page);

private:
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_currentPage;
};
