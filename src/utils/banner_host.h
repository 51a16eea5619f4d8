#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>


// The message banners on view in one window. They float above every page, so
// navigation leaves them in place; each goes when its time runs out or it is swiped away.
class BannerHost : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // The height at the window's foot that snack bars on view take; the banners rest above it.
    Q_PROPERTY(qreal footInset READ footInset NOTIFY footInsetChanged)

public:
    enum class Kind { Success, Error };
    Q_ENUM(Kind)

    struct Banner
    {
        int id = 0;
        Kind kind = Kind::Success;
        QString title;
        QString message;
        int durationMs = 0;
        int slideInMs = 0;
    };

    enum Role { IdRole = Qt::UserRole + 1, SuccessRole, TitleRole, MessageRole, DurationRole, SlideInRole };

    explicit BannerHost(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    void show(Kind kind, const QString &message);
    // Removes a banner whose time ran out or that the user swiped away.
    Q_INVOKABLE void dismiss(int bannerId);

    // A snack bar (owner) takes `height` at the window's foot, 0 when it leaves; the room
    // goes with its owner.
    void reserveFoot(QObject *owner, qreal height);
    [[nodiscard]] qreal footInset() const;

    [[nodiscard]] const QList<Banner> &banners() const { return m_banners; }
    [[nodiscard]] static BannerHost *forContext(QObject *context);

Q_SIGNALS:
    void windowChanged();
    void countChanged();
    void footInsetChanged();
    void bannerShown(const QString &title, const QString &message);

private:
    QList<Banner> m_banners;
    QHash<QObject *, qreal> m_footRoom;
    QPointer<QQuickWindow> m_window;
    int m_nextId = 1;
};
