#include "utils/several_files_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

SeveralFilesDialog::~SeveralFilesDialog()
{
    delete m_dialog;
}

bool SeveralFilesDialog::isAvailable()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool SeveralFilesDialog::isVisible() const
{
    return m_dialog && m_dialog->isVisible();
}

void SeveralFilesDialog::open()
{
    if (!isAvailable() || m_dialog)
        return;
    auto *dialog = new QFileDialog(nullptr, m_title,
                                   QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!m_nameFilters.isEmpty())
        dialog->setNameFilters(m_nameFilters);
    dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog = dialog;
    connect(dialog, &QFileDialog::accepted, this, [this, dialog] { Q_EMIT accepted(dialog->selectedUrls()); });
    connect(dialog, &QFileDialog::rejected, this, &SeveralFilesDialog::rejected);
    connect(dialog, &QFileDialog::finished, this, &SeveralFilesDialog::visibleChanged);
    connect(dialog, &QObject::destroyed, this, &SeveralFilesDialog::visibleChanged);
    dialog->open();
    Q_EMIT visibleChanged();
}

void SeveralFilesDialog::close()
{
    if (m_dialog)
        m_dialog->reject();
}
