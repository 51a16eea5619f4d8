#include "utils/banner_host.h"

#include "utils/display_text.h"
#include "utils/screen_context.h"

#include <QQuickWindow>

#include <algorithm>

BannerHost::BannerHost(QObject *parent)
    : QAbstractListModel(parent)
{
}

int BannerHost::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_banners.size());
}

QVariant BannerHost::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_banners.size())
        return {};
    const Banner &banner = m_banners.at(index.row());
    switch (role) {
    case IdRole: return banner.id;
    case SuccessRole: return banner.kind == Kind::Success;
    case TitleRole: return banner.title;
    case MessageRole: return banner.message;
    case DurationRole: return banner.durationMs;
    case SlideInRole: return banner.slideInMs;
    default: return {};
    }
}

QHash<int, QByteArray> BannerHost::roleNames() const
{
    return {{IdRole, "bannerId"},       {SuccessRole, "success"},      {TitleRole, "title"},
            {MessageRole, "message"},   {DurationRole, "durationMs"}, {SlideInRole, "slideInMs"}};
}

void BannerHost::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    ScreenContext::attach(window, this, staticMetaObject.className());
    Q_EMIT windowChanged();
}

void BannerHost::show(Kind kind, const QString &message)
{
    Banner banner;
    banner.id = m_nextId++;
    banner.kind = kind;
    // Any answer can carry the message, so a banner keeps no more of it than it shows.
    banner.message = DisplayText::clipped(message, DisplayText::kMaxMessageChars);
    if (kind == Kind::Success) {
        banner.title = QStringLiteral("Success");
        banner.durationMs = 2000;
        banner.slideInMs = 500;
    } else {
        banner.title = QStringLiteral("Error");
        banner.durationMs = 4000;
        banner.slideInMs = 2000;
    }
    const int row = int(m_banners.size());
    beginInsertRows({}, row, row);
    m_banners.append(banner);
    endInsertRows();
    Q_EMIT countChanged();
    Q_EMIT bannerShown(banner.title, banner.message);
}

void BannerHost::dismiss(int bannerId)
{
    for (int row = 0; row < m_banners.size(); ++row) {
        if (m_banners.at(row).id == bannerId) {
            beginRemoveRows({}, row, row);
            m_banners.removeAt(row);
            endRemoveRows();
            Q_EMIT countChanged();
            return;
        }
    }
}

void BannerHost::reserveFoot(QObject *owner, qreal height)
{
    if (!owner)
        return;
    const qreal before = footInset();
    if (height > 0) {
        if (!m_footRoom.contains(owner))
            connect(owner, &QObject::destroyed, this, [this, owner] { reserveFoot(owner, 0); });
        m_footRoom.insert(owner, height);
    } else if (m_footRoom.remove(owner) > 0) {
        disconnect(owner, &QObject::destroyed, this, nullptr);
    }
    if (!qFuzzyCompare(before + 1, footInset() + 1))
        Q_EMIT footInsetChanged();
}

qreal BannerHost::footInset() const
{
    // The snack bars all sit at the same foot, one over another: the tallest sets the room.
    qreal inset = 0;
    for (const qreal height : m_footRoom)
        inset = std::max(inset, height);
    return inset;
}

BannerHost *BannerHost::forContext(QObject *context)
{
    return ScreenContext::find<BannerHost>(context);
}
