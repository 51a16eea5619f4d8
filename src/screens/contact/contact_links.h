#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The operators' contact details (settings of the build) and what the contact and
// forgot-password pages do with them: open them through the URL launcher and copy them
// to the clipboard. Outcomes worth telling the user arrive as snack-bar messages.
class ContactLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QString mapLink READ mapLink CONSTANT)
    Q_PROPERTY(QString facebookUrl READ facebookUrl CONSTANT)
    Q_PROPERTY(QString facebookHandle READ facebookHandle CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static QString email();
    [[nodiscard]] static QString phone();
    [[nodiscard]] static QString mapLink();
    [[nodiscard]] static QString facebookUrl();
    [[nodiscard]] static QString facebookHandle();
    // The mail web client's compose window, addressed to the contact e-mail.
    [[nodiscard]] static QUrl composeUrl();
    // tel:<phone>
    [[nodiscard]] static QUrl phoneUrl();

    // The four cards. Each completes when the launcher has answered.
    QCoro::Task<> launchGmail();
    QCoro::Task<> makePhoneCall();
    QCoro::Task<> openMap();
    QCoro::Task<> openFacebook();
    // The forgot-password page's button: a link nothing can open is only logged.
    QCoro::Task<> contactAdmin();
    void copyToClipboard(const QString &text);

    Q_INVOKABLE void tapEmail() { launchGmail(); }
    Q_INVOKABLE void tapPhone() { makePhoneCall(); }
    Q_INVOKABLE void tapMap() { openMap(); }
    Q_INVOKABLE void tapFacebook() { openFacebook(); }
    Q_INVOKABLE void tapContactAdmin() { contactAdmin(); }
    Q_INVOKABLE void copy(const QString &text) { copyToClipboard(text); }

Q_SIGNALS:
    void snackBarRequested(const QString &message, bool success);

private:
    // Opens the link when the launcher says it can, else reports `failure`.
    QCoro::Task<> launchIfPossible(QUrl url, QString failure);
    // Asks, then opens whatever the answer; only an exception reports `failure`.
    QCoro::Task<> launchRegardless(QUrl url, QString failure);
};
