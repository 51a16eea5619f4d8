#include "screens/signin/sign_in_form.h"

#include "utils/app_navigator.h"

#include <QPointer>

void SignInForm::setBusy(bool busy)
{
    if (m_busy != busy) {
        m_busy = busy;
        Q_EMIT busyChanged();
    }
}

void SignInForm::track(QCoro::Task<> request)
{
    setBusy(true);
    await(QPointer<SignInForm>(this), std::move(request));
}

QCoro::Task<> SignInForm::await(QPointer<SignInForm> form, QCoro::Task<> request)
{
    co_await std::move(request);
    if (!form)
        co_return;
    form->setBusy(false);
    // A page that was left (a success replaced it) has no focus to give back.
    if (!AppNavigator::isLeft(form->parent()))
        Q_EMIT form->requestEnded();
}
