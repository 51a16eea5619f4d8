/*
 * Stores what a sheet works with and announces changes; setting the same view model or context
 * again emits nothing.
 */
#include "screens/users/user_sheet_state.h"

void UserSheetState::setViewModel(ManageUserViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    Q_EMIT viewModelChanged();
}

void UserSheetState::setContext(QObject *context)
{
    if (m_context == context)
        return;
    m_context = context;
    Q_EMIT contextChanged();
}

void UserSheetState::setUser(const QVariant &user)
{
    // There is no equality check here: an equal user still rebuilds the record and emits
    // userChanged.
    m_userValue = user;
    m_user = ManageUserViewModel::userFrom(user);
    Q_EMIT userChanged();
}
