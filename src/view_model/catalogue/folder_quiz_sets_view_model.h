#pragma once

#include "data/network/network_api_service.h"

#include <QLoggingCategory>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The paged quiz-set list of one folder and the quiz-set form. Until the catalogue is
// built it holds only its starting state.
class FolderQuizSetsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    Q_PROPERTY(QVariantList filteredQuizSets READ filteredQuizSets NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int lastPage READ lastPage NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(bool isPublished READ isPublished NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isFetchingMore() const { return m_isFetchingMore; }
    [[nodiscard]] QVariantList filteredQuizSets() const { return m_filteredQuizSets; }
    [[nodiscard]] QString search() const { return m_search; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int lastPage() const { return m_lastPage; }
    [[nodiscard]] int total() const { return m_total; }
    [[nodiscard]] bool isPublished() const { return m_isPublished; }

Q_SIGNALS:
    void changed();

private:
    bool m_isLoading = false;
    bool m_isFetchingMore = false;
    QVariantList m_quizSets;
    QVariantList m_filteredQuizSets;
    QString m_search;
    int m_currentPage = 1;
    int m_lastPage = 1;
    int m_total = 0;
    std::optional<QString> m_name;
    std::optional<QString> m_description;
    std::optional<int> m_durationMinutes;
    std::optional<int> m_passingScore;
    bool m_isPublished = false;
    std::optional<QString> m_icon;
    NetworkApiService m_api;
    QLoggingCategory m_log{"ovik.quizsets"};
};
