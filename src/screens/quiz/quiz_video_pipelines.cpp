/*
 * Lends video players to the boxes of the question pages and takes them back, so that the costly
 * set-up is seldom repeated. A pipeline is either in a box, which then owns it, or in the kept
 * list, parked under an invisible holder item of the same window. take() looks for the box's own
 * pipeline, then a free one of the window, and makes a new one last; giveBack() parks it and trims
 * the surplus. The list holds guarded pointers, which turn null when a box, pipeline or window is
 * destroyed, so forgetGone() runs before the list is searched or added to.
 */
#include "screens/quiz/quiz_video_pipelines.h"

#include <QLoggingCategory>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcVideoPipelines, "ovik.quiz.video", QtWarningMsg)

namespace {

const QString kPipelineUrl = QStringLiteral("qrc:/qt/qml/Ovik/screens/quiz/QuizVideoPipeline.qml");

// A free pipeline starts over: no source, nothing playing.
void reset(QQuickItem *pipeline)
{
    // The player belongs to a QML type, so it is reached by property name and called through the
    // meta-object.
    if (QObject *player = pipeline->property("player").value<QObject *>()) {
        QMetaObject::invokeMethod(player, "stop");
        player->setProperty("source", QUrl());
    }
}

} // namespace

QuizVideoPipelines::QuizVideoPipelines(QObject *parent)
    : QObject(parent)
{
}

void QuizVideoPipelines::warmUpBackend()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // What a player is made of; nothing of it stays but the backend.
    QMediaFormat().supportedFileFormats(QMediaFormat::Decode);
    // Destroyed again when the function returns.
    QMediaPlayer player;
}

void QuizVideoPipelines::prepare(QQuickItem *item, bool picture)
{
    warmUpBackend();
    QQuickWindow *window = item ? item->window() : nullptr;
    // Without a window only the backend is set up; a later call can still make the pipeline.
    if (picture && window)
        prepareIn(window, qmlEngine(item));
}

void QuizVideoPipelines::prepareIn(QQuickWindow *window, QQmlEngine *engine)
{
    forgetGone();
    // A pipeline reserved for a box counts too, but one in use does not, as it is not in the list.
    if (std::any_of(m_kept.cbegin(), m_kept.cend(), [window](const Kept &kept) { return kept.window == window; }))
        return;
    QQuickItem *holder = holderOf(window);
    // Kept with no box, so it is free for whichever box asks first.
    if (QQuickItem *pipeline = make(engine, holder))
        m_kept.append({pipeline, nullptr, window});
}

void QuizVideoPipelines::forgetGone()
{
    // A null box is no reason to drop an entry: it marks the pipeline as free.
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
    // Both parents are needed: the QObject parent deletes the pipeline with the box, the item
    // parent shows it there.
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
            // Taken off the list before it is placed, so it is never both kept and in use. It is
            // not reset, so it still has its source.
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
        // The box is null when there was none or when it has since been destroyed.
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
    if (!m_component)
        m_component = new QQmlComponent(engine, QUrl(kPipelineUrl), QQmlComponent::PreferSynchronous, this);
    // Made in the engine's own context: it outlives the box it is made for.
    QObject *made = m_component->create(engine->rootContext());
    auto *pipeline = qobject_cast<QQuickItem *>(made);
    // Covers a failed creation, where deleting null does nothing, and a root object that is not an
    // item.
    if (!pipeline) {
        qCWarning(lcVideoPipelines) << "cannot make a video pipeline:" << m_component->errorString();
        delete made;
        return nullptr;
    }
    // Keeps the QML engine from collecting it while it moves between boxes.
    QQmlEngine::setObjectOwnership(pipeline, QQmlEngine::CppOwnership);
    return place(pipeline, box);
}

QQuickItem *QuizVideoPipelines::holderOf(QQuickWindow *window)
{
    // Adds a null entry for a new window. The holder dies with the window's content item, so a new
    // window at an old address gets a fresh one.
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
        // With no window there is nowhere to park it. Deleted later, it stays valid for the caller
        // until the event loop runs again.
        pipeline->deleteLater();
        return;
    }
    // Out of sight it is not heard either.
    if (QObject *player = pipeline->property("player").value<QObject *>();
        player && player->property("playbackState").toInt() == QMediaPlayer::PlayingState)
        QMetaObject::invokeMethod(player, "pause");
    // Read before the move, after which the parent item would be the holder.
    QQuickItem *box = pipeline->parentItem();
    QQuickItem *holder = holderOf(window);
    pipeline->setParent(holder);
    pipeline->setParentItem(holder);
    m_kept.append({pipeline, box, window});
    // Free ones beyond the few a page may show at once go.
    qsizetype free = 0;
    // From newest to oldest, so the oldest free ones go: with three free, the third one met is
    // deleted. Going backwards also keeps the indexes still to come valid after a removal.
    for (qsizetype i = m_kept.size() - 1; i >= 0; --i) {
        if (m_kept.at(i).box || m_kept.at(i).window != window)
            continue;
        if (++free > kMaxFree)
            m_kept.takeAt(i).pipeline->deleteLater();
    }
}
