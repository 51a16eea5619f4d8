#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <functional>
#include <utility>

// A list that a screen shows page by page. The view model that owns it fetches the pages and
// sets the paging state; the screen binds to that state and reports where its view stands
// (viewMoved), and the model asks the owner for the next page (nextPageRequested) when the
// view is near its end or not filled, while another page exists and nothing is loading.
class PagedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists are made by their view models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY pagingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY pagingChanged)
    Q_PROPERTY(qint64 currentPage READ currentPage NOTIFY pagingChanged)
    Q_PROPERTY(qint64 lastPage READ lastPage NOTIFY pagingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY pagingChanged)
    Q_PROPERTY(QString search READ search NOTIFY pagingChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int count() const { return rowCount(); }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isLoadingMore() const { return m_isLoadingMore; }
    [[nodiscard]] qint64 currentPage() const { return m_currentPage; }
    [[nodiscard]] qint64 lastPage() const { return m_lastPage; }
    [[nodiscard]] bool hasMore() const { return !m_ended && m_currentPage < m_lastPage; }
    [[nodiscard]] QString search() const { return m_search; }

    void setLoading(bool loading);
    void setLoadingMore(bool loadingMore);
    // The page just loaded and the last page the backend has (at least 1); ended says the
    // owner asks no further page whatever the numbers say.
    void setPages(qint64 currentPage, qint64 lastPage, bool ended = false);
    void setSearch(const QString &search);
    // The latest load of the list got no successful answer: until the next load, only a move
    // of the view after retryAfter asks again, so a page that keeps failing is asked for neither
    // in a loop nor on every tick of a scroll.
    void setLoadFailed(bool failed, QDeadlineTimer retryAfter = {})
    {
        m_loadFailed = failed;
        m_retryAfter = retryAfter;
    }

    // The number of pages that hold `total` items at `perPage` a page, in integers so that no
    // backend value can overflow it: 0 for no items, 1 when perPage is below 1.
    [[nodiscard]] static qint64 pageCount(qint64 total, qint64 perPage);

    // How near its end a view asks for the next page, in pixels.
    static constexpr qreal kNearEndDistance = 200;
    // Whether a view scrolled to offset of at most maxOffset wants the next page: within
    // kNearEndDistance of its end, or not filled (nothing to scroll). With shortListShare, a
    // view that scrolls kNearEndDistance or less asks only in the last tenth of its scroll.
    [[nodiscard]] static bool wantsNextPage(qreal offset, qreal maxOffset, bool shortListShare = false);

    // Asks the owner for the next page when there is one and no load is running.
    Q_INVOKABLE void fetchNextPage();
    // The view reports where it stands (offset from its origin, greatest offset); the next
    // page is asked for when it wants one.
    Q_INVOKABLE void viewMoved(qreal offset, qreal maxOffset, bool shortListShare = false);

Q_SIGNALS:
    void countChanged();
    void pagingChanged();
    void nextPageRequested();

private:
    bool m_isLoading = false;
    bool m_isLoadingMore = false;
    qint64 m_currentPage = 1;
    qint64 m_lastPage = 1;
    bool m_ended = false;
    bool m_loadFailed = false;
    QDeadlineTimer m_retryAfter;
    qreal m_reportedOffset = 0;
    QString m_search;
};

// A paged list of records of one type. Each role is a name and how to read it from a record;
// the role "record" always holds the whole record (useful for a Q_GADGET record).
template<typename Record>
class RecordListModel : public PagedListModel
{
public:
    using Reader = std::function<QVariant(const Record &)>;
    using Role = std::pair<QByteArray, Reader>;

    explicit RecordListModel(QList<Role> roles, QObject *parent = nullptr)
        : PagedListModel(parent)
        , m_roles(std::move(roles))
    {
    }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_records.size())
            return {};
        const Record &record = m_records.at(index.row());
        if (role == RecordRole)
            return QVariant::fromValue(record);
        const int at = role - RecordRole - 1;
        if (at < 0 || at >= m_roles.size())
            return {};
        return m_roles.at(at).second(record);
    }

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names{{RecordRole, QByteArrayLiteral("record")}};
        for (int i = 0; i < m_roles.size(); ++i)
            names.insert(RecordRole + 1 + i, m_roles.at(i).first);
        return names;
    }

    [[nodiscard]] const QList<Record> &records() const { return m_records; }
    [[nodiscard]] const Record &at(int row) const { return m_records.at(row); }

    void setRecords(QList<Record> records)
    {
        const bool sizeChanged = records.size() != m_records.size();
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
        if (sizeChanged)
            Q_EMIT countChanged();
    }

    void appendRecords(const QList<Record> &records)
    {
        if (records.isEmpty())
            return;
        beginInsertRows({}, int(m_records.size()), int(m_records.size() + records.size() - 1));
        m_records.append(records);
        endInsertRows();
        Q_EMIT countChanged();
    }

    // Appends the rows of `whole` past those the list has, where `whole` begins with the
    // list's own rows; the list then shares whole's records instead of keeping a copy.
    void appendSharing(const QList<Record> &whole)
    {
        if (whole.size() <= m_records.size())
            return;
        beginInsertRows({}, int(m_records.size()), int(whole.size() - 1));
        m_records = whole;
        endInsertRows();
        Q_EMIT countChanged();
    }

    // Brings the list to `wanted`: when `wanted` only adds rows after those shown, the shown
    // rows stay and the new ones are appended (their cards do not appear anew); otherwise the
    // list is replaced.
    template<typename SameRecord>
    void bringTo(QList<Record> wanted, SameRecord same)
    {
        const bool grows = wanted.size() >= m_records.size()
            && std::equal(m_records.cbegin(), m_records.cend(), wanted.cbegin(), same);
        if (!grows) {
            setRecords(std::move(wanted));
            return;
        }
        appendRecords(wanted.mid(m_records.size()));
    }

    void replaceAt(int row, Record record)
    {
        if (row < 0 || row >= m_records.size())
            return;
        m_records[row] = std::move(record);
        Q_EMIT dataChanged(index(row), index(row));
    }

    void removeAt(int row)
    {
        if (row < 0 || row >= m_records.size())
            return;
        beginRemoveRows({}, row, row);
        m_records.removeAt(row);
        endRemoveRows();
        Q_EMIT countChanged();
    }

    void clear() { setRecords({}); }

private:
    static constexpr int RecordRole = Qt::UserRole + 1;
    QList<Role> m_roles;
    QList<Record> m_records;
};
