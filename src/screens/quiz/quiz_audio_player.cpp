/*
 * Merges three QMediaPlayer signals, playback state, position and media status, into one stream of
 * player states, and passes errors on as failed(). The handlers share m_awaitingStart: play()
 * raises it, and the first positive position, a stop or the end of the clip lowers it.
 */
#include "screens/quiz/quiz_audio_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>

MultimediaAudioPlayer::MultimediaAudioPlayer(QObject *parent)
    : QuizAudioPlayer(parent)
    , m_output(std::make_unique<QAudioOutput>())
    , m_player(std::make_unique<QMediaPlayer>())
{
    // The media player does not own its output. m_output is declared before m_player, so it is
    // destroyed after it.
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        switch (state) {
        case QMediaPlayer::PlayingState:
            // The backend reports this as soon as play() is called; a new clip counts
            // as playing once its position moves.
            if (!m_awaitingStart)
                Q_EMIT stateChanged(State::playing);
            break;
        case QMediaPlayer::PausedState:
            Q_EMIT stateChanged(State::paused);
            break;
        case QMediaPlayer::StoppedState:
            // The end of the clip is reported by the media status, which may come first.
            m_awaitingStart = false;
            // At the end of a clip listeners get completed from the status handler, not a stopped
            // as well.
            if (m_player->mediaStatus() != QMediaPlayer::EndOfMedia)
                Q_EMIT stateChanged(State::stopped);
            break;
        }
    });
    connect(m_player.get(), &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        // The flag makes this fire once for each start; later position changes pass by without a
        // signal.
        if (m_awaitingStart && position > 0 && m_player->playbackState() == QMediaPlayer::PlayingState) {
            m_awaitingStart = false;
            Q_EMIT stateChanged(State::playing);
        }
    });
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            m_awaitingStart = false;
            Q_EMIT stateChanged(State::completed);
        }
    });
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &reason) { Q_EMIT failed(reason); });
}

MultimediaAudioPlayer::~MultimediaAudioPlayer()
{
    // Disconnected first, so that the stop below sends no state to listeners from an object being
    // destroyed.
    m_player->disconnect(this);
    m_player->stop();
}

void MultimediaAudioPlayer::play(const QUrl &source)
{
    m_player->setSource(source);
    // Rewinds when the same source is played again.
    m_player->setPosition(0);
    // Raised after the source is set, since a stop reported during that change would lower it, and
    // before play(), which can report the playing state at once.
    m_awaitingStart = true;
    m_player->play();
}

void MultimediaAudioPlayer::pause()
{
    m_player->pause();
}

void MultimediaAudioPlayer::stop()
{
    m_player->stop();
}

void MultimediaAudioPlayer::seek(qint64 positionMs)
{
    m_player->setPosition(positionMs);
}

qint64 MultimediaAudioPlayer::position() const
{
    // Without a clip the player's own position would read as 0, which looks like a real one.
    return m_player->mediaStatus() == QMediaPlayer::NoMedia ? -1 : m_player->position();
}
