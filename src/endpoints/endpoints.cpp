#include "endpoints/endpoints.h"

#include "endpoints/app_url.h"
#include "endpoints/url_builder.h"

namespace {
QString api(QLatin1StringView path)
{
    return AppUrl::api() + path;
}
QString id(qint64 value)
{
    return QString::number(value);
}
} // namespace

QString AuthEndpoints::login() { return api(QLatin1StringView("/auth/login")); }
QString AuthEndpoints::logout() { return api(QLatin1StringView("/auth/logout")); }
QString AuthEndpoints::getMe() { return api(QLatin1StringView("/auth/me")); }
QString AuthEndpoints::registerUrl() { return api(QLatin1StringView("/auth/register")); }

QString UserEndpoints::userList() { return api(QLatin1StringView("/users")); }
QString UserEndpoints::updateUser() { return api(QLatin1StringView("/users/")); }
QString UserEndpoints::deleteUser() { return api(QLatin1StringView("/users/")); }
QString UserEndpoints::makeAdmin() { return api(QLatin1StringView("/admin/grant")); }
QString UserEndpoints::removeAdmin() { return api(QLatin1StringView("/admin/revoke")); }
QString UserEndpoints::changeuserPassword() { return api(QLatin1StringView("/admin/change-password")); }

QString FileEndpoints::folderFiles(qint64 folderId)
{
    return AppUrl::api() + QStringLiteral("/folders/") + id(folderId) + QStringLiteral("/files");
}
QString FileEndpoints::changeStatus(qint64 fileId)
{
    return AppUrl::api() + QStringLiteral("/admin/files/") + id(fileId) + QStringLiteral("/status");
}

QString QuizSetEndpoints::questionsList(qint64 quizSetId)
{
    return AppUrl::api() + QStringLiteral("/quiz-sets/") + id(quizSetId) + QStringLiteral("/questions");
}
QString QuizSetEndpoints::updateQuestions(qint64 quizSetId, qint64 questionId)
{
    return questionsList(quizSetId) + QLatin1Char('/') + id(questionId);
}

namespace {
QString adminUser(qint64 userId, QLatin1StringView tail)
{
    return AppUrl::api() + QStringLiteral("/admin/users/") + id(userId) + tail;
}
} // namespace

QString AccessEndpoints::userGrantedFiles(qint64 userId) { return adminUser(userId, QLatin1StringView("/files/granted")); }
QString AccessEndpoints::userNotGrantedFiles(qint64 userId) { return adminUser(userId, QLatin1StringView("/files/not-granted")); }
QString AccessEndpoints::userGrantedQuizSets(qint64 userId) { return adminUser(userId, QLatin1StringView("/quiz-sets/granted")); }
QString AccessEndpoints::userNotGrantedQuizSets(qint64 userId) { return adminUser(userId, QLatin1StringView("/quiz-sets/not-granted")); }
QString AccessEndpoints::fileAssignType(qint64 fileId)
{
    return AppUrl::api() + QStringLiteral("/admin/files/") + id(fileId) + QStringLiteral("/access-type");
}
QString AccessEndpoints::quizSetAssignType(qint64 quizSetId)
{
    return AppUrl::api() + QStringLiteral("/admin/quiz-sets/") + id(quizSetId) + QStringLiteral("/access-type");
}

QString NoticeEndpoints::updateNotice(const QString &noticeId)
{
    return UrlBuilder::api({QStringLiteral("notices"), noticeId});
}
