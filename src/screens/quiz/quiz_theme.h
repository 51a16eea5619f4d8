/*
 * Supplies the quiz screens with one fixed palette and two sizes, read from QML as properties of a
 * singleton and from C++ as static functions without an instance. Each property is CONSTANT, so a
 * binding gets no signal to read it again, and a colour that changed at run time would not reach
 * the screen. Colours written as 0xRRGGBB are opaque, because QColor::fromRgb ignores any alpha in
 * the number. Those made with fromRgbF take parts from 0 to 1 and end with an alpha, so what they
 * look like depends on what lies beneath. Several entries share a value but none is derived from
 * another, so each is changed by itself.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colours and sizes of the quiz player's screens.
class QuizTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentSoft READ accentSoft CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor textMuted READ textMuted CONSTANT)
    Q_PROPERTY(QColor tileAnswered READ tileAnswered CONSTANT)
    Q_PROPERTY(QColor tileAttended READ tileAttended CONSTANT)
    Q_PROPERTY(QColor tileNotVisited READ tileNotVisited CONSTANT)
    Q_PROPERTY(QColor submit READ submit CONSTANT)
    Q_PROPERTY(QColor drawing READ drawing CONSTANT)
    Q_PROPERTY(QColor questionBar READ questionBar CONSTANT)
    Q_PROPERTY(QColor questionBox READ questionBox CONSTANT)
    Q_PROPERTY(QColor questionBoxBorder READ questionBoxBorder CONSTANT)
    Q_PROPERTY(QColor mediaBox READ mediaBox CONSTANT)
    Q_PROPERTY(QColor mediaBoxBorder READ mediaBoxBorder CONSTANT)
    Q_PROPERTY(QColor passageBox READ passageBox CONSTANT)
    Q_PROPERTY(QColor passageBoxBorder READ passageBoxBorder CONSTANT)
    Q_PROPERTY(QColor choiceSelected READ choiceSelected CONSTANT)
    Q_PROPERTY(QColor choiceSelectedBorder READ choiceSelectedBorder CONSTANT)
    Q_PROPERTY(QColor choiceBorder READ choiceBorder CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor numberCircle READ numberCircle CONSTANT)
    Q_PROPERTY(QColor numberCircleBorder READ numberCircleBorder CONSTANT)
    Q_PROPERTY(QColor videoControls READ videoControls CONSTANT)
    Q_PROPERTY(QColor videoBorder READ videoBorder CONSTANT)
    Q_PROPERTY(QColor videoPlaceholder READ videoPlaceholder CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor panelTint READ panelTint CONSTANT)
    Q_PROPERTY(QColor onDark READ onDark CONSTANT)
    Q_PROPERTY(QColor onDarkSoft READ onDarkSoft CONSTANT)
    Q_PROPERTY(QColor onDarkSecondary READ onDarkSecondary CONSTANT)
    Q_PROPERTY(QColor onDarkMuted READ onDarkMuted CONSTANT)
    Q_PROPERTY(QColor onLight READ onLight CONSTANT)
    Q_PROPERTY(QColor clear READ clear CONSTANT)
    Q_PROPERTY(QColor cardBorder READ cardBorder CONSTANT)
    Q_PROPERTY(QColor tileBorder READ tileBorder CONSTANT)
    Q_PROPERTY(QColor edgeShadow READ edgeShadow CONSTANT)
    Q_PROPERTY(QColor tileShadow READ tileShadow CONSTANT)
    Q_PROPERTY(QColor overlayButton READ overlayButton CONSTANT)
    Q_PROPERTY(QColor placeholderMark READ placeholderMark CONSTANT)
    Q_PROPERTY(QColor accentTrack READ accentTrack CONSTANT)
    Q_PROPERTY(int badgeSize READ badgeSize CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)

public:
    using QObject::QObject;

    // Teal: red 0, green 0x79 (121), blue 0x6B (107). accentTrack() repeats it in fractions and
    // does not follow a change made here.
    [[nodiscard]] static QColor accent() { return QColor::fromRgb(0x00796B); }
    [[nodiscard]] static QColor accentSoft() { return QColor::fromRgb(0xB2DFDB); }
    // A darker red than drawing(), so the two remain separate entries.
    [[nodiscard]] static QColor error() { return QColor::fromRgb(0xD32F2F); }
    // An opaque grey of 117 a channel. textSecondary() comes to the same shade on white, but this
    // one stays the same on a coloured ground.
    [[nodiscard]] static QColor textMuted() { return QColor::fromRgb(0x757575); }
    // The three tile state colours are opaque and differ in hue, not just in lightness: green,
    // blue and grey.
    [[nodiscard]] static QColor tileAnswered() { return QColor::fromRgb(0x43A047); }
    [[nodiscard]] static QColor tileAttended() { return QColor::fromRgb(0x1E88E5); }
    [[nodiscard]] static QColor tileNotVisited() { return QColor::fromRgb(0x9E9E9E); }
    [[nodiscard]] static QColor submit() { return QColor::fromRgb(0xFB8C00); }
    [[nodiscard]] static QColor drawing() { return QColor::fromRgb(0xF44336); }
    // The question page: title bar, the left panel's three boxes, the choice tiles.
    [[nodiscard]] static QColor questionBar() { return QColor::fromRgb(0xBBDEFB); }
    // The same pale blue as choiceSelected(); changing one leaves the other as it is.
    [[nodiscard]] static QColor questionBox() { return QColor::fromRgb(0xE3F2FD); }
    // A deeper step of the box's blue, so the edge shows against the fill; the other two boxes
    // pair a pale fill with a stronger border in the same way.
    [[nodiscard]] static QColor questionBoxBorder() { return QColor::fromRgb(0x90CAF9); }
    [[nodiscard]] static QColor mediaBox() { return QColor::fromRgb(0xF5F5F5); }
    [[nodiscard]] static QColor mediaBoxBorder() { return QColor::fromRgb(0xBDBDBD); }
    [[nodiscard]] static QColor passageBox() { return QColor::fromRgb(0xFFF8E1); }
    [[nodiscard]] static QColor passageBoxBorder() { return QColor::fromRgb(0xFFCA28); }
    [[nodiscard]] static QColor choiceSelected() { return QColor::fromRgb(0xE3F2FD); }
    // Stronger than questionBoxBorder(), so a selected choice stands out although its fill equals
    // the question box's.
    [[nodiscard]] static QColor choiceSelectedBorder() { return QColor::fromRgb(0x42A5F5); }
    // A light neutral grey, so an unselected choice has a much fainter edge than a selected one.
    [[nodiscard]] static QColor choiceBorder() { return QColor::fromRgb(0xE0E0E0); }
    // The question page's texts: 87 % and 54 % black.
    [[nodiscard]] static QColor textPrimary() { return QColor::fromRgbF(0, 0, 0, 0.87); }
    // On white, 54 % black leaves 0.46 of 255, a grey of about 117; on a tinted box the tint shows
    // through.
    [[nodiscard]] static QColor textSecondary() { return QColor::fromRgbF(0, 0, 0, 0.54); }
    // The number circle of an unselected choice.
    [[nodiscard]] static QColor numberCircle() { return QColor::fromRgb(0xEEEEEE); }
    // The same grey as mediaBoxBorder() and cardBorder(), each set separately.
    [[nodiscard]] static QColor numberCircleBorder() { return QColor::fromRgb(0xBDBDBD); }
    // The inline video box: its control row, border and placeholder.
    [[nodiscard]] static QColor videoControls() { return QColor::fromRgb(0x212121); }
    [[nodiscard]] static QColor videoBorder() { return QColor::fromRgb(0x9E9E9E); }
    // As textPrimary(): over white it gives about 33 a channel, which is the 0x21 of
    // videoControls(), so the two look alike there. Over another ground they differ.
    [[nodiscard]] static QColor videoPlaceholder() { return QColor::fromRgbF(0, 0, 0, 0.87); }
    // Surfaces and what is drawn on dark and light grounds.
    [[nodiscard]] static QColor surface() { return QColor::fromRgb(0xFFFFFF); }
    // Nearly opaque white: a tenth of what lies beneath still shows, so pure black under it would
    // come out at about 230 a channel.
    [[nodiscard]] static QColor panelTint() { return QColor::fromRgbF(1, 1, 1, 0.9); }
    [[nodiscard]] static QColor onDark() { return QColor::fromRgb(0xFFFFFF); }
    // The softer whites step down by alpha, 0.8, 0.7 and 0.54, so they take on some of the dark
    // ground. Over videoControls(), 33 a channel, this one gives about 211.
    [[nodiscard]] static QColor onDarkSoft() { return QColor::fromRgbF(1, 1, 1, 0.8); }
    [[nodiscard]] static QColor onDarkSecondary() { return QColor::fromRgbF(1, 1, 1, 0.7); }
    // The faintest of the whites: over black it gives about 138 a channel.
    [[nodiscard]] static QColor onDarkMuted() { return QColor::fromRgbF(1, 1, 1, 0.54); }
    // Full black, where textPrimary() lets 13 % of the ground through.
    [[nodiscard]] static QColor onLight() { return QColor::fromRgb(0x000000); }
    // A valid colour with alpha 0, which paints nothing; a default QColor would be an invalid one
    // instead.
    [[nodiscard]] static QColor clear() { return QColor(Qt::transparent); }
    [[nodiscard]] static QColor cardBorder() { return QColor::fromRgb(0xBDBDBD); }
    [[nodiscard]] static QColor tileBorder() { return QColor::fromRgb(0x000000); }
    // Shadows: along the foot bar, under a choice tile.
    [[nodiscard]] static QColor edgeShadow() { return QColor::fromRgbF(0, 0, 0, 0.08); }
    // Fainter than edgeShadow(): on white it gives about 240 a channel against about 235.
    [[nodiscard]] static QColor tileShadow() { return QColor::fromRgbF(0, 0, 0, 0.06); }
    // The video box: the full-screen button, the mark over the still, the progress track.
    [[nodiscard]] static QColor overlayButton() { return QColor::fromRgbF(0, 0, 0, 0.55); }
    // Lets 30 % of the still or placeholder through, so the mark is never pure white on a dark
    // ground.
    [[nodiscard]] static QColor placeholderMark() { return QColor::fromRgbF(1, 1, 1, 0.7); }
    // The accent at 20 %: 0.47 and 0.42 of 255 are about 120 and 107, next to the 121 and 107 of
    // accent(). On white it gives a pale teal of about 204, 228, 225.
    [[nodiscard]] static QColor accentTrack() { return QColor::fromRgbF(0, 0.47, 0.42, 0.2); }
    [[nodiscard]] static int badgeSize() { return 96; }
    [[nodiscard]] static int spacing() { return 12; }
};
