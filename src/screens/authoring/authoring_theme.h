#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The palette and sizes of the question screens: the list page, its cards, the editor
// dialog and the media players.
class AuthoringTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentPale READ accentPale CONSTANT)
    Q_PROPERTY(QColor fieldFill READ fieldFill CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor textMuted READ textMuted CONSTANT)
    Q_PROPERTY(QColor hint READ hint CONSTANT)
    Q_PROPERTY(QColor label READ label CONSTANT)
    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor greenPale READ greenPale CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor amberPale READ amberPale CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor redPale READ redPale CONSTANT)
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    Q_PROPERTY(QColor violetPale READ violetPale CONSTANT)
    Q_PROPERTY(QColor listeningPale READ listeningPale CONSTANT)
    Q_PROPERTY(QColor videoBox READ videoBox CONSTANT)
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)
    Q_PROPERTY(int radiusSmall READ radiusSmall CONSTANT)
    Q_PROPERTY(int radius READ radius CONSTANT)
    Q_PROPERTY(int radiusCard READ radiusCard CONSTANT)
    Q_PROPERTY(int radiusDialog READ radiusDialog CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(QString textFamily READ textFamily CONSTANT)

public:
    using QObject::QObject;

    // Buttons, spinners, badges and focused field outlines.
    [[nodiscard]] static QColor accent() { return QColor::fromRgb(0x4361EE); }
    [[nodiscard]] static QColor accentPale() { return QColor::fromRgb(0xEEF1FD); }
    [[nodiscard]] static QColor fieldFill() { return QColor::fromRgb(0xF6F7FB); }
    // Thin borders and dividers.
    [[nodiscard]] static QColor border() { return QColor::fromRgb(0xE4E8F0); }
    [[nodiscard]] static QColor text() { return QColor::fromRgb(0x0F172A); }
    [[nodiscard]] static QColor textMuted() { return QColor::fromRgb(0x64748B); }
    [[nodiscard]] static QColor hint() { return QColor::fromRgb(0x94A3B8); }
    // The small capitals of field labels.
    [[nodiscard]] static QColor label() { return QColor::fromRgb(0x64748B); }
    [[nodiscard]] static QColor pageBackground() { return QColor::fromRgb(0xF4F6FA); }
    // A ready or correct state.
    [[nodiscard]] static QColor green() { return QColor::fromRgb(0x10B981); }
    [[nodiscard]] static QColor greenPale() { return QColor::fromRgb(0xECFDF5); }
    // A missing entry.
    [[nodiscard]] static QColor amber() { return QColor::fromRgb(0xF59E0B); }
    [[nodiscard]] static QColor amberPale() { return QColor::fromRgb(0xFFFBEB); }
    // Errors and deleting; also the colour of video.
    [[nodiscard]] static QColor red() { return QColor::fromRgb(0xEF4444); }
    [[nodiscard]] static QColor redPale() { return QColor::fromRgb(0xFEF2F2); }
    // Audio, and italic in the formatter.
    [[nodiscard]] static QColor violet() { return QColor::fromRgb(0x8B5CF6); }
    [[nodiscard]] static QColor violetPale() { return QColor::fromRgb(0xF5F3FF); }
    [[nodiscard]] static QColor listeningPale() { return QColor::fromRgb(0xEFF6FF); }
    [[nodiscard]] static QColor videoBox() { return QColor::fromRgb(0x1E1B2E); }
    // The cards' soft shadow: near-black at 5 %.
    [[nodiscard]] static QColor shadow() { return QColor::fromRgbF(0x0F / 255.0, 0x17 / 255.0, 0x2A / 255.0, 0.05); }
    [[nodiscard]] static int radiusSmall() { return 8; }
    [[nodiscard]] static int radius() { return 12; }
    [[nodiscard]] static int radiusCard() { return 16; }
    [[nodiscard]] static int radiusDialog() { return 20; }
    [[nodiscard]] static int spacing() { return 12; }
    // The face of question texts and passages: Latin and Hangul in one family whose
    // semibold (600, drawn bold) and extra bold (800) are faces of their own, so bold
    // words stand out from a semibold question.
    [[nodiscard]] static QString textFamily() { return QStringLiteral("NanumGothic"); }
};
