#include "screens/access/grant_access_page_state.h"

#include "utils/app_navigator.h"

namespace {

using Kind = AccessControlViewModel::ListKind;

Kind fileList(GrantAccessPageState::Mode mode)
{
    return mode == GrantAccessPageState::Mode::Grant ? Kind::notGrantedFiles : Kind::grantedFiles;
}

Kind quizSetList(GrantAccessPageState::Mode mode)
{
    return mode == GrantAccessPageState::Mode::Grant ? Kind::notGrantedQuizSets : Kind::grantedQuizSets;
}

// The run's requests in order, files first; built outside the coroutine, since GCC 12
// mishandles braced lists inside one.
QList<std::pair<qint64, QString>> runItems(const QList<qint64> &fileIds, const QList<qint64> &quizSetIds)
{
    QList<std::pair<qint64, QString>> items;
    items.reserve(fileIds.size() + quizSetIds.size());
    for (const qint64 id : fileIds)
        items.append({id, QStringLiteral("file")});
    for (const qint64 id : quizSetIds)
        items.append({id, QStringLiteral("quiz_set")});
    return items;
}

} // namespace

GrantAccessPageState::GrantAccessPageState(QObject *parent)
    : QObject(parent)
{
}

void GrantAccessPageState::setViewModel(AccessControlViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel)
        connect(m_viewModel, &AccessControlViewModel::changed, this, &GrantAccessPageState::stateChanged);
    Q_EMIT viewModelChanged();
    Q_EMIT modeChanged();
    Q_EMIT stateChanged();
}

void GrantAccessPageState::setContext(QObject *context)
{
    if (m_context == context)
        return;
    m_context = context;
    Q_EMIT contextChanged();
}

void GrantAccessPageState::setUserId(qint64 userId)
{
    if (m_userId == userId)
        return;
    m_userId = userId;
    Q_EMIT userIdChanged();
}

void GrantAccessPageState::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    if (m_viewModel)
        m_viewModel->clearSelections();
    Q_EMIT modeChanged();
    Q_EMIT stateChanged();
}

PagedListModel *GrantAccessPageState::files() const
{
    return m_viewModel ? m_viewModel->model(fileList(m_mode)) : nullptr;
}

PagedListModel *GrantAccessPageState::quizSets() const
{
    return m_viewModel ? m_viewModel->model(quizSetList(m_mode)) : nullptr;
}

bool GrantAccessPageState::bodyLoading() const
{
    if (!m_viewModel)
        return false;
    const auto waiting = [&](Kind kind) {
        return m_viewModel->state(kind).isLoading && m_viewModel->model(kind)->count() == 0;
    };
    return waiting(fileList(m_mode)) || waiting(quizSetList(m_mode));
}

int GrantAccessPageState::selectedFiles() const
{
    return m_viewModel ? m_viewModel->selectedFileCount() : 0;
}

int GrantAccessPageState::selectedQuizSets() const
{
    return m_viewModel ? m_viewModel->selectedQuizSetCount() : 0;
}

QString GrantAccessPageState::summaryTitle() const
{
    return QStringLiteral("%1 item(s) selected").arg(selectedTotal());
}

QString GrantAccessPageState::summaryDetail() const
{
    QStringList parts;
    if (selectedFiles() > 0)
        parts.append(QStringLiteral("%1 file(s)").arg(selectedFiles()));
    if (selectedQuizSets() > 0)
        parts.append(QStringLiteral("%1 quiz set(s)").arg(selectedQuizSets()));
    return parts.join(QStringLiteral(", "));
}

bool GrantAccessPageState::canAct() const
{
    return m_viewModel && !m_viewModel->isGranting() && !m_running && selectedTotal() > 0;
}

void GrantAccessPageState::act()
{
    if (m_running || !m_viewModel)
        return;
    if (m_mode == Mode::Revoke && selectedTotal() > 0)
        Q_EMIT revokeConfirmationRequested(selectedTotal());
    else
        run(m_mode);
}

void GrantAccessPageState::confirmRevoke()
{
    if (!m_running && m_mode == Mode::Revoke)
        run(Mode::Revoke);
}

QCoro::Task<> GrantAccessPageState::run(Mode mode)
{
    QPointer<GrantAccessPageState> self(this);
    QPointer<AccessControlViewModel> viewModel(m_viewModel);
    if (!viewModel || m_running)
        co_return;
    const bool granting = mode == Mode::Grant;
    const QList<qint64> fileIds = viewModel->selectedFileIds();
    const QList<qint64> quizSetIds = viewModel->selectedQuizSetIds();
    if (fileIds.isEmpty() && quizSetIds.isEmpty()) {
        Q_EMIT snackRequested(granting ? QStringLiteral("Please select at least one item to grant")
                                       : QStringLiteral("Please select at least one item to revoke"),
                              true);
        co_return;
    }
    m_running = true;
    Q_EMIT stateChanged();
    const QString action = granting ? QStringLiteral("grant") : QStringLiteral("revoke");
    const qint64 userId = m_userId;
    const QPointer<QObject> context = m_context;
    const bool onAPage = context != nullptr;
    const QList<std::pair<qint64, QString>> items = runItems(fileIds, quizSetIds);

    int failed = 0;
    for (const auto &item : items) {
        // The page has closed, or is closing: the rest of the run is dropped.
        if (!self || !viewModel || (onAPage && AppNavigator::isLeft(context)))
            co_return;
        const qint64 itemId = item.first;
        const QString itemType = item.second;
        QObject *const screen = context.data();
        const bool ok = co_await viewModel->grantAccess(screen, action, itemId, itemType, userId);
        if (!self || !viewModel)
            co_return;
        if (!ok)
            ++failed;
    }

    if (failed == 0) {
        Q_EMIT snackRequested(granting ? QStringLiteral("Access granted successfully")
                                       : QStringLiteral("Access revoked successfully"),
                              false);
    } else {
        Q_EMIT snackRequested(QStringLiteral("%1 of %2 items could not be %3")
                                  .arg(failed)
                                  .arg(items.size())
                                  .arg(granting ? QStringLiteral("granted") : QStringLiteral("revoked")),
                              true);
    }
    viewModel->clearSelections();
    co_await viewModel->refreshAllData(userId);
    if (!self)
        co_return;
    m_running = false;
    Q_EMIT stateChanged();
}
