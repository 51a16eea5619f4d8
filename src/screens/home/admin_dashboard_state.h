#pragma once

#include "view_model/signin/user_view_model.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The administrator dashboard: who is signed in, the six tiles and the logout, which
// ends the server session, clears the session store it is given and opens the guest home.
class AdminDashboardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fullName MEMBER m_fullName NOTIFY valuesChanged)
    Q_PROPERTY(QString image MEMBER m_image NOTIFY valuesChanged)
    Q_PROPERTY(bool isAdmin MEMBER m_isAdmin NOTIFY valuesChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY valuesChanged)
    Q_PROPERTY(UserViewModel *session MEMBER m_session NOTIFY valuesChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY valuesChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY valuesChanged)
    Q_PROPERTY(QUrl avatarUrl READ avatarUrl NOTIFY valuesChanged)
    Q_PROPERTY(QVariantList tiles READ tiles CONSTANT)
    Q_PROPERTY(bool isLoggingOut READ isLoggingOut NOTIFY isLoggingOutChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QString displayName() const;
    [[nodiscard]] QString initials() const;
    [[nodiscard]] QUrl avatarUrl() const;
    [[nodiscard]] static QVariantList tiles();
    [[nodiscard]] bool isLoggingOut() const { return m_isLoggingOut; }

    Q_INVOKABLE void activate(const QString &tileId, QObject *page);
    // After the confirmation: tells the backend (its answer changes nothing), clears the
    // stored session and identity, and opens the guest home as the only page.
    Q_INVOKABLE void confirmLogout(QObject *page) { logout(page); }
    QCoro::Task<> logout(QObject *page);

Q_SIGNALS:
    void valuesChanged();
    void logoutRequested();
    void isLoggingOutChanged();

private:
    QString m_fullName;
    QString m_image;
    bool m_isAdmin = false;
    QString m_email;
    QPointer<UserViewModel> m_session;
    bool m_isLoggingOut = false;
};
