#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class QQmlComponent;
class QQuickItem;
class QQuickWindow;

// Makes a screen's page a part at a time over the window's next frames, rather than all in
// one frame, so that the window goes on drawing while a large page is made. The page waits
// hidden in its window, with the window's style and size, until it is taken; a page not yet
// taken goes with its builder, finished or not.
class PageBuilder : public QObject
{
    Q_OBJECT

public:
    explicit PageBuilder(QObject *parent = nullptr);
    ~PageBuilder() override;

    // Starts making the screen's page in the window; false when it cannot be made (an
    // unknown screen, a file with errors, a builder already at work), and then nothing waits.
    bool build(QQuickWindow *window, const QString &screen, const QVariantMap &properties);
    // The finished page, from then on the caller's; null before ready().
    [[nodiscard]] QQuickItem *take();

Q_SIGNALS:
    void ready();
    // The page could not be made; nothing of it is left.
    void failed(const QString &error);

private:
    class Incubator;
    void finished();

    QPointer<QQuickWindow> m_window;
    std::unique_ptr<QQmlComponent> m_component;
    std::unique_ptr<Incubator> m_incubator;
    QPointer<QQuickItem> m_page;
};
