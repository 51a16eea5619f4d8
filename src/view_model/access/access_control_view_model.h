#pragma once

#include "data/network/network_api_service.h"
#include "model/access/pagination_meta.h"
#include "model/access/user_granted_file.h"
#include "model/access/user_granted_quiz_set.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One learner's content access: what is granted and what is not, files and quiz sets,
// each list paged on its own. Until the access administration is built it holds only
// its starting state.
class AccessControlViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    // The four lists, each with its own paging and busy flags.
    template<typename Item>
    struct PagedList
    {
        QList<Item> items;
        std::optional<PaginationMeta> pagination;
        int nextPage = 1;
        bool isLoading = false;
        bool isLoadingMore = false;
    };

    using QObject::QObject;

    [[nodiscard]] const PagedList<UserGrantedFile> &grantedFiles() const { return m_grantedFiles; }
    [[nodiscard]] const PagedList<UserGrantedFile> &notGrantedFiles() const { return m_notGrantedFiles; }
    [[nodiscard]] const PagedList<UserGrantedQuizSet> &grantedQuizSets() const { return m_grantedQuizSets; }
    [[nodiscard]] const PagedList<UserGrantedQuizSet> &notGrantedQuizSets() const { return m_notGrantedQuizSets; }

Q_SIGNALS:
    void changed();

private:
    PagedList<UserGrantedFile> m_grantedFiles;
    PagedList<UserGrantedFile> m_notGrantedFiles;
    PagedList<UserGrantedQuizSet> m_grantedQuizSets;
    PagedList<UserGrantedQuizSet> m_notGrantedQuizSets;
    QString m_searchText;
    NetworkApiService m_api;
    QLoggingCategory m_log{"ovik.access"};
};
