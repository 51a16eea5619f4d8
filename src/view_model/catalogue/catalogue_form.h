#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

// The values every catalogue sheet holds: the name as typed, the icon as it goes to the
// backend (a stored icon's path, or the data URI of a picked picture) and the picked
// picture's JPEG copy with its bytes (see PickedIcon). The copy is ours: it is deleted when
// another picture replaces it, when the form forgets it and when the form goes. A value is
// absent until set.
class CatalogueForm
{
public:
    // Copies of picked pictures go into temporary folders whose names begin with
    // iconFolderPrefix (chosen by the platform when it is empty).
    CatalogueForm(QString iconFolderPrefix, const QLoggingCategory &log, std::function<void()> notify);
    ~CatalogueForm();
    CatalogueForm(const CatalogueForm &) = delete;
    CatalogueForm &operator=(const CatalogueForm &) = delete;

    [[nodiscard]] const std::optional<QString> &name() const { return m_name; }
    // The name as it is sent: without surrounding blanks, empty when absent.
    [[nodiscard]] QString trimmedName() const { return m_name.value_or(QString()).trimmed(); }
    [[nodiscard]] const std::optional<QString> &icon() const { return m_icon; }
    [[nodiscard]] const std::optional<QByteArray> &iconBytes() const { return m_iconBytes; }
    [[nodiscard]] bool hasIconBytes() const { return m_iconBytes.has_value(); }
    // The picked picture's JPEG copy.
    [[nodiscard]] const std::optional<QString> &iconFile() const { return m_iconFile; }
    // The copy while its bytes are held; empty otherwise.
    [[nodiscard]] QUrl iconPreview() const;

    // Neither tells the owner.
    void setName(std::optional<QString> name) { m_name = std::move(name); }
    void setIcon(std::optional<QString> icon) { m_icon = std::move(icon); }
    // A JPEG copy of the picture a file dialog returned, in place of the earlier one; the icon
    // becomes its data URI. A cancelled dialog or a file that is no picture changes nothing.
    void pickIcon(const QUrl &picked);
    // Forgets the icon and the bytes: no icon is sent and none previewed.
    void clearIcon();
    // Forgets the bytes only, so that the sheet previews the stored icon again.
    void dropIconBytes();
    // Deletes the copy and forgets its bytes, without telling the owner.
    void forgetIconCopy();
    // Forgets every value and deletes the copy, without telling the owner.
    void clear();

private:
    QString m_iconFolderPrefix;
    const QLoggingCategory &m_log;
    std::function<void()> m_notify;
    std::optional<QString> m_name;
    std::optional<QString> m_icon;
    std::optional<QByteArray> m_iconBytes;
    std::optional<QString> m_iconFile;
};
