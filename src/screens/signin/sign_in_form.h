#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// What the login and registration forms share: the busy state of the form's own request.
// It is the page's, not the view model's, so a request left running on a page that was
// closed holds back no other page.
class SignInForm : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using QObject::QObject;

    [[nodiscard]] bool busy() const { return m_busy; }

Q_SIGNALS:
    void busyChanged();
    // The form's request has ended and its page (the form's parent) is still the one on
    // view: the request was refused or failed.
    void requestEnded();

protected:
    // Marks the form busy until the request ends; the request runs on if the form goes.
    void track(QCoro::Task<> request);

private:
    static QCoro::Task<> await(QPointer<SignInForm> form, QCoro::Task<> request);
    void setBusy(bool busy);

    bool m_busy = false;
};
