#include "utils/screen_context.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace ScreenContext {

namespace {
QByteArray propertyName(const char *className)
{
    return QByteArrayLiteral("_ovik_service_") + className;
}

QObject *attachedTo(QQuickWindow *window, const char *className)
{
    return window ? window->property(propertyName(className).constData()).value<QObject *>() : nullptr;
}
} // namespace

void attach(QQuickWindow *window, QObject *service, const char *className)
{
    if (window)
        window->setProperty(propertyName(className).constData(), QVariant::fromValue(service));
}

QObject *find(QObject *context, const char *className)
{
    for (QObject *object = context; object; object = object->parent()) {
        if (object->inherits(className))
            return object;
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            if (QObject *service = attachedTo(item->window(), className))
                return service;
        }
        if (auto *window = qobject_cast<QQuickWindow *>(object)) {
            if (QObject *service = attachedTo(window, className))
                return service;
        }
    }
    return nullptr;
}

} // namespace ScreenContext
