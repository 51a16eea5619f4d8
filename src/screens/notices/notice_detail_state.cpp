/*
 * Splits a notice's attachments into images and other files, and opens URLs outside the
 * application. setNotice() refills both models before it signals, so the counts, which read the
 * models' rows, already match when noticeChanged arrives. The models are made once and owned by
 * this object; only their records are replaced, so the constant properties that expose them stay
 * true.
 */
#include "screens/notices/notice_detail_state.h"

#include "screens/notices/notice_texts.h"
#include "utils/url_launcher.h"

#include <QUrl>

namespace {

QList<RecordListModel<NoticeAttachment>::Role> attachmentRoles()
{
    return {
        {QByteArrayLiteral("displayName"), [](const NoticeAttachment &a) { return QVariant(NoticeTexts::attachmentName(a)); }},
        {QByteArrayLiteral("fileUrl"), [](const NoticeAttachment &a) { return QVariant(a.fileUrlText()); }},
    };
}

} // namespace

NoticeDetailState::NoticeDetailState(QObject *parent)
    : QObject(parent)
    , m_images(new RecordListModel<NoticeAttachment>(attachmentRoles(), this))
    , m_files(new RecordListModel<NoticeAttachment>(attachmentRoles(), this))
{
}

void NoticeDetailState::setNotice(const NoticeModel &notice)
{
    m_notice = notice;
    QList<NoticeAttachment> images;
    QList<NoticeAttachment> files;
    // Appending in turn keeps the notice's order in both lists; an image's index therefore counts
    // images only, not all attachments.
    for (const NoticeAttachment &attachment : notice.attachmentList())
        (attachment.isImage() ? images : files).append(attachment);
    m_images->setRecords(std::move(images));
    m_files->setRecords(std::move(files));
    Q_EMIT noticeChanged();
}

NoticeAttachment NoticeDetailState::imageAt(int index) const
{
    return index >= 0 && index < imageCount() ? images().at(index) : NoticeAttachment();
}

QString NoticeDetailState::viewerTitle(int index) const
{
    // The index counts from 0 and the title from 1: index 0 of 3 images gives "1 / 3".
    return QStringLiteral("%1 / %2").arg(index + 1).arg(imageCount());
}

void NoticeDetailState::openInBrowser(const QString &url)
{
    // Nothing waits for the outcome: the task runs to its end on its own.
    static_cast<void>(openExternal(url));
}

// The URL is taken by value because the coroutine can outlive the caller's string while it is
// suspended.
QCoro::Task<bool> NoticeDetailState::openExternal(QString url)
{
    const QUrl target(url, QUrl::StrictMode);
    if (url.isEmpty() || !target.isValid() || target.isRelative())
        co_return false;
    UrlLauncher &launcher = UrlLauncher::instance();
    if (!co_await launcher.canLaunch(target))
        co_return false;
    co_return co_await launcher.launch(target);
}
