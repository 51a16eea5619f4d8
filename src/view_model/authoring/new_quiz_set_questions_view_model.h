#pragma once

#include "data/network/network_api_service.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>

// The questions of one quiz set and the question editor's state. Until the question
// editor is built it holds only its starting state.
class NewQuizSetQuestionsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int lastPage READ lastPage NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)

public:
    // Character ranges [start, end) of one style.
    using Ranges = QList<std::pair<int, int>>;
    struct Formatting
    {
        Ranges bold;
        Ranges underline;
        Ranges italic;
    };
    struct ChoiceInput
    {
        QString text;
        QString mediaPath;
    };

    using QObject::QObject;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isBusy() const { return m_isBusy; }
    [[nodiscard]] QString search() const { return m_search; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] int lastPage() const { return m_lastPage; }
    [[nodiscard]] int total() const { return m_total; }
    [[nodiscard]] const QVariantList &questions() const { return m_questions; }
    [[nodiscard]] const Formatting &textFormatting() const { return m_textFormatting; }
    [[nodiscard]] const Formatting &passageFormatting() const { return m_passageFormatting; }
    [[nodiscard]] const std::array<ChoiceInput, 4> &choices() const { return m_choices; }

Q_SIGNALS:
    void changed();

private:
    bool m_isLoading = false;
    bool m_isBusy = false;
    QString m_search;
    int m_currentPage = 1;
    int m_lastPage = 1;
    int m_total = 0;
    QLoggingCategory m_log{"ovik.questions"};
    NetworkApiService m_api;
    QVariantList m_questions;
    QVariantList m_filteredQuestions;
    Formatting m_textFormatting;
    Formatting m_passageFormatting;
    std::array<ChoiceInput, 4> m_choices;
};
