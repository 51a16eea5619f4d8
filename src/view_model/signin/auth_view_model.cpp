/*
 * Signs users in and out, registers accounts and checks who is signed in, each as a coroutine that
 * suspends on a network request and then reports through banners and navigation. The QML entry
 * points lead through thin wrappers into these coroutines, which share one busy count and one user
 * state. The page, the session store and this object can all go away during a suspension, so they
 * are held in QPointers and tested again after a wait. A login counts only once its session is
 * saved; a logout clears that same store.
 */
#include "view_model/signin/auth_view_model.h"

#include "data/app_exception.h"
#include "data/response_normalizer.h"
#include "data/storage/session_store.h"
#include "data/timings.h"
#include "endpoints/endpoints.h"
#include "utils/app_navigator.h"
#include "utils/display_text.h"
#include "utils/pause.h"
#include "utils/utils.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcAuth, "ovik.auth", QtInfoMsg)

AuthViewModel::AuthViewModel(UserViewModel *session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

AuthViewModel::~AuthViewModel() = default;

// Each true needs exactly one matching false on the paths where this object survives, or the flag
// sticks. With a login and a registration overlapping, the count runs 1, 2, 1, 0 and the flag
// drops only at 0. The floor at zero matters: from -1 the next true would reach 0 and leave the
// flag off during a running request. The signal goes out on every call, even when the flag keeps
// its value.
void AuthViewModel::setLoading(bool loading)
{
    // A login and a registration may overlap (the registration page left while it sends):
    // the flag holds while either runs.
    m_running = loading ? m_running + 1 : std::max(0, m_running - 1);
    m_isLoading = m_running > 0;
    Q_EMIT isLoadingChanged();
}

void AuthViewModel::setUser(ApiResponse<UserModel> state)
{
    m_userState = std::move(state);
    Q_EMIT userStateChanged();
}

// The comparison is exact and case-sensitive: "admin" gives the dashboard, while "Admin", an empty
// text or an absent role all give the user page.
QString AuthViewModel::homeScreenFor(const std::optional<QString> &role)
{
    return role.value_or(QString()) == QLatin1String("admin") ? QStringLiteral("AdminDashboardPage")
                                                              : QStringLiteral("UserHomePage");
}

// The role test must stay the same as in homeScreenFor, since the two results are passed together
// to one navigation: fromAdmin is set only for the page that a non-admin lands on.
QVariantMap AuthViewModel::homeScreenProperties(const std::optional<QString> &role,
                                                const std::optional<QString> &fullName,
                                                const std::optional<QString> &image,
                                                const std::optional<QString> &email)
{
    // Absent values become empty strings, so the page receives all three keys whatever the backend
    // left out.
    QVariantMap properties{{QStringLiteral("fullName"), DisplayText::clipped(fullName.value_or(QString()))},
                           {QStringLiteral("image"), image.value_or(QString())},
                           {QStringLiteral("email"), DisplayText::clipped(email.value_or(QString()))}};
    if (role.value_or(QString()) == QLatin1String("admin")) {
        properties.insert(QStringLiteral("isAdmin"), true);
    } else {
        properties.insert(QStringLiteral("isAdmin"), false);
        properties.insert(QStringLiteral("fromAdmin"), false);
    }
    return properties;
}

// Runs in three stages: request, save, navigate. The first two suspend, so each is followed by a
// check whether the page and this object are still there. Every exit with this object alive lowers
// the busy count once, either through fail or directly.
QCoro::Task<> AuthViewModel::login(Json credentials, QObject *contextObject)
{
    QPointer<AuthViewModel> self(this);
    QPointer<QObject> context(contextObject);
    QPointer<UserViewModel> session(m_session);
    // A refused login touches no store: a session kept from an earlier login stays signed in.
    const auto fail = [&](const QString &state, const auto &report) {
        // With the view model gone there is no state to set, and the report is skipped too.
        // Otherwise the error state is in place before the busy flag changes, so a listener to the
        // flag already finds the outcome.
        if (!self)
            return;
        setUser(ApiResponse<UserModel>::error(state));
        report();
        setLoading(false);
    };
    setLoading(true);
    LoginAnswer answer;
    std::optional<std::pair<QString, QString>> failure; // the state's text and the banner's
    // Handlers are tried in order, so the timeout with its own wording stands ahead of the general
    // one. Both only record their texts; the shared exit follows after the try.
    try {
        answer = co_await m_authService.login(std::move(credentials));
    } catch (const TimeoutError &) {
        failure = {QStringLiteral("Request timed out"),
                   QStringLiteral("Request timed out. Please check your internet connection.")};
    } catch (const std::exception &error) {
        failure = {errorText(error), QStringLiteral("Error: ") + errorText(error)};
    }
    if (failure) {
        fail(failure->first, [&] { Utils::showErrorBanner(failure->second, context); });
        co_return;
    }
    // A page left while the request ran (closed, or popped and still playing its exit) has
    // no one to sign in: keep nothing, show nothing, navigate nowhere.
    const auto abandoned = [&] { return AppNavigator::isLeft(context); };
    if (!self || abandoned()) {
        if (self)
            setLoading(false);
        co_return;
    }
    // An answer without a user is a refusal that arrived normally, so the banner is built from the
    // backend's own map instead of an exception text.
    if (!answer.user) {
        fail(QStringLiteral("Login failed"), [&] { Utils::showApiResponse(answer.map, context); });
        co_return;
    }
    const UserModel user = *answer.user;
    bool saved = false;
    // Without a session store saved stays false, and the login ends below as one that could not be
    // saved.
    if (session)
        saved = co_await session->saveUser(user, answer.session);
    // Saving suspends as well, so the earlier check no longer holds. The removal goes through the
    // session pointer and therefore also works when this view model is gone; fail then tests self
    // once more, after that further wait.
    if (saved && (!self || !context || abandoned())) {
        // Left while the session was being saved: take it back out.
        if (session)
            (void)co_await session->removeUser();
        fail(QStringLiteral("Login abandoned"), [] {});
        co_return;
    }
    if (!saved) {
        // The store took back what it had written: a half-kept session signs nobody in.
        fail(QStringLiteral("Login failed"), [&] {
            Utils::showApiResponse(AuthNetworkApiService::loginFailed("the session could not be saved on this computer."),
                                   context);
        });
        co_return;
    }
    // The state is completed before navigation starts. If the context has no navigator, the login
    // still stands and only the change of screen is left out.
    setUser(ApiResponse<UserModel>::completed(user));
    Utils::showApiResponse(answer.map, context);
    if (AppNavigator *navigator = AppNavigator::forContext(context))
        navigator->replace(context, homeScreenFor(user.role),
                           homeScreenProperties(user.role, user.fullName, user.image, user.email));
    setLoading(false);
}

QCoro::Task<> AuthViewModel::registerAccount(Json fields, std::optional<QString> imagePath, QObject *contextObject)
{
    QPointer<AuthViewModel> self(this);
    QPointer<QObject> context(contextObject);
    // The window outlives the page: an account created after the page was left is still
    // announced there.
    auto *item = qobject_cast<QQuickItem *>(contextObject);
    // A context that is not a QQuickItem gives a null window here.
    QPointer<QQuickWindow> window(item ? item->window() : nullptr);
    // Evaluated anew at each call, because the page can be left during the request or during the
    // pause after it.
    const auto present = [&] { return context && !AppNavigator::isLeft(context); };
    setLoading(true);
    try {
        const Json map = co_await m_authService.postMultipartResponse(std::move(fields), std::move(imagePath));
        if (!self)
            co_return;
        // A success with the page gone is announced on the window and ends there. Only a success
        // with the page present goes on to the pause and the login page; a refusal keeps the form
        // on screen.
        if (isSuccess(map) && !present()) {
            Utils::showApiResponse(map, window);
        } else if (isSuccess(map)) {
            Utils::showApiResponse(map, context);
            co_await pauseFor(Timings::current().afterRegistration);
            if (!self)
                co_return;
            // The pause is another suspension: a page left during it must not be replaced, or the
            // user would be pulled from wherever they went.
            if (AppNavigator *navigator = present() ? AppNavigator::forContext(context) : nullptr)
                navigator->replace(context, QStringLiteral("LoginPage"));
        } else {
            Utils::showApiResponse(map, context);
        }
    } catch (const TimeoutError &) {
        if (self)
            Utils::showErrorBanner(QStringLiteral("Request timed out. Please check your internet connection."), context);
    } catch (const FetchDataException &) {
        if (self)
            Utils::showErrorBanner(QStringLiteral("No internet connection"), context);
    } catch (const std::exception &error) {
        if (self)
            Utils::showFailure(QStringLiteral("Error: "), error, context);
    }
    if (self)
        setLoading(false);
}

// The request comes first and the store is cleared after it. An answer of either kind clears the
// store, while an exception jumps to the handler past removeUser, so the stored session stays.
QCoro::Task<> AuthViewModel::logout(QObject *contextObject)
{
    QPointer<AuthViewModel> self(this);
    QPointer<QObject> context(contextObject);
    setLoading(true);
    try {
        QPointer<UserViewModel> session(m_session);
        const Json map = co_await m_api.getPostApiResponse(AuthEndpoints::logout(), Json::object());
        if (session)
            (void)co_await session->removeUser();
        // Tested only after the removal, so the session is cleared even when this view model went
        // during the request.
        if (!self)
            co_return;
        setUser(ApiResponse<UserModel>::loading());
        // The banner belongs to the window, so it stays on view across the navigation. The
        // stores are cleared whatever the answer; a refusal keeps the screen with its banner.
        Utils::showApiResponse(map, context);
        if (isSuccess(map))
            if (AppNavigator *navigator = AppNavigator::forContext(context))
                navigator->pushAndClear(QStringLiteral("LoginPage"));
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        Utils::showErrorBanner(QStringLiteral("Error during logout: ") + errorText(error), context);
    }
    setLoading(false);
}

// Gives the user only for a successful answer with non-null data. A refusal, missing data or a
// caught exception all give nothing, so the caller cannot tell them apart from the result.
QCoro::Task<std::optional<GetMeModel>> AuthViewModel::IsAuthenticated(QObject *contextObject)
{
    QPointer<AuthViewModel> self(this);
    QPointer<QObject> context(contextObject);
    setLoading(true);
    std::optional<GetMeModel> user;
    try {
        const Json map = co_await m_api.getApiResponse(AuthEndpoints::getMe());
        const auto data = map.find("data");
        // Only a successful answer names a user; a failure map never does.
        if (isSuccess(map) && data != map.end() && !data->is_null())
            user = GetMeModel::fromJson(*data);
    } catch (const std::exception &error) {
        // Logged even when the view model is gone, as this touches no member; only the banner
        // depends on self.
        qCWarning(lcAuth) << "current-user check failed:" << errorText(error);
        // A check cut short because the view model went is no failure to show.
        if (self)
            Utils::showErrorBanner(QStringLiteral("Error during get me: ") + errorText(error), context);
    }
    if (self)
        setLoading(false);
    co_return user;
}

// Not a coroutine itself: the referenced strings are copied into the Json before login first
// suspends, so the caller's strings need not outlive the call.
QCoro::Task<> AuthViewModel::signIn(const QString &email, const QString &password, QObject *context)
{
    return login(Json{{"email", JsonText::toStd(email.trimmed())}, {"password", JsonText::toStd(password.trimmed())}},
                 context);
}

// Unlike signIn, nothing is trimmed here: a password typed with a trailing space is sent with it.
QCoro::Task<> AuthViewModel::createAccount(const QString &fullName, const QString &email, const QString &phone,
                                           const QString &password, const QString &imagePath, QObject *context)
{
    Json fields{{"full_name", JsonText::toStd(fullName)},
                {"email", JsonText::toStd(email)},
                {"phone", JsonText::toStd(phone)},
                {"password", JsonText::toStd(password)}};
    return registerAccount(std::move(fields), imagePath.isEmpty() ? std::nullopt : std::optional<QString>(imagePath),
                           context);
}

// The returned task is dropped on purpose. A QCoro task starts at once and runs on without being
// awaited, so QML gets control back at the first suspension.
void AuthViewModel::submitLogin(const QString &email, const QString &password, QObject *context)
{
    signIn(email, password, context);
}

void AuthViewModel::submitRegistration(const QString &fullName, const QString &email, const QString &phone,
                                       const QString &password, const QString &imagePath, QObject *context)
{
    createAccount(fullName, email, phone, password, imagePath, context);
}

void AuthViewModel::submitLogout(QObject *context)
{
    logout(context);
}
