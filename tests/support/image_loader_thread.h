#pragma once

#include "test_support.h"

#include <QPointer>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QThread>
#include <QUrl>

// Stands for a QML engine's image loader thread: a thread of its own with an event loop, from
// which the engine asks its image providers for pictures. Ending it is what the engine's going
// does to it.
class ImageLoaderThread
{
public:
    ImageLoaderThread()
    {
        m_thread.start();
        m_onThread = new QObject;
        m_onThread->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_onThread, &QObject::deleteLater);
    }
    ~ImageLoaderThread() { end(); }
    ImageLoaderThread(const ImageLoaderThread &) = delete;
    ImageLoaderThread &operator=(const ImageLoaderThread &) = delete;

    // The provider's response to a picture URL, asked for on this thread.
    [[nodiscard]] QPointer<QQuickImageResponse> request(QQuickAsyncImageProvider &provider, const QString &url,
                                                        QSize size)
    {
        QPointer<QQuickImageResponse> response;
        const QString id = QString::fromLatin1(QUrl::toPercentEncoding(url));
        QMetaObject::invokeMethod(
            m_onThread, [&] { response = provider.requestImageResponse(id, size); }, Qt::BlockingQueuedConnection);
        return response;
    }

    // Ends the thread; false when it did not end within a slow step's bound.
    bool end()
    {
        m_thread.quit();
        return m_thread.wait(kSlowStepBoundMs);
    }

private:
    QThread m_thread;
    QObject *m_onThread = nullptr;
};
