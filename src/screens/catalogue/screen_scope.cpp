/*
 * Takes over the handed object by making it a C++-owned child, so it is destroyed with the scope.
 */
#include "screens/catalogue/screen_scope.h"

#include <QQmlEngine>

void ScreenScope::setOwned(QObject *owned)
{
    if (m_owned == owned)
        return;
    m_owned = owned;
    if (m_owned) {
        // Without this the QML engine could garbage-collect an object it regards as its own.
        QQmlEngine::setObjectOwnership(m_owned, QQmlEngine::CppOwnership);
        m_owned->setParent(this);
    }
    Q_EMIT ownedChanged();
}
