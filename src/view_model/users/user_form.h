#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The values of the user form and its photo. A picked photo is kept as a JPEG copy of our
// own, in a folder only this user can read, until it is replaced or forgotten; a password
// is overwritten before it is let go.
class UserForm
{
public:
    explicit UserForm(std::function<void()> notify)
        : m_notify(std::move(notify))
    {
    }
    ~UserForm();
    UserForm(const UserForm &) = delete;
    UserForm &operator=(const UserForm &) = delete;

    [[nodiscard]] const std::optional<QString> &name() const { return m_name; }
    [[nodiscard]] const std::optional<QString> &email() const { return m_email; }
    [[nodiscard]] const std::optional<QString> &phone() const { return m_phone; }
    [[nodiscard]] const std::optional<QString> &password() const { return m_password; }
    [[nodiscard]] const std::optional<QString> &image() const { return m_image; }
    [[nodiscard]] bool hasImage() const { return m_image.has_value(); }
    [[nodiscard]] QUrl imageUrl() const;

    // Keeps a JPEG copy of the picked picture (the picked file itself when it cannot be
    // re-encoded) as the photo. A new pick replaces the copy of the earlier one. Gives
    // whether the photo changed.
    bool pickImage(const QUrl &picked);
    // Forgets the photo, removing our copy of it.
    void discardImage();
    // Stores the five values as given; each call replaces all five.
    void setFields(std::optional<QString> password, std::optional<QString> name, std::optional<QString> email,
                   std::optional<QString> phone, std::optional<QString> image);
    // Forgets the values and the photo, without telling the owner.
    void clear();
    // Overwrites and forgets the password.
    void wipePassword();

private:
    void removeOwnCopy();

    std::function<void()> m_notify;
    std::optional<QString> m_name;
    std::optional<QString> m_email;
    std::optional<QString> m_phone;
    std::optional<QString> m_password;
    std::optional<QString> m_image;
    // The compressed copies of picked photos, in a folder only this user can read.
    std::unique_ptr<QTemporaryDir> m_photoDir;
    std::optional<QString> m_ownCopy;
};
