#include "view_model/signin/user_view_model.h"

#include "data/storage/session_store.h"
#include "utils/display_text.h"

namespace {

// The texts kept as the screens show them: a backend's megabyte-long name would otherwise
// be written whole into the preferences and read back at every start.
SessionStore::Identity identityOf(const UserModel &user)
{
    return {user.id, DisplayText::clipped(user.fullName.value_or(QString())),
            DisplayText::clipped(user.email.value_or(QString())), DisplayText::clipped(user.role.value_or(QString())),
            user.image.value_or(QString())};
}

// The user as the store gives it back: no phone, no token, an absent id read as 0.
UserModel recordOf(const SessionStore::Identity &identity)
{
    UserModel user;
    user.id = identity.id.value_or(0);
    user.fullName = identity.fullName;
    user.email = identity.email;
    user.role = identity.role;
    user.image = identity.image;
    user.isLoggedIn = true;
    return user;
}

} // namespace

QCoro::Task<bool> UserViewModel::saveUser(UserModel user, QString session)
{
    // Named first: GCC 12 destroys a braced temporary argument of a coroutine call twice.
    SessionStore::Identity identity = identityOf(user);
    SessionStore::Secrets secrets{std::move(session), user.csrfToken.value_or(QString())};
    const UserModel record = recordOf(identity);
    const bool saved = co_await SessionStore::save(std::move(identity), std::move(secrets));
    setUser(saved ? std::optional<UserModel>(record) : std::nullopt);
    co_return saved;
}

QCoro::Task<std::optional<UserModel>> UserViewModel::getUser()
{
    co_return user();
}

const std::optional<UserModel> &UserViewModel::user()
{
    if (!m_read) {
        m_read = true;
        if (const std::optional<SessionStore::Identity> identity = SessionStore::identity())
            m_user = recordOf(*identity);
    }
    return m_user;
}

QCoro::Task<bool> UserViewModel::removeUser()
{
    const bool cleared = co_await SessionStore::clear();
    setUser(std::nullopt);
    co_return cleared;
}

void UserViewModel::setUser(std::optional<UserModel> user)
{
    m_read = true;
    m_user = std::move(user);
}
