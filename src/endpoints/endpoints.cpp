#include "endpoints/endpoints.h"

#include "endpoints/url_builder.h"

namespace {
QString id(qint64 value)
{
    return QString::number(value);
}
QString api(std::initializer_list<QString> segments)
{
    return UrlBuilder::api(QStringList(segments));
}
} // namespace

QString AuthEndpoints::login() { return api({QStringLiteral("auth"), QStringLiteral("login")}); }
QString AuthEndpoints::logout() { return api({QStringLiteral("auth"), QStringLiteral("logout")}); }
QString AuthEndpoints::getMe() { return api({QStringLiteral("auth"), QStringLiteral("me")}); }
QString AuthEndpoints::registerUrl() { return api({QStringLiteral("auth"), QStringLiteral("register")}); }

QString UserEndpoints::userList() { return api({QStringLiteral("users")}); }
// Callers append the user id: these end in a slash.
QString UserEndpoints::updateUser() { return api({QStringLiteral("users")}) + QLatin1Char('/'); }
QString UserEndpoints::deleteUser() { return api({QStringLiteral("users")}) + QLatin1Char('/'); }
QString UserEndpoints::makeAdmin() { return api({QStringLiteral("admin"), QStringLiteral("grant")}); }
QString UserEndpoints::removeAdmin() { return api({QStringLiteral("admin"), QStringLiteral("revoke")}); }
QString UserEndpoints::changeUserPassword() { return api({QStringLiteral("admin"), QStringLiteral("change-password")}); }

QString FileEndpoints::folderFiles(qint64 folderId)
{
    return api({QStringLiteral("folders"), id(folderId), QStringLiteral("files")});
}
QString FileEndpoints::changeStatus(qint64 fileId)
{
    return api({QStringLiteral("admin"), QStringLiteral("files"), id(fileId), QStringLiteral("status")});
}

QString QuizSetEndpoints::questionsList(qint64 quizSetId)
{
    return api({QStringLiteral("quiz-sets"), id(quizSetId), QStringLiteral("questions")});
}
QString QuizSetEndpoints::updateQuestions(qint64 quizSetId, qint64 questionId)
{
    return api({QStringLiteral("quiz-sets"), id(quizSetId), QStringLiteral("questions"), id(questionId)});
}

namespace {
QString adminUser(qint64 userId, const QString &kind, const QString &which)
{
    return api({QStringLiteral("admin"), QStringLiteral("users"), id(userId), kind, which});
}
} // namespace

QString AccessEndpoints::userGrantedFiles(qint64 userId)
{
    return adminUser(userId, QStringLiteral("files"), QStringLiteral("granted"));
}
QString AccessEndpoints::userNotGrantedFiles(qint64 userId)
{
    return adminUser(userId, QStringLiteral("files"), QStringLiteral("not-granted"));
}
QString AccessEndpoints::userGrantedQuizSets(qint64 userId)
{
    return adminUser(userId, QStringLiteral("quiz-sets"), QStringLiteral("granted"));
}
QString AccessEndpoints::userNotGrantedQuizSets(qint64 userId)
{
    return adminUser(userId, QStringLiteral("quiz-sets"), QStringLiteral("not-granted"));
}
QString AccessEndpoints::fileAssignType(qint64 fileId)
{
    return api({QStringLiteral("admin"), QStringLiteral("files"), id(fileId), QStringLiteral("access-type")});
}
QString AccessEndpoints::quizSetAssignType(qint64 quizSetId)
{
    return api({QStringLiteral("admin"), QStringLiteral("quiz-sets"), id(quizSetId), QStringLiteral("access-type")});
}

QString NoticeEndpoints::updateNotice(const QString &noticeId)
{
    return api({QStringLiteral("notices"), noticeId});
}
