#include "screens/quiz/quiz_audio_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>

MultimediaAudioPlayer::MultimediaAudioPlayer(QObject *parent)
    : QuizAudioPlayer(parent)
    , m_output(std::make_unique<QAudioOutput>())
    , m_player(std::make_unique<QMediaPlayer>())
{
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        switch (state) {
        case QMediaPlayer::PlayingState:
            Q_EMIT stateChanged(State::playing);
            break;
        case QMediaPlayer::PausedState:
            Q_EMIT stateChanged(State::paused);
            break;
        case QMediaPlayer::StoppedState:
            // The end of the clip is reported by the media status, which may come first.
            if (m_player->mediaStatus() != QMediaPlayer::EndOfMedia)
                Q_EMIT stateChanged(State::stopped);
            break;
        }
    });
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            Q_EMIT stateChanged(State::completed);
    });
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &reason) { Q_EMIT failed(reason); });
}

MultimediaAudioPlayer::~MultimediaAudioPlayer()
{
    m_player->disconnect(this);
    m_player->stop();
}

void MultimediaAudioPlayer::play(const QUrl &source)
{
    m_player->setSource(source);
    m_player->setPosition(0);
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
    return m_player->mediaStatus() == QMediaPlayer::NoMedia ? -1 : m_player->position();
}
