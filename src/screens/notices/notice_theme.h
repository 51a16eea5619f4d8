#pragma once

#include "model/notices/notice_attachment.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The palette and decorations of the notice screens, and the colour and icon that
// stand for a priority or a kind of file.
class NoticeTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor chipFill READ chipFill CONSTANT)
    Q_PROPERTY(QColor fieldOutline READ fieldOutline CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor headerEnd READ headerEnd CONSTANT)
    Q_PROPERTY(QColor lightTile READ lightTile CONSTANT)
    Q_PROPERTY(QColor cardShadow READ cardShadow CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor snackNeutral READ snackNeutral CONSTANT)
    Q_PROPERTY(QColor brokenImage READ brokenImage CONSTANT)
    Q_PROPERTY(int cardShadowOffset READ cardShadowOffset CONSTANT)
    Q_PROPERTY(int cardShadowBlur READ cardShadowBlur CONSTANT)

public:
    // The tables that choose an attachment's icon: the detail page's file tiles read the
    // backend's type word for documents, the form's tiles tell images apart.
    enum class KindTable { DetailTile, FormTile };

    struct Kind
    {
        QString icon;
        QColor color;
    };

    using QObject::QObject;

    [[nodiscard]] static QColor primary() { return QColor::fromRgba(0xFF4F6AF5); }
    [[nodiscard]] static QColor ink() { return QColor::fromRgba(0xFF1A1E2C); }
    [[nodiscard]] static QColor muted() { return QColor::fromRgba(0xFF7A8099); }
    [[nodiscard]] static QColor background() { return QColor::fromRgba(0xFFF7F8FC); }
    [[nodiscard]] static QColor danger() { return QColor::fromRgba(0xFFE53935); }
    [[nodiscard]] static QColor chipFill() { return QColor::fromRgba(0xFFEEF1FD); }
    [[nodiscard]] static QColor fieldOutline() { return QColor::fromRgba(0xFFEEF0F6); }
    [[nodiscard]] static QColor border() { return QColor::fromRgba(0xFFE4E7F0); }
    [[nodiscard]] static QColor headerEnd() { return QColor::fromRgba(0xFF7B5EA7); }
    [[nodiscard]] static QColor lightTile() { return QColor::fromRgba(0xFFF0F2F8); }
    [[nodiscard]] static QColor cardShadow() { return QColor::fromRgbF(0, 0, 0, 0.05f); }
    [[nodiscard]] static QColor success() { return QColor::fromRgba(0xFF2E7D32); }
    // A snack bar that is neither a success nor a failure.
    [[nodiscard]] static QColor snackNeutral() { return QColor::fromRgba(0xFF323232); }
    // The placeholder icon of an image that could not be shown.
    [[nodiscard]] static QColor brokenImage() { return QColor::fromRgba(0xFF9E9E9E); }
    [[nodiscard]] static int cardShadowOffset() { return 4; }
    [[nodiscard]] static int cardShadowBlur() { return 12; }

    // Material's red for "high", green for "low", orange for anything else; case does not matter.
    [[nodiscard]] Q_INVOKABLE static QColor priorityColor(const QString &priority);
    [[nodiscard]] static Kind kindOf(const NoticeAttachment &attachment, KindTable table);

    [[nodiscard]] Q_INVOKABLE static QString tileIcon(const NoticeAttachment &attachment);
    [[nodiscard]] Q_INVOKABLE static QColor tileColor(const NoticeAttachment &attachment);
    [[nodiscard]] Q_INVOKABLE static QString formIcon(const NoticeAttachment &attachment);
    [[nodiscard]] Q_INVOKABLE static QColor formColor(const NoticeAttachment &attachment);
    // A colour at a fraction of its opacity (badges, icon boxes).
    [[nodiscard]] Q_INVOKABLE static QColor faded(const QColor &color, qreal opacity);
};
