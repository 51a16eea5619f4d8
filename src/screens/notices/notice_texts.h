#pragma once

#include "model/notices/notice_attachment.h"
#include "model/notices/notice_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The words the notice screens show for a notice or an attachment, with their fallbacks,
// each clipped to the space that shows it (see DisplayText).
class NoticeTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The card's title: "Untitled" when the notice has none.
    [[nodiscard]] Q_INVOKABLE static QString cardTitle(const NoticeModel &notice);
    // The detail header: "Notice" when the notice has no title.
    [[nodiscard]] Q_INVOKABLE static QString detailTitle(const NoticeModel &notice);
    [[nodiscard]] Q_INVOKABLE static QString cardDate(const NoticeModel &notice);
    [[nodiscard]] Q_INVOKABLE static QString detailDate(const NoticeModel &notice);
    // Whether there is content to show: present and not "" (blanks count as content). The
    // card then leaves out its content line, the detail page says "No content provided.".
    [[nodiscard]] Q_INVOKABLE static bool hasContent(const NoticeModel &notice);
    // The content's first lines, as a card shows them.
    [[nodiscard]] Q_INVOKABLE static QString cardContent(const NoticeModel &notice);
    // The content as the detail page shows it: a page of reading, with a note when the
    // notice holds more.
    [[nodiscard]] Q_INVOKABLE static QString detailContent(const NoticeModel &notice);
    [[nodiscard]] Q_INVOKABLE static QString author(const NoticeModel &notice);
    [[nodiscard]] Q_INVOKABLE static QString attachmentName(const NoticeAttachment &attachment);
    // "1 file", "2 files".
    [[nodiscard]] Q_INVOKABLE static QString fileCount(int count);
    // "0 notices", "1 notice", "2 notices".
    [[nodiscard]] Q_INVOKABLE static QString noticeCount(qint64 count);
    // "12 total".
    [[nodiscard]] Q_INVOKABLE static QString totalCount(qint64 count);
    // The first character upper-cased, the rest as it stands.
    [[nodiscard]] Q_INVOKABLE static QString priorityLabel(const QString &priority);
    [[nodiscard]] Q_INVOKABLE static QString deleteQuestion(const NoticeModel &notice);
    [[nodiscard]] Q_INVOKABLE static QString removeAttachmentQuestion(const NoticeAttachment &attachment);
    // "DOCX · 2.0 KB · Tap to open": kind word, size, then the hint.
    [[nodiscard]] Q_INVOKABLE static QString tileSubtitle(const NoticeAttachment &attachment);
};
