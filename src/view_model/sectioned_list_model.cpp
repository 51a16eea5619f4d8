/*
 * Flattens several source models into one list by arithmetic on per-section row counts, without
 * copying any of their data. setSections() installs the sources, merges their role names in
 * rebuildRoles() and subscribes to their signals in connectSection(). Those handlers shift source
 * row numbers by firstRowOf() and keep Section::rows in step with what views have been told. Reads
 * go the other way: data() asks placeOf() which section and source row a flat row belongs to, then
 * forwards to that source with the role number translated. Section::rows, not the source's live
 * rowCount(), decides the layout, so it must change between the matching begin and end calls.
 */
#include "view_model/sectioned_list_model.h"

#include <algorithm>

namespace {

QString kindName(SectionedListModel::Kind kind)
{
    switch (kind) {
    case SectionedListModel::Kind::Header:
        return QStringLiteral("header");
    case SectionedListModel::Kind::Row:
        return QStringLiteral("row");
    case SectionedListModel::Kind::Empty:
        return QStringLiteral("empty");
    case SectionedListModel::Kind::Footer:
        return QStringLiteral("footer");
    }
    return {};
}

// The roles this model gives every row; a list's role of the same name is not shown.
bool isOwnRole(const QByteArray &name)
{
    return name == "kind" || name == "sectionIndex" || name == "sectionRow";
}

} // namespace

QVariantList SectionedListModel::sections() const
{
    QVariantList list;
    for (const Section &section : m_sections)
        list.append(QVariant::fromValue(static_cast<QObject *>(section.model.data())));
    return list;
}

// Takes entries in order. One that is not an item model becomes a null entry, which is kept as a
// section with a header, the empty row and a footer, so later section indexes do not shift.
void SectionedListModel::setSections(const QVariantList &sections)
{
    QList<QAbstractItemModel *> models;
    for (const QVariant &value : sections)
        models.append(qobject_cast<QAbstractItemModel *>(value.value<QObject *>()));
    QList<QAbstractItemModel *> current;
    for (const Section &section : std::as_const(m_sections))
        current.append(section.model.data());
    // The same models in the same order cause no reset, so a view keeps its position. A model
    // destroyed since then compares as null, because sections hold QPointers.
    if (models == current)
        return;

    beginResetModel();
    // The old handlers captured their section's index, so they have to go before the list they
    // index into is replaced.
    for (Section &section : m_sections) {
        for (const QMetaObject::Connection &connection : std::as_const(section.connections))
            disconnect(connection);
    }
    m_sections.clear();
    for (QAbstractItemModel *model : std::as_const(models))
        m_sections.append(Section{model, model ? model->rowCount() : 0, {}, {}});
    // Done inside the reset, so roleNames() already fits the new sections when views are told to
    // read the model again.
    rebuildRoles();
    for (int at = 0; at < m_sections.size(); ++at)
        connectSection(at);
    endResetModel();
    Q_EMIT sectionsChanged();
}

// Merges roles by name, since two lists may use one number for different roles. For example, names
// {title, id} followed by {score, id} give m_roleNames = id, title, score, and the second
// section's roles hold its number for id, then -1, then its number for score.
void SectionedListModel::rebuildRoles()
{
    m_roleNames.clear();
    for (const Section &section : std::as_const(m_sections)) {
        if (!section.model)
            continue;
        const QHash<int, QByteArray> names = section.model->roleNames();
        QList<QByteArray> sorted = names.values();
        // QHash has no fixed iteration order; sorting gives the same role numbers for the same
        // lists.
        std::sort(sorted.begin(), sorted.end());
        for (const QByteArray &name : std::as_const(sorted)) {
            if (isOwnRole(name))
                continue;
            if (!m_roleNames.contains(name))
                m_roleNames.append(name);
        }
    }
    // A second pass, because a section's table is as long as the combined list, which is complete
    // only after the first. Here indexOf() finds each name, as the first pass added it.
    for (Section &section : m_sections) {
        section.roles = QList<int>(m_roleNames.size(), -1);
        if (!section.model)
            continue;
        const QHash<int, QByteArray> names = section.model->roleNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (!isOwnRole(it.value()))
                section.roles[m_roleNames.indexOf(it.value())] = it.key();
        }
    }
}

// Sums only the sections before `at`, so a section's own changing count does not move its start.
// After one section of 2 rows the next starts at 4; after an empty one, at 3.
int SectionedListModel::firstRowOf(int at) const
{
    int first = 0;
    for (int i = 0; i < at; ++i)
        first += extentOf(m_sections.at(i));
    return first;
}

void SectionedListModel::connectSection(int at)
{
    Section &section = m_sections[at];
    QAbstractItemModel *model = section.model;
    if (!model)
        return;
    // The section's index stays as long as its connections: a new list of sections
    // disconnects them all first.
    const auto firstListRow = [this, at] { return firstRowOf(at) + 1; };
    auto &connections = section.connections;

    connections << connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                           [this, at, firstListRow](const QModelIndex &parent, int first, int last) {
                               // Child rows of a tree model are not shown. With the empty row on
                               // show, a plain insert would not describe the change, so
                               // rowsInserted does the whole swap.
                               if (parent.isValid() || m_sections.at(at).rows == 0)
                                   return;
                               beginInsertRows({}, firstListRow() + first, firstListRow() + last);
                           });
    connections << connect(model, &QAbstractItemModel::rowsInserted, this,
                           [this, at, firstListRow](const QModelIndex &parent, int first, int last) {
                               if (parent.isValid())
                                   return;
                               Section &changed = m_sections[at];
                               if (changed.rows > 0) {
                                   // The count grows before endInsertRows(), since views may call
                                   // rowCount() as soon as that signal arrives.
                                   changed.rows += last - first + 1;
                                   endInsertRows();
                                   return;
                               }
                               // The first rows take the place of the empty row.
                               beginRemoveRows({}, firstListRow(), firstListRow());
                               changed.rows = -1; // neither the empty row nor any list row, for a moment
                               endRemoveRows();
                               beginInsertRows({}, firstListRow(), firstListRow() + last - first);
                               changed.rows = last - first + 1;
                               endInsertRows();
                           });
    connections << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                           [this, firstListRow](const QModelIndex &parent, int first, int last) {
                               if (!parent.isValid())
                                   beginRemoveRows({}, firstListRow() + first, firstListRow() + last);
                           });
    connections << connect(model, &QAbstractItemModel::rowsRemoved, this,
                           [this, at, firstListRow](const QModelIndex &parent, int first, int last) {
                               if (parent.isValid())
                                   return;
                               Section &changed = m_sections[at];
                               const bool emptied = changed.rows == last - first + 1;
                               // Removing the last rows passes through -1, where the body is 0
                               // rows high, so that the removal and the arrival of the empty row
                               // are two changes with a correct rowCount() after each.
                               changed.rows = emptied ? -1 : changed.rows - (last - first + 1);
                               endRemoveRows();
                               if (emptied) {
                                   beginInsertRows({}, firstListRow(), firstListRow());
                                   changed.rows = 0;
                                   endInsertRows();
                               }
                           });
    connections << connect(model, &QAbstractItemModel::dataChanged, this,
                           [this, firstListRow](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                               if (topLeft.parent().isValid())
                                   return;
                               // No role list is passed on, which means any role may have changed;
                               // the source's role numbers would not match the combined ones.
                               Q_EMIT dataChanged(index(firstListRow() + topLeft.row()), index(firstListRow() + bottomRight.row()));
                           });
    // A list replaced whole replaces its section's rows; the other sections' rows stay.
    connections << connect(model, &QAbstractItemModel::modelReset, this, [this, at, firstListRow] {
        Section &changed = m_sections[at];
        // bodyOf() still gives the old height here. A first section going from 5 rows to 2 removes
        // rows 1 to 5, then inserts rows 1 to 2; a reset to no rows inserts the single empty row.
        beginRemoveRows({}, firstListRow(), firstListRow() + bodyOf(changed) - 1);
        changed.rows = -1;
        endRemoveRows();
        const int rows = changed.model ? changed.model->rowCount() : 0;
        beginInsertRows({}, firstListRow(), firstListRow() + std::max(1, rows) - 1);
        changed.rows = rows;
        endInsertRows();
    });
    // Anything else (a move, a new order) is taken in whole.
    const auto takeAnew = [this] {
        beginResetModel();
        // Counts are reread for every section, as the reset makes views read the whole model
        // again.
        for (Section &each : m_sections)
            each.rows = each.model ? each.model->rowCount() : 0;
        rebuildRoles();
        endResetModel();
    };
    connections << connect(model, &QAbstractItemModel::layoutChanged, this, takeAnew);
    connections << connect(model, &QAbstractItemModel::rowsMoved, this, takeAnew);
    // The section stays in place after its model is gone, showing its empty row, so the indexes
    // captured by the other sections' handlers remain right.
    connections << connect(model, &QObject::destroyed, this, [this, at] {
        beginResetModel();
        m_sections[at].rows = 0;
        endResetModel();
    });
}

int SectionedListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    int rows = 0;
    for (const Section &section : m_sections)
        rows += extentOf(section);
    return rows;
}

// Walks the sections until the row falls inside one. With sections of 2 and 0 rows, row 2 is
// source row 1 of the first, row 3 its footer, row 4 the second's header and row 5 its empty row.
// A row past the end gives section -1.
SectionedListModel::Place SectionedListModel::placeOf(int row) const
{
    int first = 0;
    for (int at = 0; at < m_sections.size(); ++at) {
        const Section &section = m_sections.at(at);
        const int body = bodyOf(section);
        if (row < first + 2 + body) {
            const int inside = row - first;
            if (inside == 0)
                return {at, Kind::Header, -1};
            // The footer follows the body, whose height is 1 when the empty row stands in for the
            // list.
            if (inside == 1 + body)
                return {at, Kind::Footer, -1};
            if (section.rows == 0)
                return {at, Kind::Empty, -1};
            return {at, Kind::Row, inside - 1};
        }
        first += 2 + body;
    }
    return {};
}

QVariant SectionedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Place place = placeOf(index.row());
    if (place.section < 0)
        return {};
    switch (role) {
    case KindRole:
        return kindName(place.kind);
    case SectionRole:
        return place.section;
    case SectionRowRole:
        return place.sourceRow;
    default:
        break;
    }
    const Section &section = m_sections.at(place.section);
    const int at = role - FirstSourceRole;
    // Source roles exist only on list rows. An entry of -1 marks a role that only other lists
    // have, and the invalid QVariant reads as undefined in QML.
    if (place.kind != Kind::Row || !section.model || at < 0 || at >= section.roles.size() || section.roles.at(at) < 0)
        return {};
    return section.model->data(section.model->index(place.sourceRow, 0), section.roles.at(at));
}

QHash<int, QByteArray> SectionedListModel::roleNames() const
{
    QHash<int, QByteArray> names{{KindRole, QByteArrayLiteral("kind")},
                                 {SectionRole, QByteArrayLiteral("sectionIndex")},
                                 {SectionRowRole, QByteArrayLiteral("sectionRow")}};
    // Position in m_roleNames plus FirstSourceRole is the public role number; data() subtracts the
    // same offset to find the section's own role.
    for (int i = 0; i < m_roleNames.size(); ++i)
        names.insert(FirstSourceRole + i, m_roleNames.at(i));
    return names;
}
