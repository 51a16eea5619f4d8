#include "screens/startup/flash_screen_controller.h"

#include "data/timings.h"
#include "utils/app_navigator.h"
#include "view_model/signin/auth_view_model.h"

#include <QLoggingCategory>
#include <QPointer>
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
