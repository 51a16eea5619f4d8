#pragma once

#include "data/network/picked_file.h"
#include "view_model/notices/notice_view_model.h"

#include <QList>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The administrator's notice list and form: the reader's list plus the attachments of
// the notice being edited. Until the notices are built it holds only its starting state.
class AdminNoticeViewModel : public NoticeViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)

public:
    explicit AdminNoticeViewModel(QObject *parent = nullptr)
        : NoticeViewModel(parent)
    {
        m_formDelay.setSingleShot(true);
    }

    [[nodiscard]] bool isSubmitting() const { return m_isSubmitting; }
    [[nodiscard]] const QList<PickedFile> &pickedFiles() const { return m_pickedFiles; }
    [[nodiscard]] const QSet<QString> &attachmentsToRemove() const { return m_attachmentsToRemove; }

private:
    bool m_isSubmitting = false;
    QList<PickedFile> m_pickedFiles;
    QVariantList m_currentAttachments;
    QSet<QString> m_attachmentsToRemove;
    QTimer m_formDelay;
};
