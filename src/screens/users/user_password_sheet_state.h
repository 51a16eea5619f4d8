#pragma once

#include "screens/users/user_sheet_state.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// What the password sheet decides: the six live rules, when the rules panel shows, and the
// one submit at a time that sends the new password for the sheet's user and then closes
// the sheet (a refused one keeps it open).
class UserPasswordSheetState : public UserSheetState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY textChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY textChanged)
    // Set by the first typed character of the new password or by a press; never cleared.
    Q_PROPERTY(bool touched READ touched NOTIFY touchedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool hasMinLength READ hasMinLength NOTIFY textChanged)
    Q_PROPERTY(bool hasUppercase READ hasUppercase NOTIFY textChanged)
    Q_PROPERTY(bool hasLowercase READ hasLowercase NOTIFY textChanged)
    Q_PROPERTY(bool hasDigit READ hasDigit NOTIFY textChanged)
    Q_PROPERTY(bool hasSpecial READ hasSpecial NOTIFY textChanged)
    Q_PROPERTY(bool passwordsMatch READ passwordsMatch NOTIFY textChanged)
    Q_PROPERTY(bool allValid READ allValid NOTIFY textChanged)

public:
    explicit UserPasswordSheetState(QObject *parent = nullptr);
    ~UserPasswordSheetState() override;

    [[nodiscard]] QString password() const { return m_password; }
    void setPassword(const QString &password);
    [[nodiscard]] QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString &confirmation);
    [[nodiscard]] bool touched() const { return m_touched; }
    [[nodiscard]] bool busy() const { return m_busy; }

    [[nodiscard]] bool hasMinLength() const;
    [[nodiscard]] bool hasUppercase() const;
    [[nodiscard]] bool hasLowercase() const;
    [[nodiscard]] bool hasDigit() const;
    [[nodiscard]] bool hasSpecial() const;
    [[nodiscard]] bool passwordsMatch() const;
    [[nodiscard]] bool allValid() const;

    // The button's press: shows the rules and, when they all hold and no submit runs,
    // sends the password and closes the sheet. Gives whether it started.
    Q_INVOKABLE bool submit();
    // The sheet was closed by the user: a submit still waiting sends nothing, and nothing
    // closes once the change has been handled.
    Q_INVOKABLE void dismissed();

    QCoro::Task<> run();

Q_SIGNALS:
    void textChanged();
    void touchedChanged();
    void busyChanged();
    // Take the keyboard focus away from the fields.
    void focusReleaseRequested();
    void closeRequested();
    // A started submit has ended; `done` when the backend took the new password.
    void finished(bool done);

private:
    void setBusy(bool busy);

    QString m_password;
    QString m_confirmation;
    bool m_touched = false;
    bool m_busy = false;
    bool m_submitting = false;
    bool m_dismissed = false;
};
