#pragma once

#include "model/browsing/public_folder.h"
#include "view_model/browsing/public_folder_view_model.h"
#include "view_model/paged_list_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the guest's public folder list shows: the loaded folders whose name holds the
// search text (a local search only), the header count, which of spinner, list and empty
// state stands, and when the next page loads. The page owns it, and it owns the page's
// PublicFolderViewModel.
class GuestFreeFilesQuizSetsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PublicFolderViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(PagedListModel *shownFolders READ shownFolders CONSTANT)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY changed)
    Q_PROPERTY(bool showList READ showList NOTIFY changed)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY changed)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY changed)

public:
    explicit GuestFreeFilesQuizSetsState(QObject *parent = nullptr);

    [[nodiscard]] PublicFolderViewModel *viewModel() const { return m_viewModel; }
    [[nodiscard]] PagedListModel *shownFolders() const { return m_shown; }
    [[nodiscard]] const QList<PublicFolder> &shownRecords() const { return m_shown->records(); }
    [[nodiscard]] QString query() const { return m_query; }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] bool showSpinner() const;
    [[nodiscard]] bool showList() const { return m_shown->count() > 0; }
    [[nodiscard]] bool showEmpty() const { return !showSpinner() && !showList(); }
    [[nodiscard]] bool isRefreshing() const { return m_viewModel->isFoldersLoading(); }
    [[nodiscard]] bool isLoadingMore() const { return m_viewModel->isFoldersLoadingMore(); }

    // The search field's whole text; matched in lower case, not trimmed.
    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void refresh();
    // The list was scrolled: near its end the next page loads.
    Q_INVOKABLE void scrolled(qreal offset, qreal maxOffset);
    // The list was laid out anew (rows came or went, the window changed): while its rows
    // do not fill the view, the next page loads.
    Q_INVOKABLE void laidOut(qreal maxOffset);
    Q_INVOKABLE void openFolder(int row, QObject *page);

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    PublicFolderViewModel *m_viewModel;
    RecordListModel<PublicFolder> *m_shown;
    QString m_query;
};
