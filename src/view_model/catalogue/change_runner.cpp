#include "view_model/catalogue/change_runner.h"

#include "utils/utils.h"
#include "view_model/list_answer.h"

#include <QPointer>

QCoro::Task<bool> ChangeRunner::run(QObject *contextObject, qint64 folderId, QString errorPrefix, Send send,
                                    std::function<void()> onAccepted)
{
    QPointer<ChangeRunner> self(this);
    QPointer<QObject> context(contextObject);
    m_busy = true;
    m_notify();
    bool accepted = false;
    try {
        const Json answer = co_await send(m_api);
        if (!self)
            co_return false;
        Utils::showApiResponse(answer, context);
        accepted = ListAnswer::succeeded(answer);
        if (accepted) {
            // Cleaning up never fails the change that has succeeded.
            if (onAccepted)
                onAccepted();
            co_await m_reload(context, folderId);
            if (!self)
                co_return true;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return false;
        Utils::showFailure(errorPrefix, error, context);
    }
    m_busy = false;
    m_notify();
    co_return accepted;
}
