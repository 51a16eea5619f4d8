#include "screens/page_builder.h"

#include "screens/screen_routes.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QQuickWindow>

class PageBuilder::Incubator : public QQmlIncubator
{
public:
    Incubator(PageBuilder *builder, QQuickItem *area)
        : QQmlIncubator(Asynchronous)
        , m_builder(builder)
        , m_area(area)
    {
    }

protected:
    void setInitialState(QObject *object) override
    {
        // In the window from the start, as the stack's own pages are: its style, font and
        // services reach the page while it is made, and it is laid out at the size it is shown.
        auto *page = qobject_cast<QQuickItem *>(object);
        if (!page || !m_area)
            return;
        QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
        page->setVisible(false);
        page->setParentItem(m_area);
        // The stack sizes only pages that have no size of their own; this one follows the
        // window as the stack's pages do.
        QPointer<QQuickItem> area = m_area;
        page->bindableWidth().setBinding([area] { return area ? area->bindableWidth().value() : 0.0; });
        page->bindableHeight().setBinding([area] { return area ? area->bindableHeight().value() : 0.0; });
    }

    void statusChanged(Status status) override
    {
        if (status == Ready || status == Error)
            m_builder->finished();
    }

private:
    PageBuilder *m_builder;
    QPointer<QQuickItem> m_area;
};

PageBuilder::PageBuilder(QObject *parent)
    : QObject(parent)
{
}

PageBuilder::~PageBuilder()
{
    // An incubator that goes leaves its object to be finished and kept: it is cleared first.
    if (m_incubator)
        m_incubator->clear();
    delete m_page.data();
}

bool PageBuilder::build(QQuickWindow *window, const QString &screen, const QVariantMap &properties)
{
    const QString url = ScreenRoutes::urlFor(screen);
    QQmlEngine *engine = window ? qmlEngine(window) : nullptr;
    if (m_component || url.isEmpty() || !engine)
        return false;
    m_window = window;
    m_component = std::make_unique<QQmlComponent>(engine, QUrl(url), QQmlComponent::PreferSynchronous);
    if (!m_component->isReady()) {
        m_component.reset();
        return false;
    }
    m_incubator = std::make_unique<Incubator>(this, window->contentItem());
    m_incubator->setInitialProperties(properties);
    m_component->create(*m_incubator, qmlContext(window));
    return true;
}

QQuickItem *PageBuilder::take()
{
    QQuickItem *page = m_page;
    m_page = nullptr;
    return page;
}

void PageBuilder::finished()
{
    if (m_incubator->isReady()) {
        m_page = qobject_cast<QQuickItem *>(m_incubator->object());
        if (m_page) {
            Q_EMIT ready();
            return;
        }
        delete m_incubator->object();
        Q_EMIT failed(QStringLiteral("the screen is not an item"));
        return;
    }
    QString error;
    for (const QQmlError &e : m_incubator->errors())
        error += e.toString() + QLatin1Char('\n');
    Q_EMIT failed(error.trimmed());
}
