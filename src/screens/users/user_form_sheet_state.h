#pragma once

#include "screens/users/user_sheet_state.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

// What the user form sheet decides: add or edit mode, the values it starts with, the photo
// it shows, when a submit may go, and closing once the change and the reload are done (a
// refused change keeps the sheet open with its values).
// A photo can be picked only when adding: the edit request carries none.
class UserFormSheetState : public UserSheetState
{
    Q_OBJECT
    QML_ELEMENT
    // Editing when a user is given; adding without one.
    Q_PROPERTY(bool editing READ editing NOTIFY userChanged)
    Q_PROPERTY(QString initialName READ initialName NOTIFY userChanged)
    Q_PROPERTY(QString initialEmail READ initialEmail NOTIFY userChanged)
    Q_PROPERTY(QString initialPhone READ initialPhone NOTIFY userChanged)
    Q_PROPERTY(bool canPickPhoto READ canPickPhoto NOTIFY userChanged)
    // The picked photo, else the user's current photo when editing; empty for the icon.
    Q_PROPERTY(QUrl photoUrl READ photoUrl NOTIFY photoChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)

public:
    explicit UserFormSheetState(QObject *parent = nullptr);

    [[nodiscard]] bool editing() const { return userRecord().has_value(); }
    [[nodiscard]] QString initialName() const;
    [[nodiscard]] QString initialEmail() const;
    [[nodiscard]] QString initialPhone() const;
    [[nodiscard]] bool canPickPhoto() const { return !editing(); }
    [[nodiscard]] QUrl photoUrl() const;
    [[nodiscard]] bool isSubmitting() const { return m_isSubmitting; }

    // Takes a picked picture as the new user's photo (add mode only).
    Q_INVOKABLE bool pickPhoto(const QUrl &picked);
    // Starts the add or edit when the required values are there; gives whether it started.
    // The password goes as typed; an empty one counts as none.
    Q_INVOKABLE bool submit(const QString &name, const QString &email, const QString &phone, const QString &password);
    // The sheet has closed: a photo picked for it and not uploaded goes.
    Q_INVOKABLE void closed();

    QCoro::Task<> run(QString name, QString email, QString phone, std::optional<QString> password);

Q_SIGNALS:
    void photoChanged();
    void isSubmittingChanged();
    void closeRequested();
    // A started submit has ended; `done` when the backend took the change.
    void finished(bool done);

private:
    void setSubmitting(bool submitting);

    std::optional<QString> m_image;
    bool m_isSubmitting = false;
};
