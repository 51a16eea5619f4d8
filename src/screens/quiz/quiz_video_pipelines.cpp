#include "screens/quiz/quiz_video_pipelines.h"

#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <algorithm>

Q_LOGGING_CATEGORY(lcVideoPipelines, "ovik.quiz.video", QtWarningMsg)

namespace {

const QString kPipelineUrl = QStringLiteral("qrc:/qt/qml/Ovik/screens/quiz/QuizVideoPipeline.qml");

// A free pipeline starts over: no source, nothing playing.
void reset(QQuickItem *pipeline)
{
    if (QObject *player = pipeline->property("player").value<QObject *>()) {
        QMetaObject::invokeMethod(player, "stop");
        player->setProperty("source", QUrl());
    }
}

} // namespace

void QuizVideoPipelines::forgetGone()
{
    m_kept.removeIf([](const Kept &kept) { return !kept.pipeline || !kept.window; });
}

int QuizVideoPipelines::keptCount() const
{
    return int(std::count_if(m_kept.cbegin(), m_kept.cend(), [](const Kept &kept) { return kept.pipeline; }));
}

QQuickItem *QuizVideoPipelines::place(QQuickItem *pipeline, QQuickItem *box)
{
    // Moved within its window, the picture output keeps its set-up.
    pipeline->setParent(box);
    pipeline->setParentItem(box);
    return pipeline;
}

QQuickItem *QuizVideoPipelines::takeKept(QQuickItem *box)
{
    forgetGone();
    if (!box)
        return nullptr;
    for (qsizetype i = 0; i < m_kept.size(); ++i) {
        if (m_kept.at(i).box == box) {
            QQuickItem *pipeline = m_kept.takeAt(i).pipeline;
            return place(pipeline, box);
        }
    }
    return nullptr;
}

QQuickItem *QuizVideoPipelines::take(QQuickItem *box)
{
    if (!box || !box->window())
        return nullptr;
    if (QQuickItem *kept = takeKept(box))
        return kept;
    for (qsizetype i = 0; i < m_kept.size(); ++i) {
        const Kept &kept = m_kept.at(i);
        if (!kept.box && kept.window == box->window()) {
            QQuickItem *pipeline = m_kept.takeAt(i).pipeline;
            reset(pipeline);
            return place(pipeline, box);
        }
    }
    return make(box);
}

QQuickItem *QuizVideoPipelines::make(QQuickItem *box)
{
    QQmlEngine *engine = qmlEngine(box);
    if (!engine)
        return nullptr;
    if (!m_component)
        m_component = new QQmlComponent(engine, QUrl(kPipelineUrl), QQmlComponent::PreferSynchronous, this);
    // Made in the engine's own context: it outlives the box it is made for.
    QObject *made = m_component->create(engine->rootContext());
    auto *pipeline = qobject_cast<QQuickItem *>(made);
    if (!pipeline) {
        qCWarning(lcVideoPipelines) << "cannot make a video pipeline:" << m_component->errorString();
        delete made;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(pipeline, QQmlEngine::CppOwnership);
    return place(pipeline, box);
}

QQuickItem *QuizVideoPipelines::holderOf(QQuickWindow *window)
{
    QPointer<QQuickItem> &holder = m_holders[window];
    if (!holder) {
        holder = new QQuickItem(window->contentItem());
        holder->setParentItem(window->contentItem());
        holder->setVisible(false);
    }
    return holder;
}

void QuizVideoPipelines::giveBack(QQuickItem *pipeline)
{
    forgetGone();
    if (!pipeline)
        return;
    QQuickWindow *window = pipeline->window();
    if (!window) {
        pipeline->deleteLater();
        return;
    }
    // Out of sight it is not heard either.
    if (QObject *player = pipeline->property("player").value<QObject *>();
        player && player->property("playbackState").toInt() == QMediaPlayer::PlayingState)
        QMetaObject::invokeMethod(player, "pause");
    QQuickItem *box = pipeline->parentItem();
    QQuickItem *holder = holderOf(window);
    pipeline->setParent(holder);
    pipeline->setParentItem(holder);
    m_kept.append({pipeline, box, window});
    // Free ones beyond the few a page may show at once go.
    qsizetype free = 0;
    for (qsizetype i = m_kept.size() - 1; i >= 0; --i) {
        if (m_kept.at(i).box || m_kept.at(i).window != window)
            continue;
        if (++free > kMaxFree)
            m_kept.takeAt(i).pipeline->deleteLater();
    }
}
