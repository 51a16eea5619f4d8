#pragma once

#include "screens/browsing/folder_list_filler.h"
#include "view_model/catalogue/updated_folder_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// What the EPS section shows of the application-wide folder list: skeleton, list or empty
// view, the banner line, when the next page loads (near the end, or while the list does
// not fill the view) and which folder page a card opens.
class EPSSectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UpdatedFolderViewModel *folders READ folders WRITE setFolders NOTIFY foldersChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY foldersChanged)
    Q_PROPERTY(bool isAdmin MEMBER m_isAdmin NOTIFY foldersChanged)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    // A fixed count, whatever the page size.
    Q_PROPERTY(int skeletonCount READ skeletonCount CONSTANT)

public:

    using QObject::QObject;

    [[nodiscard]] UpdatedFolderViewModel *folders() const { return m_folders; }
    void setFolders(UpdatedFolderViewModel *folders);

    // "skeleton" while page 1 loads into an empty list, "list", or "empty".
    [[nodiscard]] QString body() const;
    [[nodiscard]] bool bannerVisible() const;
    [[nodiscard]] QString bannerText() const;
    [[nodiscard]] bool isLoading() const { return m_folders && m_folders->isLoading(); }
    [[nodiscard]] bool isFetchingMore() const { return m_folders && m_folders->isFetchingMore(); }
    [[nodiscard]] static int skeletonCount() { return 6; }

    // The card's folder id as the folder page takes it ("" without an id) and its name.
    [[nodiscard]] static QString folderIdText(const FolderModelv2 &folder);
    [[nodiscard]] static QString shownName(const FolderModelv2 &folder);

    // Every visit starts again from page 1.
    Q_INVOKABLE void refresh(QObject *page);
    Q_INVOKABLE void scrolled(qreal offset, qreal maxOffset, QObject *page);
    Q_INVOKABLE void laidOut(qreal maxOffset, QObject *page);
    Q_INVOKABLE void openFolder(int row, QObject *page);

Q_SIGNALS:
    void foldersChanged();
    void changed();

private:
    [[nodiscard]] bool canAskNextPage() const;
    QCoro::Task<> pushFolderPage(QString folderId, QString name, QPointer<QObject> page);

    QPointer<UpdatedFolderViewModel> m_folders;
    QString m_email;
    bool m_isAdmin = false;
    FolderListFiller m_filler;
};
