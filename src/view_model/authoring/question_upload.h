#pragma once

#include "data/json.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class QHttpMultiPart;
class QuestionDraft;

// The one multipart request that adds or edits a question (its answer is read by ApiReply).
class QuestionUpload
{
public:
    // The form of the draft as it is now (texts trimmed, formatting moved with them, each
    // attachment from memory or streamed from its file); nothing reads the draft after it.
    [[nodiscard]] static std::unique_ptr<QHttpMultiPart> form(const QuestionDraft &draft, qint64 quizSetId,
                                                              const QString &url);
    // Sends the form with the session, within the upload's deadline; a failure to send
    // comes back as an unsuccessful answer.
    [[nodiscard]] static QCoro::Task<Json> send(QString url, std::unique_ptr<QHttpMultiPart> body);
};
