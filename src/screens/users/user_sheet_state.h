#pragma once

#include "view_model/users/manage_user_view_model.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What both user sheets are given: the shared user view model, the screen whose banners
// report the outcome, and the user the sheet works on (the list's "record" role).
class UserSheetState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ManageUserViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QObject *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QVariant user READ user WRITE setUser NOTIFY userChanged)

public:
    using QObject::QObject;

    [[nodiscard]] ManageUserViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(ManageUserViewModel *viewModel);
    [[nodiscard]] QObject *context() const { return m_context; }
    void setContext(QObject *context);
    [[nodiscard]] QVariant user() const { return m_userValue; }
    void setUser(const QVariant &user);
    [[nodiscard]] const std::optional<UserModel> &userRecord() const { return m_user; }

Q_SIGNALS:
    void viewModelChanged();
    void contextChanged();
    void userChanged();

protected:
    QPointer<ManageUserViewModel> m_viewModel;
    QPointer<QObject> m_context;

private:
    QVariant m_userValue;
    std::optional<UserModel> m_user;
};
