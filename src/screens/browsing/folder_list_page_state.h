#pragma once

#include "view_model/catalogue/updated_folder_view_model.h"
#include "view_model/signin/user_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A signed-in page's view of the application-wide folder list: the list and the session
// store it is given, who opened it and the restart from page 1. The page's list view asks
// the list for its further pages.
class FolderListPageState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(UpdatedFolderViewModel *folders READ folders WRITE setFolders NOTIFY foldersChanged)
    Q_PROPERTY(UserViewModel *session MEMBER m_session NOTIFY foldersChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY foldersChanged)
    Q_PROPERTY(bool isAdmin MEMBER m_isAdmin NOTIFY foldersChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] UpdatedFolderViewModel *folders() const { return m_folders; }
    void setFolders(UpdatedFolderViewModel *folders);
    [[nodiscard]] bool isLoading() const { return m_folders && m_folders->isLoading(); }

    // A folder's id as the folder pages take it ("" without an id).
    [[nodiscard]] static QString folderIdText(const FolderModelv2 &folder);

    // Loads page 1 again.
    Q_INVOKABLE void refresh(QObject *page);

Q_SIGNALS:
    void foldersChanged();
    void changed();

protected:
    // The shown folder of a row, or null outside the list.
    [[nodiscard]] const FolderModelv2 *shownFolder(int row) const;
    QPointer<UpdatedFolderViewModel> m_folders;
    QPointer<UserViewModel> m_session;
    QString m_email;
    bool m_isAdmin = false;
};
