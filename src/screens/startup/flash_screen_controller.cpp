#include "screens/startup/flash_screen_controller.h"

#include "data/timings.h"
#include "screens/screen_routes.h"
#include "utils/app_navigator.h"
#include "view_model/signin/auth_view_model.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcSplash, "ovik.splash", QtInfoMsg)

void FlashScreenController::start(QObject *page)
{
    if (m_started)
        return;
    m_started = true;
    // The wait is a timer owned by this controller rather than an awaited local: quitting
    // during the splash then frees it, where a suspended coroutine frame would never resume.
    QTimer::singleShot(Timings::current().splash, this, [this, target = QPointer<QObject>(page)] {
        if (target)
            run(target);
    });

    // Once the splash is on screen, its idle wait is used to build the home once: after the
    // events already waiting, so that whatever else awaits the first frame hears of it first.
    auto *item = qobject_cast<QQuickItem *>(page);
    if (!item)
        return;
    const auto afterFirstFrame = [this, target = QPointer<QQuickItem>(item)](QQuickWindow *window) {
        if (!window)
            return;
        connect(window, &QQuickWindow::frameSwapped, this, [this, target] {
            QTimer::singleShot(0, this, [this, target] {
                if (target)
                    prepareHome(target);
            });
        }, static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    };
    if (item->window())
        afterFirstFrame(item->window());
    else
        connect(item, &QQuickItem::windowChanged, this, afterFirstFrame, Qt::SingleShotConnection);
}

void FlashScreenController::prepareHome(QObject *page)
{
    // The guest home is built and thrown away: the first building of a home compiles the
    // pages' types, decodes their pictures and finds the font for the greeting's emoji, which
    // together took the frame of the switch to the home to 150-300 ms. The learner home is
    // made of the same parts. Nothing of it is shown, and it asks the backend for nothing.
    if (m_checking)
        return;
    QQmlEngine *engine = qmlEngine(page);
    if (!engine)
        return;
    QQmlComponent component(engine, QUrl(ScreenRoutes::urlFor(QStringLiteral("HomePage"))));
    const std::unique_ptr<QObject> home(component.createWithInitialProperties({{QStringLiteral("fullName"), QString()}}));
    if (!home)
        qCDebug(lcSplash) << "the home could not be prepared:" << component.errorString();
}

FlashScreenController::Route FlashScreenController::routeFor(const std::optional<GetMeModel> &user)
{
    if (!user)
        return {QStringLiteral("HomePage"), {{QStringLiteral("fullName"), QString()}}};
    return {AuthViewModel::homeScreenFor(user->role),
            AuthViewModel::homeScreenProperties(user->role, user->fullName, user->image, user->email)};
}

QCoro::Task<> FlashScreenController::run(QObject *pageObject)
{
    QPointer<FlashScreenController> self(this);
    QPointer<QObject> page(pageObject);
    m_checking = true;

    // A session check of its own: the application-wide view model's busy flag drives
    // the login buttons and must not flicker at start-up. It lives as long as the check,
    // even when the window closes meanwhile, and stores nothing.
    const auto auth = std::make_unique<AuthViewModel>(nullptr);
    const std::optional<GetMeModel> user = co_await auth->IsAuthenticated(page);
    if (!self || !page)
        co_return;

    const Route route = routeFor(user);
    qCDebug(lcSplash) << "opening" << route.screen;
    if (AppNavigator *navigator = AppNavigator::forContext(page))
        navigator->pushAndClear(route.screen, route.properties);
}
