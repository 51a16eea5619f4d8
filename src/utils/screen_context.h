#pragma once

#include <QObject>
#include <QPointer>

class QQuickWindow;

// A "context" is the screen that asked for something: usually the page item itself.
// Window-wide services (the banner host, the navigator) are reached through it.
namespace ScreenContext {

// Registers a service on a window so that any page of that window finds it.
void attach(QQuickWindow *window, QObject *service, const char *className);

// The service of type className for a context: an ancestor of that type, or the one
// attached to the context's window. Null when the context is gone or has none.
[[nodiscard]] QObject *find(QObject *context, const char *className);

template<typename T>
[[nodiscard]] T *find(QObject *context)
{
    return qobject_cast<T *>(find(context, T::staticMetaObject.className()));
}

} // namespace ScreenContext
