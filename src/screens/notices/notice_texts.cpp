/*
 * Builds the display strings for notices and attachments. The functions hold no state: they read
 * the record they are given, put a fallback where a title is absent, and bound the text with
 * DisplayText. attachmentName() is shared by the attachment model and the removal question, so
 * both show a file under the same name.
 */
#include "screens/notices/notice_texts.h"

#include "screens/notices/notice_dates.h"
#include "utils/display_text.h"

#include <QStringList>

QString NoticeTexts::cardTitle(const NoticeModel &notice)
{
    // The fallback replaces an absent title only; a title that is present but empty stays empty.
    return DisplayText::clipped(notice.title.value_or(QStringLiteral("Untitled")));
}

QString NoticeTexts::detailTitle(const NoticeModel &notice)
{
    return DisplayText::clipped(notice.title.value_or(QStringLiteral("Notice")));
}

QString NoticeTexts::cardDate(const NoticeModel &notice)
{
    // NoticeDates returns text it cannot parse at its full length, so the result needs clipping
    // like any other backend text.
    return DisplayText::clipped(NoticeDates::cardDate(notice.createdAt));
}

QString NoticeTexts::detailDate(const NoticeModel &notice)
{
    return DisplayText::clipped(NoticeDates::detailDate(notice.createdAt));
}

bool NoticeTexts::hasContent(const NoticeModel &notice)
{
    // Presence is tested first, because reading through an empty optional is undefined.
    return notice.content && !notice.content->isEmpty();
}

QString NoticeTexts::cardContent(const NoticeModel &notice)
{
    return DisplayText::clipped(notice.contentText(), DisplayText::kMaxPreviewChars);
}

QString NoticeTexts::detailContent(const NoticeModel &notice)
{
    return DisplayText::shortened(notice.contentText(), DisplayText::kMaxPageChars);
}

QString NoticeTexts::author(const NoticeModel &notice)
{
    return DisplayText::clipped(notice.createdByNameText());
}

QString NoticeTexts::attachmentName(const NoticeAttachment &attachment)
{
    return DisplayText::clipped(attachment.displayName());
}

QString NoticeTexts::fileCount(int count)
{
    return QString::number(count) + (count > 1 ? QStringLiteral(" files") : QStringLiteral(" file"));
}

QString NoticeTexts::noticeCount(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" notice") : QStringLiteral(" notices"));
}

QString NoticeTexts::totalCount(qint64 count)
{
    return QString::number(count) + QStringLiteral(" total");
}

QString NoticeTexts::priorityLabel(const QString &priority)
{
    if (priority.isEmpty())
        return priority;
    // The empty case has already returned, so there is a first character to raise: "high" becomes
    // "High".
    const QString shown = DisplayText::clipped(priority);
    return shown.left(1).toUpper() + shown.mid(1);
}

QString NoticeTexts::deleteQuestion(const NoticeModel &notice)
{
    // The title goes in with a single arg() call, so a "%1" inside it is left as it stands.
    return QStringLiteral("Remove \"%1\" permanently?\nThis cannot be undone.")
        .arg(DisplayText::clipped(notice.title.value_or(QStringLiteral("this notice"))));
}

QString NoticeTexts::removeAttachmentQuestion(const NoticeAttachment &attachment)
{
    return QStringLiteral("Remove \"%1\" from this notice?").arg(attachmentName(attachment));
}

QString NoticeTexts::tileSubtitle(const NoticeAttachment &attachment)
{
    QStringList parts;
    // The first kind that matches decides the word. The backend's own type word, upper-cased, is
    // used only when none of the three tests holds, so "docx" shows as "DOCX"; without a type the
    // subtitle has no kind word.
    if (attachment.isPdf())
        parts.append(QStringLiteral("PDF"));
    else if (attachment.isVideo())
        parts.append(QStringLiteral("Video"));
    else if (attachment.isAudio())
        parts.append(QStringLiteral("Audio"));
    else if (attachment.fileType && !attachment.fileType->isEmpty())
        parts.append(DisplayText::clipped(attachment.fileType->toUpper()));
    // An empty size is left out rather than joined, which would double the separator: a PDF of
    // unknown size reads "PDF · Tap to open".
    const QString size = attachment.displaySize();
    if (!size.isEmpty())
        parts.append(size);
    parts.append(QStringLiteral("Tap to open"));
    return parts.join(QStringLiteral(" · "));
}
