#pragma once

#include "screens/browsing/folder_list_page_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// What the EPS section shows of the application-wide folder list: skeleton, list or empty
// view, the banner line and which folder page a card opens.
class EPSSectionState : public FolderListPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    // A fixed count, whatever the page size.
    Q_PROPERTY(int skeletonCount READ skeletonCount CONSTANT)

public:
    using FolderListPageState::FolderListPageState;

    // "skeleton" while page 1 loads into an empty list, "list", or "empty".
    [[nodiscard]] QString body() const;
    [[nodiscard]] bool bannerVisible() const;
    [[nodiscard]] QString bannerText() const;
    [[nodiscard]] bool isFetchingMore() const { return m_folders && m_folders->isFetchingMore(); }
    [[nodiscard]] static int skeletonCount() { return 6; }

    // The card's folder name.
    [[nodiscard]] static QString shownName(const FolderModelv2 &folder);

    Q_INVOKABLE void openFolder(int row, QObject *page);
};
