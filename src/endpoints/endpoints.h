#pragma once

#include <QString>

// URLs that several places need, all under {base}/api/. Query parameters are
// appended by the callers.

class AuthEndpoints
{
public:
    [[nodiscard]] static QString login();
    [[nodiscard]] static QString logout();
    [[nodiscard]] static QString getMe();
    // Only the two registration clients post here; it has no holder member of its own
    // elsewhere, so it stays beside the other auth URLs.
    [[nodiscard]] static QString registerUrl();
};

class UserEndpoints
{
public:
    [[nodiscard]] static QString userList();
    // Callers append the user id to these two.
    [[nodiscard]] static QString updateUser();
    [[nodiscard]] static QString deleteUser();
    [[nodiscard]] static QString makeAdmin();
    [[nodiscard]] static QString removeAdmin();
    [[nodiscard]] static QString changeUserPassword();
};

class FileEndpoints
{
public:
    [[nodiscard]] static QString folderFiles(qint64 folderId);
    [[nodiscard]] static QString changeStatus(qint64 fileId);
};

class QuizSetEndpoints
{
public:
    [[nodiscard]] static QString questionsList(qint64 quizSetId);
    [[nodiscard]] static QString updateQuestions(qint64 quizSetId, qint64 questionId);
};

class AccessEndpoints
{
public:
    [[nodiscard]] static QString userGrantedFiles(qint64 userId);
    [[nodiscard]] static QString userNotGrantedFiles(qint64 userId);
    [[nodiscard]] static QString userGrantedQuizSets(qint64 userId);
    [[nodiscard]] static QString userNotGrantedQuizSets(qint64 userId);
    [[nodiscard]] static QString fileAssignType(qint64 fileId);
    [[nodiscard]] static QString quizSetAssignType(qint64 quizSetId);
};

class NoticeEndpoints
{
public:
    // The id goes as one encoded path segment, whatever characters it holds.
    [[nodiscard]] static QString updateNotice(const QString &id);
};
