#pragma once

#include "data/network/network_api_service.h"
#include "data/network/picked_file.h"

#include <QLoggingCategory>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The paged, searchable file list of one folder and the file form. Until the catalogue
// is built it holds only its starting state.
class FolderFilesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    Q_PROPERTY(QVariantList filteredFiles READ filteredFiles NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int totalItems READ totalItems NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isBusy() const { return m_isBusy; }
    [[nodiscard]] bool isFetchingMore() const { return m_isFetchingMore; }
    [[nodiscard]] QVariantList filteredFiles() const { return m_filteredFiles; }
    [[nodiscard]] QString search() const { return m_search; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int totalPages() const { return m_totalPages; }
    [[nodiscard]] int totalItems() const { return m_totalItems; }

Q_SIGNALS:
    void changed();

private:
    bool m_isLoading = false;
    bool m_isBusy = false;
    bool m_isFetchingMore = false;
    QVariantList m_files;
    QVariantList m_filteredFiles;
    QString m_search;
    int m_currentPage = 1;
    int m_totalPages = 1;
    int m_totalItems = 0;
    std::optional<PickedFile> m_selectedFile;
    std::optional<QString> m_fileName;
    NetworkApiService m_api;
    QLoggingCategory m_log{"ovik.files"};
};
