#include "view_model/notices/admin_notice_view_model.h"

#include "data/app_exception.h"
#include "data/response_normalizer.h"
#include "endpoints/endpoints.h"
#include "endpoints/url_builder.h"
#include "utils/display_text.h"
#include "utils/utils.h"

#include <QFileInfo>
#include <QPointer>

namespace {

bool isBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

} // namespace

AdminNoticeViewModel::AdminNoticeViewModel(QObject *parent)
    : NoticeViewModel(parent)
    , m_newFiles(new RecordListModel<PickedFile>(
          {
              {QByteArrayLiteral("name"), [](const PickedFile &f) { return QVariant(f.name); }},
              {QByteArrayLiteral("size"), [](const PickedFile &f) { return QVariant(f.size); }},
          },
          this))
    , m_existing(new RecordListModel<NoticeAttachment>(
          {
              {QByteArrayLiteral("displayName"), [](const NoticeAttachment &a) { return QVariant(DisplayText::clipped(a.displayName())); }},
          },
          this))
{
}

void AdminNoticeViewModel::setFormFromNotice(const NoticeModel &notice)
{
    m_title = notice.title.value_or(QString());
    m_content = notice.content.value_or(QString());
    m_newFiles->clear();
    m_existing->setRecords(notice.attachmentList());
    m_removedIds.clear();
    notify();
}

void AdminNoticeViewModel::clearForm()
{
    m_title.reset();
    m_content.reset();
    m_newFiles->clear();
    m_existing->clear();
    m_removedIds.clear();
    notify();
}

void AdminNoticeViewModel::setFormTexts(const QString &title, const QString &content)
{
    m_title = title.trimmed();
    m_content = content.trimmed();
}

int AdminNoticeViewModel::addPickedFiles(const QList<QUrl> &files)
{
    QList<PickedFile> picked;
    for (const QUrl &url : files) {
        const QFileInfo info(url.toLocalFile());
        if (!url.isLocalFile() || !info.isFile() || !info.isReadable()) {
            qCWarning(lcNotices) << "picked file skipped, not a readable local file:" << url.toDisplayString();
            continue;
        }
        picked.append({info.absoluteFilePath(), info.fileName(), info.size()});
    }
    if (picked.isEmpty())
        return 0;
    m_newFiles->appendRecords(picked);
    notify();
    return int(picked.size());
}

void AdminNoticeViewModel::removeFile(int index)
{
    if (index < 0 || index >= m_newFiles->rowCount())
        return;
    m_newFiles->removeAt(index);
    notify();
}

bool AdminNoticeViewModel::removeExistingAttachment(const NoticeAttachment &attachment)
{
    if (!attachment.id)
        return false;
    // A copy: the attachment may be a row of the list that is replaced below.
    const QString id = *attachment.id;
    QList<NoticeAttachment> kept;
    for (const NoticeAttachment &current : existingAttachments()) {
        if (current.id != id)
            kept.append(current);
    }
    m_existing->setRecords(std::move(kept));
    if (!m_removedIds.contains(id))
        m_removedIds.append(id);
    notify();
    return true;
}

bool AdminNoticeViewModel::removeExistingAttachmentAt(int row)
{
    if (row < 0 || row >= m_existing->rowCount())
        return false;
    // A copy: the removal replaces the list that the row lives in.
    const NoticeAttachment attachment = m_existing->at(row);
    return removeExistingAttachment(attachment);
}

QString AdminNoticeViewModel::titleError(const QString &title)
{
    return title.trimmed().isEmpty() ? QStringLiteral("Title is required") : QString();
}

QString AdminNoticeViewModel::contentError(const QString &content)
{
    return content.trimmed().isEmpty() ? QStringLiteral("Content is required") : QString();
}

bool AdminNoticeViewModel::validateForm(QObject *context) const
{
    if (isBlank(m_title)) {
        Utils::showErrorBanner(QStringLiteral("Title is required"), context);
        return false;
    }
    if (isBlank(m_content)) {
        Utils::showErrorBanner(QStringLiteral("Content is required"), context);
        return false;
    }
    return true;
}

Json AdminNoticeViewModel::formFields(bool forUpdate) const
{
    Json fields = Json::object();
    fields["title"] = JsonText::toStd(m_title.value_or(QString()).trimmed());
    fields["content"] = JsonText::toStd(m_content.value_or(QString()).trimmed());
    if (forUpdate && !m_removedIds.isEmpty())
        fields["remove_attachment_ids[]"] = JsonText::toStd(m_removedIds.join(QLatin1Char(',')));
    return fields;
}

QString AdminNoticeViewModel::createUrl()
{
    return UrlBuilder::api({QStringLiteral("notices")});
}

QCoro::Task<Json> AdminNoticeViewModel::sendNotice(QString url, bool forUpdate)
{
    std::optional<QList<PickedFile>> files;
    if (!newFiles().isEmpty())
        files = newFiles();
    // Named first: GCC 12 may destroy a temporary argument of a co_awaited call twice.
    auto fields = formFields(forUpdate);
    co_return co_await m_api.postMultipartNoticeFiles(std::move(url), std::move(fields), std::move(files));
}

QCoro::Task<bool> AdminNoticeViewModel::createNotice(QObject *contextObject)
{
    if (isDisposed() || !validateForm(contextObject))
        co_return false;
    QPointer<AdminNoticeViewModel> self(this);
    QPointer<QObject> context(contextObject);
    m_isSubmitting = true;
    notify();
    // Built before the await: GCC 12 mishandles list temporaries inside one.
    const QString url = createUrl();
    std::optional<Json> answer;
    QString failure;
    try {
        answer = co_await sendNotice(url, false);
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    if (!self)
        co_return false;
    bool accepted = false;
    if (answer) {
        Utils::showApiResponse(*answer, context);
        accepted = isSuccess(*answer);
        if (accepted) {
            clearForm();
            co_await reloadAfterChange(context);
            if (!self)
                co_return true;
        }
    } else {
        Utils::showErrorBanner(QStringLiteral("Error creating notice: ") + failure, context);
    }
    m_isSubmitting = false;
    notify();
    co_return accepted;
}

QCoro::Task<bool> AdminNoticeViewModel::updateNotice(QObject *contextObject, NoticeModel notice)
{
    if (isDisposed() || !validateForm(contextObject))
        co_return false;
    if (!notice.id) {
        qCWarning(lcNotices) << "a notice without an id cannot be updated";
        co_return false;
    }
    QPointer<AdminNoticeViewModel> self(this);
    QPointer<QObject> context(contextObject);
    m_isSubmitting = true;
    notify();
    bool accepted = false;
    try {
        const QString url = NoticeEndpoints::updateNotice(*notice.id);
        const Json answer = co_await sendNotice(url, true);
        accepted = isSuccess(answer);
        if (!accepted)
            qCWarning(lcNotices) << "notice update refused";
    } catch (const std::exception &error) {
        qCWarning(lcNotices) << "notice update failed:" << errorText(error);
    }
    if (!self)
        co_return accepted;
    // The form reports the outcome itself.
    if (accepted) {
        clearForm();
        co_await reloadAfterChange(context);
        if (!self)
            co_return true;
    }
    m_isSubmitting = false;
    notify();
    co_return accepted;
}

QCoro::Task<> AdminNoticeViewModel::deleteNotice(QObject *contextObject, NoticeModel notice)
{
    if (isDisposed())
        co_return;
    QPointer<AdminNoticeViewModel> self(this);
    QPointer<QObject> context(contextObject);
    if (!notice.id) {
        Utils::showErrorBanner(QStringLiteral("Error deleting notice: the notice has no id"), context);
        co_return;
    }
    m_isSubmitting = true;
    notify();
    try {
        const QString url = NoticeEndpoints::updateNotice(*notice.id);
        const Json answer = co_await m_api.getDeleteApiResponse(url);
        if (!self)
            co_return;
        Utils::showApiResponse(answer, context);
        if (isSuccess(answer)) {
            co_await reloadAfterChange(context);
            if (!self)
                co_return;
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        Utils::showFailure(QStringLiteral("Error deleting notice: "), error, context);
    }
    m_isSubmitting = false;
    notify();
}

QCoro::QmlTask AdminNoticeViewModel::create(QObject *page)
{
    return createNotice(page);
}

QCoro::QmlTask AdminNoticeViewModel::update(QObject *page, const NoticeModel &notice)
{
    return updateNotice(page, notice);
}

void AdminNoticeViewModel::remove(QObject *page, const NoticeModel &notice)
{
    deleteNotice(page, notice);
}
