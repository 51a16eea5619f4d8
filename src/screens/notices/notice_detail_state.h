#pragma once

#include "model/notices/notice_attachment.h"
#include "model/notices/notice_model.h"
#include "view_model/paged_list_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// What the notice detail page and its image viewer show of one notice: its images, in
// the notice's order, and its other files (audio, video and PDF among them).
class NoticeDetailState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NoticeModel notice READ notice WRITE setNotice NOTIFY noticeChanged)
    Q_PROPERTY(PagedListModel *images READ imagesModel CONSTANT)
    Q_PROPERTY(PagedListModel *files READ filesModel CONSTANT)
    Q_PROPERTY(int imageCount READ imageCount NOTIFY noticeChanged)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY noticeChanged)

public:
    explicit NoticeDetailState(QObject *parent = nullptr);

    [[nodiscard]] const NoticeModel &notice() const { return m_notice; }
    void setNotice(const NoticeModel &notice);
    [[nodiscard]] PagedListModel *imagesModel() const { return m_images; }
    [[nodiscard]] PagedListModel *filesModel() const { return m_files; }
    [[nodiscard]] int imageCount() const { return m_images->rowCount(); }
    [[nodiscard]] int fileCount() const { return m_files->rowCount(); }
    [[nodiscard]] const QList<NoticeAttachment> &images() const { return m_images->records(); }
    [[nodiscard]] const QList<NoticeAttachment> &files() const { return m_files->records(); }

    // The image at a position; an empty attachment outside the list.
    [[nodiscard]] Q_INVOKABLE NoticeAttachment imageAt(int index) const;
    // The viewer's "n / count" title.
    [[nodiscard]] Q_INVOKABLE QString viewerTitle(int index) const;
    // Hands an image's URL to the browser; nothing at all for no URL, one that does not
    // parse or one that no application takes.
    Q_INVOKABLE void openInBrowser(const QString &url);
    [[nodiscard]] static QCoro::Task<bool> openExternal(QString url);

Q_SIGNALS:
    void noticeChanged();

private:
    NoticeModel m_notice;
    RecordListModel<NoticeAttachment> *m_images = nullptr;
    RecordListModel<NoticeAttachment> *m_files = nullptr;
};
