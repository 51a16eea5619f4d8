#pragma once

#include "data/json.h"
#include "model/notices/notice_attachment.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One notice as the notice list sends it. Every scalar is kept as text, whatever its JSON
// type; an absent attachment list stays absent rather than empty.
class NoticeModel
{
    Q_GADGET
    QML_VALUE_TYPE(noticeModel)
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(bool hasId READ hasId CONSTANT)
    Q_PROPERTY(QString title READ titleText CONSTANT)
    Q_PROPERTY(bool hasTitle READ hasTitle CONSTANT)
    Q_PROPERTY(QString content READ contentText CONSTANT)
    Q_PROPERTY(QString createdAt READ createdAtText CONSTANT)
    Q_PROPERTY(QString createdByName READ createdByNameText CONSTANT)
    Q_PROPERTY(bool hasAuthor READ hasAuthor CONSTANT)
    Q_PROPERTY(QString priority READ priorityText CONSTANT)
    Q_PROPERTY(bool hasPriority READ hasPriority CONSTANT)
    Q_PROPERTY(int attachmentCount READ attachmentCount CONSTANT)

public:
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<QList<NoticeAttachment>> attachments;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> noticeType;
    std::optional<QString> priority;
    std::optional<QString> createdByName;

    // Throws FormatError for an "attachments" value that is not a list of maps, or an
    // attachment that NoticeAttachment::fromJson refuses.
    [[nodiscard]] static NoticeModel fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] QString idText() const { return id.value_or(QString()); }
    [[nodiscard]] bool hasId() const { return id.has_value(); }
    [[nodiscard]] QString titleText() const { return title.value_or(QString()); }
    [[nodiscard]] bool hasTitle() const { return title.has_value(); }
    [[nodiscard]] QString contentText() const { return content.value_or(QString()); }
    [[nodiscard]] QString createdAtText() const { return createdAt.value_or(QString()); }
    [[nodiscard]] QString createdByNameText() const { return createdByName.value_or(QString()); }
    [[nodiscard]] bool hasAuthor() const { return createdByName.has_value(); }
    [[nodiscard]] QString priorityText() const { return priority.value_or(QString()); }
    [[nodiscard]] bool hasPriority() const { return priority.has_value(); }
    [[nodiscard]] int attachmentCount() const { return attachments ? int(attachments->size()) : 0; }
    [[nodiscard]] QList<NoticeAttachment> attachmentList() const { return attachments.value_or(QList<NoticeAttachment>()); }
};

Q_DECLARE_METATYPE(NoticeModel)
