#include "model/notices/notice_model.h"

#include "data/app_exception.h"
#include "data/json_fields.h"
#include "model/notices/notice_fields.h"

NoticeModel NoticeModel::fromJson(const Json &json)
{
    JsonFields::object(json, "a notice");
    NoticeModel notice;
    notice.id = NoticeFields::text(json, "id");
    notice.title = NoticeFields::text(json, "title");
    notice.content = NoticeFields::text(json, "content");
    notice.createdAt = NoticeFields::text(json, "created_at");
    notice.updatedAt = NoticeFields::text(json, "updated_at");
    notice.noticeType = NoticeFields::text(json, "notice_type");
    notice.priority = NoticeFields::text(json, "priority");
    notice.createdByName = NoticeFields::text(json, "created_by_name");
    const auto attachments = json.find("attachments");
    if (attachments != json.end() && !attachments->is_null()) {
        if (!attachments->is_array())
            throw FormatError(QStringLiteral("Expected a list for \"attachments\", got %1")
                                  .arg(QString::fromUtf8(attachments->type_name())));
        QList<NoticeAttachment> list;
        list.reserve(qsizetype(attachments->size()));
        for (const Json &element : *attachments)
            list.append(NoticeAttachment::fromJson(element));
        notice.attachments = std::move(list);
    }
    return notice;
}

Json NoticeModel::toJson() const
{
    Json list(nullptr);
    if (attachments) {
        list = Json::array();
        for (const NoticeAttachment &attachment : *attachments)
            list.push_back(attachment.toJson());
    }
    return Json{
        {"id", NoticeFields::textOrNull(id)},
        {"title", NoticeFields::textOrNull(title)},
        {"content", NoticeFields::textOrNull(content)},
        {"attachments", list},
        {"created_at", NoticeFields::textOrNull(createdAt)},
        {"updated_at", NoticeFields::textOrNull(updatedAt)},
        {"notice_type", NoticeFields::textOrNull(noticeType)},
        {"priority", NoticeFields::textOrNull(priority)},
        {"created_by_name", NoticeFields::textOrNull(createdByName)},
    };
}
