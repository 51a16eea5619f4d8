#pragma once

#include "data/network/picked_file.h"
#include "model/notices/notice_attachment.h"
#include "model/notices/notice_model.h"
#include "view_model/notices/notice_view_model.h"
#include "view_model/paged_list_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <optional>

// The administrator's notices: the reader's list, plus the notice form's state (title,
// content, files picked for upload, the edited notice's kept and removed attachments) and
// the create, update and delete that the backend accepts, each followed by a reload.
class AdminNoticeViewModel : public NoticeViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(PagedListModel *newFiles READ newFilesModel CONSTANT)
    Q_PROPERTY(PagedListModel *existingAttachments READ existingAttachmentsModel CONSTANT)

public:
    explicit AdminNoticeViewModel(QObject *parent = nullptr);

    // Edit: the notice's texts and a copy of its attachments; no picked files, no removals.
    Q_INVOKABLE void setFormFromNotice(const NoticeModel &notice);
    // New notice, and after a successful change.
    Q_INVOKABLE void clearForm();
    // The form's texts, trimmed, as they go with the next create or update.
    Q_INVOKABLE void setFormTexts(const QString &title, const QString &content);
    // Appends the files the administrator chose, in the dialog's order. Only readable local
    // files are taken; gives how many were added.
    Q_INVOKABLE int addPickedFiles(const QList<QUrl> &files);
    Q_INVOKABLE void removeFile(int index);
    // Drops the attachment from the kept list and remembers its id for removal. An attachment
    // without an id cannot be named to the backend, so it stays: gives false.
    bool removeExistingAttachment(const NoticeAttachment &attachment);
    Q_INVOKABLE bool removeExistingAttachmentAt(int row);

    QCoro::Task<bool> createNotice(QObject *context);
    QCoro::Task<bool> updateNotice(QObject *context, NoticeModel notice);
    QCoro::Task<> deleteNotice(QObject *context, NoticeModel notice);

    // QML entry points: the tasks complete with true when the backend accepted the change.
    Q_INVOKABLE QCoro::QmlTask create(QObject *page);
    Q_INVOKABLE QCoro::QmlTask update(QObject *page, const NoticeModel &notice);
    Q_INVOKABLE void remove(QObject *page, const NoticeModel &notice);

    // The form fields' messages; "" when the text is fine.
    [[nodiscard]] Q_INVOKABLE static QString titleError(const QString &title);
    [[nodiscard]] Q_INVOKABLE static QString contentError(const QString &content);

    [[nodiscard]] bool isSubmitting() const { return m_isSubmitting; }
    [[nodiscard]] const std::optional<QString> &title() const { return m_title; }
    [[nodiscard]] const std::optional<QString> &content() const { return m_content; }
    [[nodiscard]] const QList<PickedFile> &newFiles() const { return m_newFiles->records(); }
    [[nodiscard]] const QList<NoticeAttachment> &existingAttachments() const { return m_existing->records(); }
    // In the order they were removed, each once.
    [[nodiscard]] const QStringList &removedAttachmentIds() const { return m_removedIds; }
    [[nodiscard]] PagedListModel *newFilesModel() const { return m_newFiles; }
    [[nodiscard]] PagedListModel *existingAttachmentsModel() const { return m_existing; }

    // The multipart fields of a create or update, in the order they are sent.
    [[nodiscard]] Json formFields(bool forUpdate) const;

private:
    [[nodiscard]] bool validateForm(QObject *context) const;
    [[nodiscard]] static QString createUrl();
    [[nodiscard]] QCoro::Task<Json> sendNotice(QString url, bool forUpdate);

    bool m_isSubmitting = false;
    std::optional<QString> m_title;
    std::optional<QString> m_content;
    RecordListModel<PickedFile> *m_newFiles = nullptr;
    RecordListModel<NoticeAttachment> *m_existing = nullptr;
    QStringList m_removedIds;
};
