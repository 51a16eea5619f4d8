#pragma once

#include "view_model/signin/user_view_model.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The learner home: who is shown (the signed-in user's record in the session store it is
// given, else what the opener passed), the tiles for this user and what each tile does.
class UserHomeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // What the opener passed; fixed for the page's life.
    Q_PROPERTY(QString fullName MEMBER m_fullName NOTIFY shownChanged)
    Q_PROPERTY(QString image MEMBER m_image NOTIFY shownChanged)
    Q_PROPERTY(bool isAdmin MEMBER m_isAdmin NOTIFY shownChanged)
    Q_PROPERTY(bool fromAdmin MEMBER m_fromAdmin NOTIFY shownChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY shownChanged)
    Q_PROPERTY(UserViewModel *session MEMBER m_session NOTIFY shownChanged)

    Q_PROPERTY(QString shownName READ shownName NOTIFY shownChanged)
    Q_PROPERTY(QString shownImage READ shownImage NOTIFY shownChanged)
    Q_PROPERTY(QString shownEmail READ shownEmail NOTIFY shownChanged)
    Q_PROPERTY(QString welcomeText READ welcomeText NOTIFY shownChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY shownChanged)
    Q_PROPERTY(QString drawerName READ drawerName NOTIFY shownChanged)
    Q_PROPERTY(QString roleBadge READ roleBadge NOTIFY shownChanged)
    Q_PROPERTY(QUrl avatarUrl READ avatarUrl NOTIFY shownChanged)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY shownChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QString shownName() const { return m_storedName.value_or(m_fullName); }
    [[nodiscard]] QString shownImage() const { return m_storedImage.value_or(m_image); }
    [[nodiscard]] QString shownEmail() const { return m_storedEmail.value_or(m_email); }
    [[nodiscard]] QString welcomeText() const;
    [[nodiscard]] QString initials() const;
    [[nodiscard]] QString drawerName() const;
    [[nodiscard]] QString roleBadge() const;
    [[nodiscard]] QUrl avatarUrl() const;
    [[nodiscard]] QVariantList tiles() const;

    // Reads the signed-in user once; the shown values follow it when a user is signed in.
    Q_INVOKABLE void load();

    // Runs a tile's action on the page's behalf. The logout tile asks for confirmation
    // first (logoutRequested); the page then calls the application's logout.
    Q_INVOKABLE void activate(const QString &tileId, QObject *page);

Q_SIGNALS:
    void shownChanged();
    void logoutRequested();

private:
    QString m_fullName;
    QString m_image;
    bool m_isAdmin = false;
    bool m_fromAdmin = false;
    QString m_email;
    QPointer<UserViewModel> m_session;
    std::optional<QString> m_storedName;
    std::optional<QString> m_storedImage;
    std::optional<QString> m_storedEmail;
};

// The link of a profile picture under the resource folder; empty for no picture.
[[nodiscard]] QUrl profilePictureUrl(const QString &image);
