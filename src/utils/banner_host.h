#pragma once

#include <QAbstractListModel>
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

    [[nodiscard]] const QList<Banner> &banners() const { return m_banners; }
    [[nodiscard]] static BannerHost *forContext(QObject *context);

Q_SIGNALS:
    void windowChanged();
    void countChanged();
    void bannerShown(const QString &title, const QString &message);

private:
    QList<Banner> m_banners;
    QPointer<QQuickWindow> m_window;
    int m_nextId = 1;
};
