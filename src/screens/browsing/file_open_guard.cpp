#include "file_open_guard.h"

#include <QPointer>

QVariantList FileOpenGuard::rows() const
{
    QVariantList rows;
    for (const int row : m_rows)
        rows.append(row);
    return rows;
}

void FileOpenGuard::open(int row, const std::function<QCoro::Task<>()> &download)
{
    if (m_rows.contains(row))
        return;
    m_rows.append(row);
    Q_EMIT rowsChanged();
    track(row, download());
}

QCoro::Task<> FileOpenGuard::track(int row, QCoro::Task<> download)
{
    QPointer<FileOpenGuard> self(this);
    co_await std::move(download);
    if (!self)
        co_return;
    m_rows.removeOne(row);
    Q_EMIT rowsChanged();
}
