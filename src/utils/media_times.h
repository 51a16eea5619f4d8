#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A media player's position and duration as numbers of milliseconds, for a player's
// controls to bind to: the player's own are 64-bit integers, a type that Qt 6.4's QML tools
// do not know. The player is taken as an object, as those tools know no MediaPlayer in the
// types of this module.
class MediaTimes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QObject *player() const { return m_player; }
    // A MediaPlayer; anything else is no player.
    void setPlayer(QObject *player);
    [[nodiscard]] double position() const { return m_player ? double(m_player->position()) : 0.0; }
    [[nodiscard]] double duration() const { return m_player ? double(m_player->duration()) : 0.0; }

Q_SIGNALS:
    void playerChanged();
    void positionChanged();
    void durationChanged();

private:
    QPointer<QMediaPlayer> m_player;
};
