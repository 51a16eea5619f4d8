// Feeds the strict record readers arbitrary JSON: each must either give a record or throw
// FormatError, never crash or run into undefined behaviour. What a read record gives on
// (its JSON again, the properties QML reads, its URLs and formatting) is read as well.
#include "data/app_exception.h"
#include "data/json.h"
#include "model/access/pagination_meta.h"
#include "model/access/user_granted_file.h"
#include "model/access/user_granted_quiz_set.h"
#include "model/authoring/quiz_question_model.h"
#include "model/authoring/text_range.h"
#include "model/authoring/word_formatting_ranges.h"
#include "model/browsing/public_file.h"
#include "model/browsing/public_folder.h"
#include "model/browsing/public_quiz_set.h"
#include "model/catalogue/file_model.h"
#include "model/catalogue/folder_model_v2.h"
#include "model/catalogue/quiz_set_model.h"
#include "model/notices/notice_attachment.h"
#include "model/notices/notice_model.h"
#include "model/quiz/user_quiz_question.h"
#include "model/signin/get_me_model.h"
#include "model/signin/user_model.h"
#include "screens/authoring/question_formatting.h"
#include "view_model/users/user_presentation.h"

#include <QMetaProperty>

#include <cstddef>
#include <cstdint>

namespace {

// Every property a gadget shows QML.
template<typename Record>
void readProperties(const Record &record)
{
    if constexpr (requires { Record::staticMetaObject; }) {
        const QMetaObject &meta = Record::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            (void)meta.property(i).readOnGadget(&record);
    }
}

// Its JSON again, its map for QML and its properties, where it has them.
template<typename Record>
void readAsQmlDoes(const Record &record)
{
    if constexpr (requires { record.toJson(); })
        (void)JsonText::toText(record.toJson());
    if constexpr (requires { record.toMap(); })
        (void)record.toMap();
    readProperties(record);
}

template<typename Record>
void readOn(const Record &record)
{
    readAsQmlDoes(record);
}

void readOn(const FileModel &file)
{
    readAsQmlDoes(file);
    (void)file.fileTypeName();
    (void)file.iconUrl();
    (void)file.downloadUrl();
}

void readOn(const NoticeAttachment &attachment)
{
    readAsQmlDoes(attachment);
    (void)attachment.fileUrl();
    (void)attachment.downloadUrl();
    (void)attachment.displayName();
}

void readOn(const NoticeModel &notice)
{
    readAsQmlDoes(notice);
    for (const NoticeAttachment &attachment : notice.attachmentList())
        readOn(attachment);
}

// A question as the editor and its formatter take it: the formatting ranges laid over the
// texts they belong to, also once a few leading characters are trimmed.
void readOn(const QuizQuestionModel &question)
{
    (void)JsonText::toText(question.toJson());
    const QString text = question.question.value_or(QString());
    const QString passage = question.optionalText.value_or(QString());
    for (const auto &[formatting, of] : {std::pair{question.parsedQuestionFormatting(), text},
                                         std::pair{question.parsedOptionalFormatting(), passage}}) {
        (void)formatting.toJsonString();
        (void)QuestionText::tokenise(of);
        (void)QuestionText::richText(of, formatting);
        (void)formatting.shiftedInto(int(std::min<qsizetype>(of.size(), 3)), int(of.size()));
    }
}

void readOn(const UserModel &user)
{
    (void)UserPresentation::initials(user.fullName);
    (void)UserPresentation::avatarUrl(user);
    (void)UserPresentation::title(user);
    (void)UserPresentation::offersMakeAdmin(user);
    (void)JsonText::toText(user.toJson());
    (void)UserPresentation::dialogName(user);
}

template<typename Record>
void read(const Json &json)
{
    try {
        readOn(Record::fromJson(json));
    } catch (const FormatError &) {
    }
}

// A record nested one level down, as the lists and detail answers carry them.
template<typename Record>
void readEach(const Json &json)
{
    read<Record>(json);
    if (!json.is_object() && !json.is_array())
        return;
    for (const Json &item : json)
        read<Record>(item);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    Json json;
    try {
        json = JsonText::parse(text);
    } catch (const FormatError &) {
        return 0;
    }
    readEach<UserModel>(json);
    readEach<GetMeModel>(json);
    readEach<PaginationMeta>(json);
    readEach<UserGrantedFile>(json);
    readEach<UserGrantedQuizSet>(json);
    readEach<UserQuizQuestion>(json);
    readEach<FolderModelv2>(json);
    readEach<FileModel>(json);
    readEach<QuizSetModel>(json);
    readEach<PublicFolder>(json);
    readEach<PublicFile>(json);
    readEach<PublicQuizSet>(json);
    readEach<QuizQuestionModel>(json);
    readEach<TextRange>(json);
    readEach<NoticeModel>(json);
    readEach<NoticeAttachment>(json);
    // Formatting comes as JSON inside a text.
    const WordFormattingRanges formatting = WordFormattingRanges::fromJsonString(QString::fromUtf8(text));
    (void)formatting.toJsonString();
    (void)QuestionText::richText(QStringLiteral("a formatted text of a few words"), formatting);
    (void)JsonText::toVariant(json);
    return 0;
}
