#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

// Several lists shown one after the other in one view, each as a section: a "header" row,
// the list's rows (or one "empty" row while it has none) and a "footer" row. A view makes a
// delegate only for the rows it shows, so sections of a thousand rows cost what a screenful
// costs. Every row has the roles "kind" (header, row, empty or footer), "sectionIndex" and
// "sectionRow" (the row's place in its list, -1 for the others), and a list row has its own
// list's roles by name (another list's roles read as undefined). The lists' own changes come
// through as inserts, removals and resets of their parts, so the view keeps its place.
class SectionedListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The lists (item models), in the order they are shown.
    Q_PROPERTY(QVariantList sections READ sections WRITE setSections NOTIFY sectionsChanged)

public:
    enum class Kind { Header, Row, Empty, Footer };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] QVariantList sections() const;
    void setSections(const QVariantList &sections);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Where a row of this model comes from.
    struct Place
    {
        int section = -1;
        Kind kind = Kind::Header;
        int sourceRow = -1;
    };
    [[nodiscard]] Place placeOf(int row) const;

Q_SIGNALS:
    void sectionsChanged();

private:
    enum Role { KindRole = Qt::UserRole + 1, SectionRole, SectionRowRole, FirstSourceRole };

    struct Section
    {
        QPointer<QAbstractItemModel> model;
        // The rows this model shows of it: its row count as last taken in.
        int rows = 0;
        // Each combined role's role in this list, -1 where it has none.
        QList<int> roles;
        QList<QMetaObject::Connection> connections;
    };

    // The first row of section `at` in this model, and how many rows it takes.
    [[nodiscard]] int firstRowOf(int at) const;
    // The rows between a section's header and footer: its list's, or the empty row. (A
    // section is given -1 rows while its list rows are taken out and before its empty row
    // is put in.)
    [[nodiscard]] static int bodyOf(const Section &section) { return section.rows == 0 ? 1 : std::max(0, section.rows); }
    [[nodiscard]] static int extentOf(const Section &section) { return 2 + bodyOf(section); }
    void connectSection(int at);
    void rebuildRoles();

    QList<Section> m_sections;
    QList<QByteArray> m_roleNames;
};
