/*
 * Turns typing into a delayed, case-insensitive search: a changed text is announced at once and
 * starts a single-shot timer, whose timeout rebuilds the match list and emits changed.
 */
#include "view_model/access/give_access_view_model.h"

#include "data/timings.h"

GiveAccessViewModel::GiveAccessViewModel(QObject *parent)
    : QObject(parent)
{
    m_debounce.setSingleShot(true);
    connect(&m_debounce, &QTimer::timeout, this, &GiveAccessViewModel::debouncedSearch);
}

void GiveAccessViewModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    // Starting a running timer restarts its countdown, so steady typing runs no search.
    m_debounce.start(Timings::current().accessSearchDebounce);
}

void GiveAccessViewModel::debouncedSearch()
{
    const QString query = m_searchText.trimmed().toLower();
    m_matches.clear();
    // A blank query leaves the matches empty; without this test contains() would accept every
    // user, since any text contains the empty string.
    if (!query.isEmpty()) {
        const auto matches = [&](const UserModel &user) {
            return user.fullName.value_or(QString()).toLower().contains(query)
                || user.email.value_or(QString()).toLower().contains(query);
        };
        for (const QList<UserModel> *list : {&m_users, &m_admins})
            std::copy_if(list->cbegin(), list->cend(), std::back_inserter(m_matches), matches);
    }
    Q_EMIT changed();
}
