#pragma once

#include "data/api_response.h"
#include "data/json.h"
#include "data/network/network_api_service.h"
#include "model/signin/get_me_model.h"
#include "model/signin/user_model.h"
#include "data/network/auth_network_api_service.h"
#include "view_model/signin/user_view_model.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// Logs in, registers and logs out, and checks who the stored session belongs to. The
// busy flag is true while any of them runs; each sign-in page shows the busy state of its
// own request (its form's), so a request left running blocks no other page. A login is
// saved into, and a logout cleared from, the session store it is given (the splash's
// session check of its own keeps nothing and is given none).
class AuthViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    explicit AuthViewModel(UserViewModel *session, QObject *parent = nullptr);
    ~AuthViewModel() override;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    void setLoading(bool loading);
    void setUser(ApiResponse<UserModel> state);
    [[nodiscard]] const ApiResponse<UserModel> &userState() const { return m_userState; }

    // Each reports its outcome as a banner on the context's window and navigates
    // from the context page; the tasks complete when everything is done.
    QCoro::Task<> login(Json credentials, QObject *context);
    QCoro::Task<> registerAccount(Json fields, std::optional<QString> imagePath, QObject *context);
    QCoro::Task<> logout(QObject *context);
    QCoro::Task<std::optional<GetMeModel>> IsAuthenticated(QObject *context);

    // The login with the typed e-mail and password, both without surrounding spaces.
    QCoro::Task<> signIn(const QString &email, const QString &password, QObject *context);
    // The registration with the fields as the page gives them; an empty path sends no photo.
    QCoro::Task<> createAccount(const QString &fullName, const QString &email, const QString &phone,
                                const QString &password, const QString &imagePath, QObject *context);

    // QML entry points of the same.
    Q_INVOKABLE void submitLogin(const QString &email, const QString &password, QObject *context);
    Q_INVOKABLE void submitRegistration(const QString &fullName, const QString &email, const QString &phone,
                                        const QString &password, const QString &imagePath, QObject *context);
    Q_INVOKABLE void submitLogout(QObject *context);

    // The screen a user of this role lands on, with its construction values.
    [[nodiscard]] static QString homeScreenFor(const std::optional<QString> &role);
    [[nodiscard]] static QVariantMap homeScreenProperties(const std::optional<QString> &role,
                                                          const std::optional<QString> &fullName,
                                                          const std::optional<QString> &image,
                                                          const std::optional<QString> &email);

Q_SIGNALS:
    void isLoadingChanged();
    void userStateChanged();

private:
    bool m_isLoading = false;
    int m_running = 0;
    ApiResponse<UserModel> m_userState;
    QPointer<UserViewModel> m_session;
    AuthNetworkApiService m_authService;
    NetworkApiService m_api;
};
