#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The decorations of input fields, avatars and role badges shared by the user screens.
class UMTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(QColor fieldBorder READ fieldBorder CONSTANT)
    Q_PROPERTY(QColor fieldFill READ fieldFill CONSTANT)
    Q_PROPERTY(QColor fieldFillDisabled READ fieldFillDisabled CONSTANT)
    Q_PROPERTY(QColor avatarFill READ avatarFill CONSTANT)
    Q_PROPERTY(QColor avatarRing READ avatarRing CONSTANT)
    Q_PROPERTY(QColor avatarAccent READ avatarAccent CONSTANT)
    Q_PROPERTY(int avatarRingWidth READ avatarRingWidth CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static int fieldRadius() { return 12; }
    [[nodiscard]] static QColor fieldBorder() { return QColor::fromRgb(0xE3E8F0); }
    [[nodiscard]] static QColor fieldFill() { return QColor::fromRgb(0xF5F7FF); }
    [[nodiscard]] static QColor fieldFillDisabled() { return withAlpha(0xE3E8F0, 0.5); }
    [[nodiscard]] static QColor avatarAccent() { return QColor::fromRgb(0x4F8EF7); }
    [[nodiscard]] static QColor avatarFill() { return withAlpha(0x4F8EF7, 0.12); }
    [[nodiscard]] static QColor avatarRing() { return withAlpha(0x4F8EF7, 0.30); }
    [[nodiscard]] static int avatarRingWidth() { return 2; }

private:
    [[nodiscard]] static QColor withAlpha(QRgb rgb, qreal alpha)
    {
        QColor color = QColor::fromRgb(rgb);
        color.setAlphaF(float(alpha));
        return color;
    }
};
