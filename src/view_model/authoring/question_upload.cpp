/*
 * Builds the multipart body of one question from its draft and posts it. form() runs in one go: it
 * adds the trimmed texts, then the attachments, and keeps a parallel record of what it added for
 * the debug log. The finished body is handed to send(), a coroutine that takes ownership of it,
 * waits for the session headers and posts it. The draft is read in form() only, so later edits
 * can't change a request under way. A standard exception in send() becomes a Json answer with
 * success set to false, so callers handle one kind of result.
 */
#include "view_model/authoring/question_upload.h"

#include "data/app_exception.h"
#include "data/network/api_reply.h"
#include "data/network/http_transport.h"
#include "data/network/multipart_form.h"
#include "data/network/network_api_service.h"
#include "data/timings.h"
#include "model/authoring/editor_text.h"
#include "view_model/authoring/question_draft.h"

#include <QFileInfo>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcAuthoring)

std::unique_ptr<QHttpMultiPart> QuestionUpload::form(const QuestionDraft &draft, qint64 quizSetId, const QString &url)
{
    MultipartForm form;
    QStringList logged;
    // Text fields are added through this helper so that the log shows the same names and values as
    // the form.
    const auto field = [&](const QString &name, const QString &value) {
        form.addText(name, value);
        logged.append(name + QLatin1Char('=') + value);
    };

    field(QStringLiteral("quiz_set_id"), QString::number(quizSetId));
    // The formatting counts offsets in the text as typed; the text goes trimmed, so the
    // ranges move with it and still cover the characters the author chose.
    const EditorText::Trimmed question = EditorText::trim(draft.questionText().value_or(QString()));
    const EditorText::Trimmed passage = EditorText::trim(draft.optionalText().value_or(QString()));
    if (!question.text.isEmpty())
        field(QStringLiteral("question"), question.text);
    // Unlike the question and the passage, this field is sent even when it is empty. A typed " b "
    // goes out as "B".
    field(QStringLiteral("correct_answer"), EditorText::trim(draft.correctAnswer().value_or(QString())).text.toUpper());
    if (draft.questionType() && !draft.questionType()->isEmpty())
        field(QStringLiteral("question_type"), draft.questionType()->toLower());
    if (!passage.text.isEmpty())
        field(QStringLiteral("optional_text"), passage.text);
    // The ranges move by the number of characters trimmed in front and are bounded by the trimmed
    // length. For "  Hello " the shift is 2 and the length 5, so a range that began at offset 2
    // begins at 0 in the text that is sent.
    const WordFormattingRanges questionRanges =
        draft.questionFormatting().shiftedInto(question.leading, int(question.text.size()));
    const WordFormattingRanges passageRanges =
        draft.optionalFormatting().shiftedInto(passage.leading, int(passage.text.size()));
    // Without a JSON string for the ranges the field is left out altogether, rather than sent
    // empty.
    if (const auto json = questionRanges.toJsonString())
        field(QStringLiteral("question_word_formatting"), *json);
    if (const auto json = passageRanges.toJsonString())
        field(QStringLiteral("optional_word_formatting"), *json);
    // The letter ties a choice's text to its file: both part names are built from
    // QuestionDraft::letter(i). A choice without text adds no field, and hasText() is checked
    // before the text is dereferenced.
    for (int i = 0; i < 4; ++i) {
        const QuizChoiceInput &choice = draft.choices()[i];
        if (choice.hasText())
            field(QStringLiteral("choice_%1_text").arg(QuestionDraft::letter(i)), EditorText::trim(*choice.text).text);
    }

    QStringList parts;
    // A picture goes from memory; audio and video stream from their files.
    const auto filePart = [&](const QString &name, const QString &fileName, const QString &type,
                              const std::optional<QByteArray> &bytes, const std::optional<QString> &source) {
        qint64 length = 0;
        // A source path wins over bytes when both are set. The length worked out here goes to the
        // log only; the form doesn't get it.
        if (source) {
            form.addFile(name, fileName, type.toUtf8(), *source);
            length = QFileInfo(*source).size();
        } else {
            form.addBytes(name, fileName, type.toUtf8(), bytes.value_or(QByteArray()));
            length = bytes ? bytes->size() : 0;
        }
        parts.append(QStringLiteral("%1 => filename=%2, contentType=%3, length=%4")
                         .arg(name, fileName, type)
                         .arg(length));
    };
    // A part without a file name would read as a text field: an empty name counts as none.
    const auto nameOr = [](const std::optional<QString> &name, const QString &fallback) {
        return name && !name->isEmpty() ? *name : fallback;
    };
    // The content type is dereferenced for the part, so a question file without one is not
    // attached.
    if (draft.hasQuestionFile() && draft.questionFileMimeType())
        filePart(QStringLiteral("question_file"), nameOr(draft.questionFileName(), QStringLiteral("question_file")),
                 *draft.questionFileMimeType(), draft.questionFileBytes(), draft.questionFileSource());
    for (int i = 0; i < 4; ++i) {
        const QuizChoiceInput &c = draft.choices()[i];
        if (c.hasFile())
            filePart(QStringLiteral("choice_%1_file").arg(QuestionDraft::letter(i)),
                     nameOr(c.fileName, QStringLiteral("choice_") + QuestionDraft::letter(i)), *c.mimeType, c.bytes,
                     c.source);
    }

    qCDebug(lcAuthoring).noquote() << "[POST]" << url;
    qCDebug(lcAuthoring).noquote() << "Fields:" << logged.join(QStringLiteral(", "));
    for (const QString &part : std::as_const(parts))
        qCDebug(lcAuthoring).noquote() << part;

    // The form gives up ownership here; the caller's pointer keeps the whole body alive until it
    // is sent.
    return form.take();
}

// Both parameters are taken by value because the coroutine outlives the call: references could
// dangle once it suspends at the first co_await.
QCoro::Task<Json> QuestionUpload::send(QString url, std::unique_ptr<QHttpMultiPart> body)
{
    const std::chrono::milliseconds deadline = Timings::current().questionUpload;
    // Building the URL and fetching the headers sit inside the try as well, so a failure before
    // anything is posted also ends as an unsuccessful answer.
    try {
        const QUrl target = HttpTransport::requestUrl(url);
        HeaderList headers = co_await getAuthHeaders(target);
        // The body is moved away here, so one form serves one request; another attempt needs a new
        // call to form().
        const HttpReply reply = co_await HttpTransport::sendMultipart(target, std::move(headers), std::move(body), deadline,
                                                                      ApiReply::kMaxJsonBytes);
        qCDebug(lcAuthoring).noquote() << "Response" << reply.status << ":" << QString::fromUtf8(reply.body);
        co_return ApiReply::uploadAnswer(reply);
    } catch (const std::exception &error) {
        qCWarning(lcAuthoring).noquote() << "Multipart request error:" << errorText(error);
        co_return Json{{"success", false}, {"message", JsonText::toStd(QStringLiteral("Network error: ") + errorText(error))}};
    }
}
