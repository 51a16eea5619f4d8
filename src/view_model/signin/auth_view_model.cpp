#include "view_model/signin/auth_view_model.h"

#include "data/app_exception.h"
#include "endpoints/endpoints.h"
#include "utils/app_delays.h"
#include "utils/app_navigator.h"
#include "utils/utils.h"
#include "view_model/signin/user_view_model.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroTimer>

Q_LOGGING_CATEGORY(lcAuth, "ovik.auth", QtInfoMsg)

namespace {

bool isSuccess(const Json &map)
{
    const auto success = map.find("success");
    return success != map.end() && success->is_boolean() && success->get<bool>();
}

QCoro::Task<> sleep(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace

AuthViewModel::AuthViewModel(QObject *parent)
    : QObject(parent)
{
}

AuthViewModel::~AuthViewModel() = default;

void AuthViewModel::setLoading(bool loading)
{
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void AuthViewModel::setUser(ApiResponse<UserModel> state)
{
    m_userState = std::move(state);
    Q_EMIT userStateChanged();
}

QString AuthViewModel::homeScreenFor(const std::optional<QString> &role)
{
    return role.value_or(QString()) == QLatin1String("admin") ? QStringLiteral("AdminDashboardPage")
                                                              : QStringLiteral("UserHomePage");
}

QVariantMap AuthViewModel::homeScreenProperties(const std::optional<QString> &role,
                                                const std::optional<QString> &fullName,
                                                const std::optional<QString> &image,
                                                const std::optional<QString> &email)
{
    QVariantMap properties{{QStringLiteral("fullName"), fullName.value_or(QString())},
                           {QStringLiteral("image"), image.value_or(QString())},
                           {QStringLiteral("email"), email.value_or(QString())}};
    if (role.value_or(QString()) == QLatin1String("admin")) {
        properties.insert(QStringLiteral("isAdmin"), true);
    } else {
        properties.insert(QStringLiteral("isAdmin"), false);
        properties.insert(QStringLiteral("fromAdmin"), false);
    }
    return properties;
}

QCoro::Task<> AuthViewModel::login(Json credentials, QObject *contextObject)
{
    QPointer<AuthViewModel> self(this);
    QPointer<QObject> context(contextObject);
    setLoading(true);
    try {
        const Json map = co_await m_authService.login(std::move(credentials));
        if (!self)
            co_return;
        if (isSuccess(map)) {
            const auto data = map.find("data");
            const UserModel user = UserModel::fromJson(data != map.end() && !data->is_null() ? *data : map);
            setUser(ApiResponse<UserModel>::completed(user));
            Utils::showApiResponse(map, context);
            if (AppNavigator *navigator = AppNavigator::forContext(context))
                navigator->replace(context, homeScreenFor(user.role),
                                   homeScreenProperties(user.role, user.fullName, user.image, user.email));
        } else {
            setUser(ApiResponse<UserModel>::error(QStringLiteral("Login failed")));
            Utils::showApiResponse(map, context);
        }
    } catch (const TimeoutError &) {
        if (!self)
            co_return;
        setUser(ApiResponse<UserModel>::error(QStringLiteral("Request timed out")));
        Utils::flushBarErrorMessage(QStringLiteral("Request timed out. Please check your internet connection."), context);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        setUser(ApiResponse<UserModel>::error(errorText(error)));
        Utils::flushBarErrorMessage(QStringLiteral("Error: ") + errorText(error), context);
    }
    setLoading(false);
}

QCoro::Task<> AuthViewModel::register_(Json fields, std::optional<QString> imagePath, QObject *contextObject)
{
    QPointer<AuthViewModel> self(this);
    QPointer<QObject> context(contextObject);
    setLoading(true);
    try {
        const Json map = co_await m_authService.postMultipartResponse(std::move(fields), std::move(imagePath));
        if (!self)
            co_return;
        Utils::showApiResponse(map, context);
        if (isSuccess(map)) {
            co_await sleep(AppDelays::afterRegistration());
            if (!self)
                co_return;
            if (AppNavigator *navigator = context ? AppNavigator::forContext(context) : nullptr)
                navigator->replace(context, QStringLiteral("LoginPage"));
        }
    } catch (const TimeoutError &) {
        if (self)
            Utils::showApiResponse(Utils::errorResponse(QStringLiteral("Request timed out. Please check your internet connection.")),
                                   context);
    } catch (const FetchDataException &) {
        if (self)
            Utils::showApiResponse(Utils::errorResponse(QStringLiteral("No internet connection")), context);
    } catch (const std::exception &error) {
        if (self)
            Utils::showApiResponse(Utils::errorResponse(QStringLiteral("Error: ") + errorText(error)), context);
    }
    if (self)
        setLoading(false);
}

QCoro::Task<> AuthViewModel::logout(QObject *contextObject)
{
    QPointer<AuthViewModel> self(this);
    QPointer<QObject> context(contextObject);
    setLoading(true);
    try {
        const Json map = co_await m_api.getPostApiResponse(AuthEndpoints::logout(), Json::object());
        UserViewModel store;
        (void)co_await store.removeUser();
        if (!self)
            co_return;
        setUser(ApiResponse<UserModel>::loading());
        // The banner belongs to the window, so it stays on view across the navigation.
        Utils::showApiResponse(map, context);
        if (isSuccess(map)) {
            if (AppNavigator *navigator = AppNavigator::forContext(context))
                navigator->pushAndClear(QStringLiteral("LoginPage"));
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        Utils::flushBarErrorMessage(QStringLiteral("Error during logout: ") + errorText(error), context);
    }
    setLoading(false);
}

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
        qCWarning(lcAuth) << "current-user check failed:" << errorText(error);
        Utils::flushBarErrorMessage(QStringLiteral("Error during get me: ") + errorText(error), context);
    }
    if (self)
        setLoading(false);
    co_return user;
}

void AuthViewModel::submitLogin(const QString &email, const QString &password, QObject *context)
{
    login(Json{{"email", JsonText::toStd(email.trimmed())}, {"password", JsonText::toStd(password)}}, context);
}

void AuthViewModel::submitRegistration(const QString &fullName, const QString &email, const QString &phone,
                                       const QString &password, const QString &imagePath, QObject *context)
{
    Json fields{{"full_name", JsonText::toStd(fullName)},
                {"email", JsonText::toStd(email)},
                {"phone", JsonText::toStd(phone)},
                {"password", JsonText::toStd(password)}};
    register_(std::move(fields), imagePath.isEmpty() ? std::nullopt : std::optional<QString>(imagePath), context);
}

void AuthViewModel::submitLogout(QObject *context)
{
    logout(context);
}
