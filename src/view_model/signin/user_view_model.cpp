#include "view_model/signin/user_view_model.h"

#include "data/storage/session_store.h"

SessionStore::Identity UserViewModel::identityOf(const UserModel &user)
{
    return {user.id, user.fullName.value_or(QString()), user.email.value_or(QString()), user.role.value_or(QString()),
            user.image.value_or(QString())};
}

QCoro::Task<bool> UserViewModel::saveUser(UserModel user, QString session)
{
    // Named first: GCC 12 destroys a braced temporary argument of a coroutine call twice.
    SessionStore::Identity identity = identityOf(user);
    SessionStore::Secrets secrets{std::move(session), user.csrfToken.value_or(QString())};
    co_return co_await SessionStore::save(std::move(identity), std::move(secrets));
}

QCoro::Task<std::optional<UserModel>> UserViewModel::getUser()
{
    co_return storedUser();
}

std::optional<UserModel> UserViewModel::storedUser()
{
    const std::optional<SessionStore::Identity> identity = SessionStore::identity();
    if (!identity)
        return std::nullopt;
    UserModel user;
    user.id = identity->id;
    user.fullName = identity->fullName;
    user.email = identity->email;
    user.role = identity->role;
    user.image = identity->image;
    user.isLoggedIn = true;
    return user;
}

QCoro::Task<bool> UserViewModel::removeUser()
{
    co_return co_await SessionStore::clear();
}
