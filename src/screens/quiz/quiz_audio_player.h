#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// The question page's one sound player, behind a small interface so that the page's
// rules are tested with a scripted player. stop() reports the stopped state before it
// returns. After play(), `playing` means the sound has really begun (its position
// moved), not only that it was asked to.
class QuizAudioPlayer : public QObject
{
    Q_OBJECT

public:
    enum class State { playing, paused, stopped, completed };
    Q_ENUM(State)

    using QObject::QObject;

    // Plays a local file or a URL from its beginning.
    virtual void play(const QUrl &source) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;
    // The position in milliseconds, or -1 when unknown.
    [[nodiscard]] virtual qint64 position() const = 0;

Q_SIGNALS:
    void stateChanged(QuizAudioPlayer::State state);
    // The clip could not be started or broke off.
    void failed(const QString &reason);
};

// The product's player: QtMultimedia's media player on the default audio output.
class MultimediaAudioPlayer : public QuizAudioPlayer
{
    Q_OBJECT

public:
    explicit MultimediaAudioPlayer(QObject *parent = nullptr);
    ~MultimediaAudioPlayer() override;

    void play(const QUrl &source) override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    [[nodiscard]] qint64 position() const override;

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    // Between play() and the first move of the position.
    bool m_awaitingStart = false;
};
