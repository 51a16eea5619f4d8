#include "utils/media_times.h"

void MediaTimes::setPlayer(QObject *object)
{
    auto *player = qobject_cast<QMediaPlayer *>(object);
    if (m_player == player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player) {
        connect(m_player, &QMediaPlayer::positionChanged, this, &MediaTimes::positionChanged);
        connect(m_player, &QMediaPlayer::durationChanged, this, &MediaTimes::durationChanged);
    }
    Q_EMIT playerChanged();
    Q_EMIT positionChanged();
    Q_EMIT durationChanged();
}
