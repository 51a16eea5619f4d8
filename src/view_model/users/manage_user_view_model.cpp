#include "view_model/users/manage_user_view_model.h"

#include "data/app_exception.h"
#include "data/response_normalizer.h"
#include "data/timings.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "utils/display_text.h"
#include "utils/image_compressor.h"
#include "utils/pause.h"
#include "utils/utils.h"
#include "view_model/users/user_presentation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isFilled(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

// Overwrites a password's characters before letting it go, so the text does not linger in
// the freed memory of a view model that lives as long as the application.
void wipe(std::optional<QString> &secret)
{
    if (secret)
        secret->fill(QChar(u'\0'));
    secret.reset();
}

// Built outside the coroutines: GCC 12 mishandles braced lists inside them.
QString userUrl(qint64 id)
{
    return UrlBuilder::api({QStringLiteral("users"), QString::number(id)});
}

Json registrationFields(const QString &name, const QString &email, const QString &phone, const QString &password)
{
    return Json{{"full_name", JsonText::toStd(name)},
                {"email", JsonText::toStd(email)},
                {"phone", JsonText::toStd(phone)},
                {"password", JsonText::toStd(password)}};
}

Json profileBody(const QString &name, const QString &phone, const QString &email)
{
    return Json{{"full_name", JsonText::toStd(name)}, {"phone", JsonText::toStd(phone)}, {"email", JsonText::toStd(email)}};
}

Json userIdBody(const Json &id)
{
    return Json{{"user_id", id}};
}

QList<RecordListModel<UserModel>::Role> userRoles()
{
    using Record = UserModel;
    return {
        {"userId", [](const Record &u) { return u.id ? QVariant(*u.id) : QVariant(); }},
        {"hasId", [](const Record &u) { return u.id.has_value(); }},
        // What a card shows of the backend's texts is clipped (see DisplayText); the record
        // handed to the sheets keeps them whole.
        {"fullName", [](const Record &u) { return DisplayText::clipped(u.fullName.value_or(QString())); }},
        {"title", [](const Record &u) { return DisplayText::clipped(UserPresentation::title(u)); }},
        {"dialogName", [](const Record &u) { return DisplayText::clipped(UserPresentation::dialogName(u)); }},
        {"email", [](const Record &u) { return DisplayText::clipped(u.email.value_or(QString())); }},
        {"emailOrDash", [](const Record &u) { return u.email ? DisplayText::clipped(*u.email) : QStringLiteral("—"); }},
        {"hasEmail", [](const Record &u) { return u.email.has_value(); }},
        {"phone", [](const Record &u) { return DisplayText::clipped(u.phone.value_or(QString())); }},
        {"imageUrl", [](const Record &u) { return UserPresentation::avatarUrl(u); }},
        {"initials", [](const Record &u) { return UserPresentation::initials(u.fullName); }},
        {"isAdmin", [](const Record &u) { return UserPresentation::isAdmin(u); }},
        {"offersMakeAdmin", [](const Record &u) { return UserPresentation::offersMakeAdmin(u); }},
    };
}

} // namespace

UserListModel::UserListModel(QObject *parent)
    : RecordListModel<UserModel>(userRoles(), parent)
{
}

ManageUserViewModel::ManageUserViewModel(QObject *parent)
    : QObject(parent)
    , m_list(this,
             {PagedLoader<UserModel, UserListModel>::itemsUnder("users", false, m_log),
              [this](const Json &answer) { parsePagination(answer); }, false, {}, kPageSize},
             m_log, [this] { Q_EMIT changed(); })
{
    m_debounceTimer.setSingleShot(true);
    connect(&m_debounceTimer, &QTimer::timeout, this, [this] {
        m_list.setSearchAsGiven(m_pendingQuery.trimmed());
        fetchUsers(m_pendingContext);
    });
    connect(usersModel(), &PagedListModel::nextPageRequested, this, [this] { fetchNextPage(m_pendingContext); });
}

ManageUserViewModel::~ManageUserViewModel()
{
    wipe(m_password);
    removeOwnCopy();
}

void ManageUserViewModel::setRole(std::optional<QString> role)
{
    if (role && role->isEmpty())
        role.reset();
    if (m_role == role)
        return;
    m_role = std::move(role);
    Q_EMIT changed();
}

void ManageUserViewModel::setRoleText(const QString &role)
{
    setRole(role.isEmpty() ? std::nullopt : std::optional<QString>(role));
}

QUrl ManageUserViewModel::imageUrl() const
{
    return m_image ? QUrl::fromLocalFile(*m_image) : QUrl();
}

QString ManageUserViewModel::listUrl(qint64 page) const
{
    UrlBuilder::Query query{{QStringLiteral("page"), QString::number(page)},
                            {QStringLiteral("per_page"), QString::number(kPageSize)},
                            {QStringLiteral("sort_by"), QStringLiteral("created_at")},
                            {QStringLiteral("sort_order"), QStringLiteral("DESC")}};
    if (!m_list.search().isEmpty())
        query.append({QStringLiteral("search"), m_list.search()});
    if (m_role)
        query.append({QStringLiteral("role"), *m_role});
    return UrlBuilder::withQuery(UserEndpoints::userList(), query);
}

void ManageUserViewModel::parsePagination(const Json &answer)
{
    ListAnswer::readPaging(answer, "pagination",
                           {{"total", [this](qint64 value) { m_list.total = value; }},
                            {"current_page", [this](qint64 value) { m_list.currentPage = value; }},
                            {"last_page", [this](qint64 value) { m_list.lastPage = value; }}},
                           m_log);
}

QCoro::Task<> ManageUserViewModel::fetchUsers(QObject *context)
{
    m_pendingContext = context;
    co_await loadFirstPage(context);
}

QCoro::Task<> ManageUserViewModel::loadFirstPage(QObject *context)
{
    m_list.resetPaging();
    co_await m_list.load(context, listUrl(1), true, QStringLiteral("Error fetching users: "));
}

QCoro::Task<> ManageUserViewModel::fetchNextPage(QObject *context)
{
    co_await m_list.loadNext(context, listUrl(m_list.currentPage + 1), QStringLiteral("Error loading more users: "));
}

void ManageUserViewModel::searchUsers(QObject *context, const QString &query)
{
    m_pendingQuery = query;
    m_pendingContext = context;
    m_debounceTimer.start(Timings::current().userSearchDebounce);
}

QCoro::Task<> ManageUserViewModel::addUser(QObject *contextObject)
{
    QPointer<ManageUserViewModel> self(this);
    QPointer<QObject> context(contextObject);
    if (!isFilled(m_name) || !isFilled(m_email) || !isFilled(m_phone) || !isFilled(m_password)) {
        wipe(m_password);
        Utils::showErrorBanner(QStringLiteral("Full Name, Email, Phone, and Password are required"), context);
        co_return;
    }
    const QString email = m_email->toLower();
    const QList<UserModel> &loaded = m_list.records();
    const bool duplicate = std::any_of(loaded.cbegin(), loaded.cend(), [&](const UserModel &user) {
        return user.email && user.email->toLower() == email;
    });
    if (duplicate) {
        wipe(m_password);
        Utils::showErrorBanner(QStringLiteral("Email already exists"), context);
        co_return;
    }
    Q_EMIT changed();
    Json fields = registrationFields(*m_name, *m_email, *m_phone, *m_password);
    wipe(m_password);
    try {
        const Json map = co_await m_api.postMultipartResponse(std::move(fields), m_image);
        if (!self)
            co_return;
        if (!co_await showAndReload(context, map, true))
            co_return;
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        Utils::showFailure(QStringLiteral("Error adding user: "), error, context);
    }
    Q_EMIT changed();
}

QCoro::Task<> ManageUserViewModel::editUser(QObject *contextObject, UserModel user)
{
    QPointer<ManageUserViewModel> self(this);
    QPointer<QObject> context(contextObject);
    if (!isFilled(m_name) || !isFilled(m_phone)) {
        wipe(m_password);
        Utils::showErrorBanner(QStringLiteral("Full Name and Phone are required"), context);
        co_return;
    }
    Q_EMIT changed();
    try {
        if (!m_email)
            throw FormatError(QStringLiteral("the user has no e-mail"));
        if (!user.id)
            throw FormatError(QStringLiteral("the user has no id"));
        Json body = profileBody(*m_name, *m_phone, *m_email);
        if (isFilled(m_password))
            body["password"] = JsonText::toStd(*m_password);
        wipe(m_password);
        const Json map = co_await m_api.getPutResponse(userUrl(*user.id), std::move(body));
        if (!self)
            co_return;
        if (!co_await showAndReload(context, map, true))
            co_return;
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        wipe(m_password);
        Utils::showFailure(QStringLiteral("Error updating user: "), error, context);
    }
    Q_EMIT changed();
}

QCoro::Task<bool> ManageUserViewModel::showAndReload(QPointer<QObject> context, Json answer, bool clearForm)
{
    QPointer<ManageUserViewModel> self(this);
    Utils::showApiResponse(answer, context);
    if (!isSuccess(answer))
        co_return true;
    if (clearForm)
        clearFields();
    co_await pauseFor(Timings::current().userReloadPause);
    if (!self)
        co_return false;
    if (m_pendingContext)
        co_await loadFirstPage(m_pendingContext);
    else
        co_await fetchUsers(context);
    co_return !self.isNull();
}

QCoro::Task<> ManageUserViewModel::sendChange(QObject *contextObject, QString url, std::optional<Json> body,
                                              QString errorPrefix)
{
    QPointer<ManageUserViewModel> self(this);
    QPointer<QObject> context(contextObject);
    Q_EMIT changed();
    try {
        Json map;
        if (body)
            map = co_await m_api.getPostApiResponse(url, std::move(*body));
        else
            map = co_await m_api.getDeleteApiResponse(url);
        if (!self)
            co_return;
        if (!co_await showAndReload(context, map, false))
            co_return;
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        Utils::showFailure(errorPrefix, error, context);
    }
    Q_EMIT changed();
}

QCoro::Task<> ManageUserViewModel::deleteUser(QObject *context, UserModel user)
{
    const QString prefix = QStringLiteral("Error deleting user: ");
    if (!user.id) {
        Utils::showErrorBanner(prefix + QStringLiteral("the user has no id"), context);
        co_return;
    }
    co_await sendChange(context, userUrl(*user.id), std::nullopt, prefix);
}

QCoro::Task<> ManageUserViewModel::makeAdmin(QObject *context, UserModel user)
{
    const QString prefix = QStringLiteral("Error Make Admin: ");
    if (!user.id) {
        Utils::showErrorBanner(prefix + QStringLiteral("the user has no id"), context);
        co_return;
    }
    co_await sendChange(context, UserEndpoints::makeAdmin(), userIdBody(Json(*user.id)), prefix);
}

QCoro::Task<> ManageUserViewModel::removeAdmin(QObject *context, UserModel user)
{
    const QString prefix = QStringLiteral("Error removing admin: ");
    if (!user.id) {
        Utils::showErrorBanner(prefix + QStringLiteral("the user has no id"), context);
        co_return;
    }
    // The backend takes the id of a revoke as its decimal text.
    co_await sendChange(context, UserEndpoints::removeAdmin(), userIdBody(Json(std::to_string(*user.id))), prefix);
}

QCoro::Task<> ManageUserViewModel::changeUserPassword(QObject *context, Json body)
{
    co_await sendChange(context, UserEndpoints::changeUserPassword(), std::move(body),
                        QStringLiteral("Error change user password: "));
}

bool ManageUserViewModel::pickImage(const QUrl &picked)
{
    const QString source = picked.isLocalFile() ? picked.toLocalFile() : picked.toString();
    if (source.isEmpty())
        return false;
    try {
        if (!m_photoDir)
            m_photoDir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("ovik-users-XXXXXX")));
        if (!m_photoDir->isValid())
            throw std::runtime_error("no private folder for the photo");
        // Named by the time; two picks in one millisecond must not share a file.
        qint64 stamp = QDateTime::currentMSecsSinceEpoch();
        const auto copyPath = [&] { return m_photoDir->filePath(QStringLiteral("compressed_%1.jpg").arg(stamp)); };
        while (QFileInfo::exists(copyPath()))
            ++stamp;
        const QString target = copyPath();
        const std::optional<QString> written = ImageCompressor::compressToJpeg(source, target);
        if (!written && !QFileInfo(source).isFile())
            throw std::runtime_error("the picked file cannot be read");
        removeOwnCopy();
        if (written) {
            m_image = *written;
            m_ownCopy = *written;
        } else {
            qCWarning(m_log) << "the picked photo could not be compressed; it goes as picked";
            m_image = source;
        }
    } catch (const std::exception &error) {
        qCWarning(m_log) << "photo not taken:" << error.what();
        return false;
    }
    Q_EMIT changed();
    return true;
}

void ManageUserViewModel::removeOwnCopy()
{
    if (!m_ownCopy)
        return;
    if (QFile::exists(*m_ownCopy) && !QFile::remove(*m_ownCopy))
        qCWarning(m_log) << "could not remove the photo copy";
    m_ownCopy.reset();
}

void ManageUserViewModel::discardImage()
{
    if (!m_image && !m_ownCopy)
        return;
    removeOwnCopy();
    m_image.reset();
    Q_EMIT changed();
}

void ManageUserViewModel::setFields(std::optional<QString> password, std::optional<QString> name,
                                    std::optional<QString> email, std::optional<QString> phone,
                                    std::optional<QString> image)
{
    wipe(m_password);
    m_password = std::move(password);
    m_name = std::move(name);
    m_email = std::move(email);
    m_phone = std::move(phone);
    if (m_image != image) {
        // A photo other than our copy replaces it; the copy is no longer needed.
        if (m_ownCopy && image != m_ownCopy)
            removeOwnCopy();
        m_image = std::move(image);
    }
    Q_EMIT changed();
}

void ManageUserViewModel::clearFields()
{
    m_name.reset();
    m_email.reset();
    m_phone.reset();
    wipe(m_password);
    removeOwnCopy();
    m_image.reset();
    m_list.setSearchAsGiven(QString());
    m_list.notify();
}

std::optional<UserModel> ManageUserViewModel::userFrom(const QVariant &value)
{
    if (!value.canConvert<UserModel>())
        return std::nullopt;
    return value.value<UserModel>();
}

void ManageUserViewModel::loadUsers(QObject *context)
{
    fetchUsers(context);
}

void ManageUserViewModel::openList(QObject *context)
{
    m_debounceTimer.stop();
    m_pendingQuery.clear();
    m_list.setSearchAsGiven(QString());
    fetchUsers(context);
}

void ManageUserViewModel::loadNextPage(QObject *context)
{
    fetchNextPage(context);
}

void ManageUserViewModel::requestDelete(QObject *context, const QVariant &user)
{
    if (const auto record = userFrom(user))
        deleteUser(context, *record);
}

void ManageUserViewModel::requestMakeAdmin(QObject *context, const QVariant &user)
{
    if (const auto record = userFrom(user))
        makeAdmin(context, *record);
}

void ManageUserViewModel::requestRemoveAdmin(QObject *context, const QVariant &user)
{
    if (const auto record = userFrom(user))
        removeAdmin(context, *record);
}
