#include "screens/startup/flash_screen_controller.h"

#include "data/timings.h"
#include "screens/page_builder.h"
#include "screens/screen_routes.h"
#include "utils/app_navigator.h"
#include "view_model/signin/auth_view_model.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcSplash, "ovik.splash", QtInfoMsg)

namespace {
// The frames the prepared home stays beneath the splash.
constexpr int kPreparedFrames = 4;
} // namespace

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

void FlashScreenController::prepareHome(QQuickItem *page)
{
    // The guest home is built once and drawn for a few frames beneath the splash, which covers
    // it, then thrown away: the first building of a home compiles the pages' types, decodes
    // their pictures and finds the font for the greeting's emoji, and the first drawing of one
    // sets up how its texts, rounded boxes and fades are drawn; together they took the frames
    // of the switch to the home to 150-300 ms. The learner home is made of the same parts. It
    // takes no input meanwhile, and it asks the backend for nothing.
    QQuickWindow *window = page->window();
    QQmlEngine *engine = qmlEngine(page);
    if (m_checking || !window || !engine)
        return;
    QQmlComponent component(engine, QUrl(ScreenRoutes::urlFor(QStringLiteral("HomePage"))));
    QObject *object = component.beginCreate(qmlContext(window));
    auto *home = qobject_cast<QQuickItem *>(object);
    if (!home) {
        delete object;
        qCDebug(lcSplash) << "the home could not be prepared:" << component.errorString();
        return;
    }
    home->setParent(this);
    home->setParentItem(window->contentItem());
    home->setZ(-1);
    home->setSize(window->contentItem()->size());
    home->setEnabled(false);
    component.setInitialProperties(home, {{QStringLiteral("fullName"), QString()}});
    component.completeCreate();
    // Its drawer would open from the window's edge.
    for (QObject *child : home->findChildren<QObject *>()) {
        if (child->inherits("QQuickDrawer"))
            child->setProperty("interactive", false);
    }
    m_prepared = home;
    // Drawn once it has faded in from nothing: a frame or two after the first.
    auto frames = std::make_shared<int>(0);
    connect(window, &QQuickWindow::frameSwapped, home, [home, frames] {
        if (++*frames == kPreparedFrames)
            home->deleteLater();
    }, Qt::QueuedConnection);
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

    open(routeFor(user), page);
}

void FlashScreenController::open(const Route &route, QObject *page)
{
    qCDebug(lcSplash) << "opening" << route.screen;
    delete m_prepared.data();
    // The home is made over the next frames while the splash stays, then shown: made in one
    // go it held the frame of the switch for 30-40 ms. A home that cannot be made that way
    // is opened by name, as any screen is.
    auto *item = qobject_cast<QQuickItem *>(page);
    auto *builder = new PageBuilder(this);
    const QPointer<QObject> context(page);
    const auto byName = [route, context] {
        if (AppNavigator *navigator = context ? AppNavigator::forContext(context) : nullptr)
            navigator->pushAndClear(route.screen, route.properties);
    };
    connect(builder, &PageBuilder::ready, this, [builder, route, context] {
        QQuickItem *home = builder->take();
        if (AppNavigator *navigator = context ? AppNavigator::forContext(context) : nullptr)
            navigator->pushAndClear(route.screen, home);
        else
            delete home;
    });
    connect(builder, &PageBuilder::failed, this, [byName](const QString &error) {
        qCDebug(lcSplash) << "the home could not be made ahead:" << error;
        byName();
    });
    if (!builder->build(item ? item->window() : nullptr, route.screen, route.properties))
        byName();
}
