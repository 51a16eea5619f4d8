#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colours of the learner and guest content pages beyond the catalogue's own look
// (FolderTheme): granted and locked items, the message colours, badges and banners.
class BrowsingTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor banner READ banner CONSTANT)
    Q_PROPERTY(QColor skeleton READ skeleton CONSTANT)
    Q_PROPERTY(QColor granted READ granted CONSTANT)
    Q_PROPERTY(QColor locked READ locked CONSTANT)
    Q_PROPERTY(QColor info READ info CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor failure READ failure CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor guestBadge READ guestBadge CONSTANT)

public:
    using QObject::QObject;

    // Light blue: the EPS banner, info panels, badges.
    [[nodiscard]] static QColor banner() { return QColor::fromRgb(0xE3EEFF); }
    [[nodiscard]] static QColor skeleton() { return QColor::fromRgb(0xE5E9F0); }
    [[nodiscard]] static QColor granted() { return QColor::fromRgb(0x10B981); }
    [[nodiscard]] static QColor locked() { return QColor::fromRgb(0xEF5350); }
    // Snack bars: opening, saved, failed, not opened.
    [[nodiscard]] static QColor info() { return QColor::fromRgb(0x4F8EF7); }
    [[nodiscard]] static QColor success() { return QColor::fromRgb(0x43A047); }
    [[nodiscard]] static QColor failure() { return QColor::fromRgb(0xE53935); }
    [[nodiscard]] static QColor warning() { return QColor::fromRgb(0xFB8C00); }
    [[nodiscard]] static QColor guestBadge() { return QColor::fromRgb(0x10B981); }
};
