#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;
class QQmlEngine;

// The video players of the question pages, kept for reuse. Making one (QuizVideoPipeline:
// a player with its sound and picture outputs) sets up the media backend's picture path for
// its window, a graphics context of its own that blocks the interface thread for a tenth of
// a second or more; a pipeline that stays in its window keeps that set-up, so each video box
// after the first takes one at once. A box hands its pipeline back while it is hidden (its
// page covered or leaving): it waits in the window, kept for that box while the box lives,
// and is free for any other box once the box is gone. prepare() sets up ahead of need what
// the first video of a window waits for.
class QuizVideoPipelines : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Free pipelines kept in a window beyond this are deleted.
    static constexpr int kMaxFree = 2;

    explicit QuizVideoPipelines(QObject *parent = nullptr);

    // A pipeline placed in `box` (filling it): the one box handed back, else a free one of
    // its window (stopped, without a source), else a new one. Null when box has no window.
    Q_INVOKABLE QQuickItem *take(QQuickItem *box);
    // The pipeline that box handed back, placed in box again; null when there is none.
    Q_INVOKABLE QQuickItem *takeKept(QQuickItem *box);
    // The pipeline leaves its box for a hidden place in the same window, kept for that box.
    Q_INVOKABLE void giveBack(QQuickItem *pipeline);
    // For a screen that leads to videos or sounds (a quiz set's overview), while the user
    // reads it: the media backend is set up, once a process; then, with `picture`, the
    // window of `item` gets one free pipeline if it keeps none yet, so its first video box
    // takes one at once. A box that asks first makes its own.
    Q_INVOKABLE void prepare(QQuickItem *item, bool picture);

    [[nodiscard]] int keptCount() const;

private:
    // The media backend's one-time set-up (its plugins, registry and formats), done at the
    // first call. It runs on the interface thread: the backend's objects belong to the thread
    // that makes them first, and one made on a worker that then ends is left without a live
    // thread for its events.
    static void warmUpBackend();

    struct Kept
    {
        QPointer<QQuickItem> pipeline;
        QPointer<QQuickItem> box; // null once free
        QPointer<QQuickWindow> window;
    };

    QQuickItem *place(QQuickItem *pipeline, QQuickItem *box);
    QQuickItem *make(QQmlEngine *engine, QQuickItem *box);
    QQuickItem *holderOf(QQuickWindow *window);
    void forgetGone();
    void prepareIn(QQuickWindow *window, QQmlEngine *engine);

    QList<Kept> m_kept;
    QHash<QQuickWindow *, QPointer<QQuickItem>> m_holders;
    QPointer<QQmlComponent> m_component;
};
