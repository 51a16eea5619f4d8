#pragma once

#include "data/json.h"
#include "model/catalogue/quiz_set_model.h"
#include "view_model/catalogue/catalogue_form.h"
#include "view_model/catalogue/catalogue_list.h"
#include "view_model/catalogue/change_runner.h"
#include "view_model/catalogue/quiz_set_list_model.h"
#include "view_model/catalogue/variant_fields.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <optional>

// The quiz sets of one folder, loaded page by page with a name filter over the loaded
// ones (CatalogueList), and the form (CatalogueForm, with the quiz set's own fields) with
// which an administrator creates, edits, publishes and deletes a quiz set (ChangeRunner).
// The search never makes a request of its own, but every later list request carries it.
// Banners go to the screen handed to each call and are skipped once that screen is gone.
//
// QML calls the operations by their names (each returns a task QML may chain with
// then()); C++ awaits the same operations through their ...Async forms.
class FolderQuizSetsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isFetchingMore READ isFetchingMore NOTIFY changed)
    // Every loaded quiz set, and those the search lets through (what the screens show).
    Q_PROPERTY(PagedListModel *quizSets READ quizSetsModel CONSTANT)
    Q_PROPERTY(PagedListModel *filteredQuizSets READ filteredQuizSetsModel CONSTANT)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(qint64 lastPage READ lastPage NOTIFY changed)
    // A JavaScript number to QML (exact to 2^53), which 6.4's QML tools can read; qint64 in C++.
    Q_PROPERTY(double total READ total NOTIFY changed)
    // Form fields: undefined when absent.
    Q_PROPERTY(QVariant name READ nameValue NOTIFY changed)
    Q_PROPERTY(QVariant description READ descriptionValue NOTIFY changed)
    Q_PROPERTY(QVariant durationMinutes READ durationMinutesValue NOTIFY changed)
    Q_PROPERTY(QVariant passingScore READ passingScoreValue NOTIFY changed)
    Q_PROPERTY(bool isPublished READ isPublished NOTIFY changed)
    Q_PROPERTY(QVariant icon READ iconValue NOTIFY changed)
    // A picked icon is held (its preview is iconPreview, a local file).
    Q_PROPERTY(bool hasIconBytes READ hasIconBytes NOTIFY changed)
    Q_PROPERTY(QUrl iconPreview READ iconPreview NOTIFY changed)

public:
    static constexpr int kPageSize = 12;

    explicit FolderQuizSetsViewModel(QObject *parent = nullptr);
    ~FolderQuizSetsViewModel() override;

    // refresh starts again from page 1 with empty lists; without it the current page is
    // loaded again and replaces the list.
    Q_INVOKABLE QCoro::QmlTask fetchQuizSets(QObject *context, qint64 folderId, bool refresh = false);
    Q_INVOKABLE QCoro::QmlTask fetchNextPage(QObject *context, qint64 folderId);
    // Filters the loaded quiz sets; sends nothing.
    Q_INVOKABLE void searchQuizSets(const QString &text);
    // Each completes with true when the backend accepted the change.
    Q_INVOKABLE QCoro::QmlTask addQuizSet(QObject *context, qint64 folderId);
    Q_INVOKABLE QCoro::QmlTask editQuizSet(QObject *context, const QuizSetModel &quizSet, qint64 folderId);
    Q_INVOKABLE QCoro::QmlTask publishQuizSet(QObject *context, const QuizSetModel &quizSet, qint64 folderId);
    Q_INVOKABLE QCoro::QmlTask deleteQuizSet(QObject *context, const QuizSetModel &quizSet, qint64 folderId);
    // The picture a file dialog returned; an empty URL (cancelled) changes nothing.
    Q_INVOKABLE void pickIcon(const QUrl &picked);
    // Each value may be undefined or null (absent); the numbers are whole numbers.
    Q_INVOKABLE void setFields(const QVariant &name, const QVariant &description, const QVariant &durationMinutes,
                               const QVariant &passingScore, const QVariant &isPublished, const QVariant &icon);
    Q_INVOKABLE void clearFields();
    // Drops the picked icon's bytes, so the form previews the stored icon again.
    Q_INVOKABLE void dropIconBytes() { m_form.dropIconBytes(); }
    // Empties the loaded list (what is shown stays until the next load).
    Q_INVOKABLE void reset() { m_list.reset(); }
    // filteredQuizSets holds only the loaded records `keeps` lets through (a learner's page shows
    // only what a learner may open).
    void showOnly(std::function<bool(const QuizSetModel &)> keeps) { m_list.setShownOnly(std::move(keeps)); }

    QCoro::Task<> fetchQuizSetsAsync(QObject *context, qint64 folderId, bool refresh = false)
    {
        return m_list.fetch(context, folderId, refresh);
    }
    QCoro::Task<> fetchNextPageAsync(QObject *context, qint64 folderId) { return m_list.fetchNext(context, folderId); }
    QCoro::Task<bool> addQuizSetAsync(QObject *context, qint64 folderId);
    QCoro::Task<bool> editQuizSetAsync(QObject *context, QuizSetModel quizSet, qint64 folderId);
    QCoro::Task<bool> publishQuizSetAsync(QObject *context, QuizSetModel quizSet, qint64 folderId);
    QCoro::Task<bool> deleteQuizSetAsync(QObject *context, QuizSetModel quizSet, qint64 folderId);

    // The list URL: folder_id, page, per_page, published_only and, when set, search.
    [[nodiscard]] QString buildUrl(qint64 folderId, qint64 page) const;
    // The create and edit body, keys in their fixed order.
    [[nodiscard]] Json formBody(qint64 folderId) const;

    [[nodiscard]] bool isLoading() const { return m_list.loader().isLoading; }
    [[nodiscard]] bool isFetchingMore() const { return m_list.loader().isFetchingMore; }
    [[nodiscard]] const QList<QuizSetModel> &quizSets() const { return m_list.loader().records(); }
    [[nodiscard]] const QList<QuizSetModel> &filteredQuizSets() const { return m_list.loader().filtered(); }
    [[nodiscard]] PagedListModel *quizSetsModel() const { return m_list.loader().all(); }
    [[nodiscard]] PagedListModel *filteredQuizSetsModel() const { return m_list.loader().shown(); }
    [[nodiscard]] QString search() const { return m_list.loader().search(); }
    [[nodiscard]] qint64 currentPage() const { return m_list.loader().currentPage; }
    [[nodiscard]] qint64 lastPage() const { return m_list.loader().lastPage; }
    [[nodiscard]] qint64 total() const { return m_list.loader().total; }
    [[nodiscard]] std::optional<QString> name() const { return m_form.name(); }
    [[nodiscard]] std::optional<QString> description() const { return m_description; }
    [[nodiscard]] std::optional<qint64> durationMinutes() const { return m_durationMinutes; }
    [[nodiscard]] std::optional<qint64> passingScore() const { return m_passingScore; }
    [[nodiscard]] bool isPublished() const { return m_isPublished; }
    [[nodiscard]] std::optional<QString> icon() const { return m_form.icon(); }
    [[nodiscard]] std::optional<QByteArray> iconBytes() const { return m_form.iconBytes(); }
    // The temporary JPEG copy of the picked icon.
    [[nodiscard]] std::optional<QString> iconFile() const { return m_form.iconFile(); }
    [[nodiscard]] QVariant nameValue() const { return VariantFields::fromOptional(m_form.name()); }
    [[nodiscard]] QVariant descriptionValue() const { return VariantFields::fromOptional(m_description); }
    [[nodiscard]] QVariant durationMinutesValue() const { return VariantFields::fromOptional(m_durationMinutes); }
    [[nodiscard]] QVariant passingScoreValue() const { return VariantFields::fromOptional(m_passingScore); }
    [[nodiscard]] QVariant iconValue() const { return VariantFields::fromOptional(m_form.icon()); }
    [[nodiscard]] bool hasIconBytes() const { return m_form.hasIconBytes(); }
    [[nodiscard]] QUrl iconPreview() const { return m_form.iconPreview(); }

Q_SIGNALS:
    void changed();

private:
    enum class Change { Create, Edit };

    void notify() { m_list.notify(); }
    [[nodiscard]] QCoro::Task<bool> saveQuizSet(QObject *context, Change change, std::optional<qint64> quizSetId,
                                                qint64 folderId);

    QLoggingCategory m_log{"ovik.quizsets"};
    CatalogueList<QuizSetModel, QuizSetListModel> m_list;
    CatalogueForm m_form;
    std::optional<QString> m_description;
    std::optional<qint64> m_durationMinutes;
    std::optional<qint64> m_passingScore;
    bool m_isPublished = false;
    ChangeRunner m_changes;
};
