#include "view_model/catalogue/catalogue_form.h"

#include "view_model/catalogue/picked_icon.h"

CatalogueForm::CatalogueForm(QString iconFolderPrefix, const QLoggingCategory &log, std::function<void()> notify)
    : m_iconFolderPrefix(std::move(iconFolderPrefix))
    , m_log(log)
    , m_notify(std::move(notify))
{
}

CatalogueForm::~CatalogueForm()
{
    forgetIconCopy();
}

QUrl CatalogueForm::iconPreview() const
{
    return m_iconBytes && m_iconFile ? QUrl::fromLocalFile(*m_iconFile) : QUrl();
}

void CatalogueForm::pickIcon(const QUrl &picked)
{
    const QString source = PickedIcon::localPath(picked);
    if (source.isEmpty())
        return;
    const std::optional<PickedIcon::Copy> copy = PickedIcon::compress(source, m_iconFolderPrefix, m_log);
    if (!copy)
        return;
    forgetIconCopy();
    m_iconFile = copy->path;
    m_iconBytes = copy->bytes;
    m_icon = PickedIcon::dataUri(copy->bytes);
    m_notify();
}

void CatalogueForm::clearIcon()
{
    m_icon.reset();
    m_iconBytes.reset();
    m_notify();
}

void CatalogueForm::dropIconBytes()
{
    m_iconBytes.reset();
    m_notify();
}

void CatalogueForm::forgetIconCopy()
{
    if (m_iconFile)
        PickedIcon::removeCopy(*m_iconFile, m_log);
    m_iconFile.reset();
    m_iconBytes.reset();
}

void CatalogueForm::clear()
{
    m_name.reset();
    m_icon.reset();
    forgetIconCopy();
}
