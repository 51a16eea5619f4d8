#include "screens/quiz/quiz_video_pipelines.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <thread>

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

// Started and joined on the interface thread.
std::thread *backendWorker = nullptr;

} // namespace

QuizVideoPipelines::QuizVideoPipelines(QObject *parent)
    : QObject(parent)
{
    connect(&m_backendReady, &QFutureWatcher<void>::finished, this, [this] {
        const QList<Preparing> windows = std::exchange(m_preparing, {});
        for (const Preparing &waiting : windows)
            if (waiting.window)
                prepareIn(waiting.window, waiting.engine);
    });
}

QFuture<void> QuizVideoPipelines::warmUpBackend()
{
    static QFuture<void> ready;
    if (backendWorker)
        return ready;
    auto promise = std::make_shared<QPromise<void>>();
    ready = promise->future();
    promise->start();
    // A plain thread, not a QThread: the backend's bus watches attach to the thread's own
    // main context, which for a QThread ends with the thread and for a plain one is the
    // application's.
    backendWorker = new std::thread([promise] {
        // The backend itself (its plugins and registry), the formats it decodes, and what a
        // player is made of; nothing of it stays but the backend.
        QMediaFormat().supportedFileFormats(QMediaFormat::Decode);
        {
            QMediaPlayer player;
        }
        promise->finish();
    });
    qAddPostRoutine([] {
        backendWorker->join();
        delete backendWorker;
    });
    return ready;
}

void QuizVideoPipelines::prepare(QQuickItem *item, bool picture)
{
    const QFuture<void> ready = warmUpBackend();
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!picture || !window)
        return;
    if (ready.isFinished()) {
        prepareIn(window, qmlEngine(item));
        return;
    }
    if (std::none_of(m_preparing.cbegin(), m_preparing.cend(), [window](const Preparing &waiting) { return waiting.window == window; }))
        m_preparing.append({window, qmlEngine(item)});
    if (m_preparing.size() == 1)
        m_backendReady.setFuture(ready);
}

void QuizVideoPipelines::prepareIn(QQuickWindow *window, QQmlEngine *engine)
{
    forgetGone();
    if (std::any_of(m_kept.cbegin(), m_kept.cend(), [window](const Kept &kept) { return kept.window == window; }))
        return;
    QQuickItem *holder = holderOf(window);
    if (QQuickItem *pipeline = make(engine, holder))
        m_kept.append({pipeline, nullptr, window});
}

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
    return make(qmlEngine(box), box);
}

QQuickItem *QuizVideoPipelines::make(QQmlEngine *engine, QQuickItem *box)
{
    if (!engine)
        return nullptr;
    // A box that asks before the window's pipeline is prepared makes the window's first.
    m_preparing.removeIf([window = box->window()](const Preparing &waiting) { return waiting.window == window; });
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
