#include "utils/banners.h"

#include "utils/banner_host.h"

#include <QQuickItem>

void Banners::reserveFoot(QObject *owner, qreal height)
{
    BannerHost *host = BannerHost::forContext(owner);
    // A popup made outside any page still names its window through its visual parent.
    if (!host && owner)
        host = BannerHost::forContext(owner->property("parent").value<QQuickItem *>());
    if (host)
        host->reserveFoot(owner, height);
}
