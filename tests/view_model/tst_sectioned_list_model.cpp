#include "test_main.h"
#include "view_model/paged_list_model.h"
#include "view_model/sectioned_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Item
{
    qint64 id = 0;
    QString name;
};

using Roles = QList<RecordListModel<Item>::Role>;

// A list with the roles "id" and "name", and another with "id" and "size".
Roles namedRoles()
{
    return {{"id", [](const Item &item) { return QVariant(item.id); }},
            {"name", [](const Item &item) { return QVariant(item.name); }}};
}

Roles sizedRoles()
{
    return {{"id", [](const Item &item) { return QVariant(item.id); }},
            {"size", [](const Item &item) { return QVariant(item.name.size()); }}};
}

QList<Item> itemsOf(std::initializer_list<qint64> ids)
{
    QList<Item> items;
    for (qint64 id : ids)
        items.append({id, u"Item %1"_s.arg(id)});
    return items;
}

int roleOf(const QAbstractItemModel &model, const QByteArray &name)
{
    return model.roleNames().key(name, -1);
}

} // namespace

// Paged lists shown one after the other in one view, each between a header and a footer row.
class TestSectionedListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void rowsFollowTheirSections();
    void listChangesComeThroughAsTheirOwn();
    void aListThatEmptiesShowsItsEmptyRow();
    void newSectionsReplaceTheOld();

private:
    // Every row's kind, section and place in its list, as "header0 row0:0 ...".
    [[nodiscard]] QString layout() const;

    std::unique_ptr<RecordListModel<Item>> m_first;
    std::unique_ptr<RecordListModel<Item>> m_second;
    std::unique_ptr<SectionedListModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestSectionedListModel::init()
{
    m_tester.reset();
    m_model = std::make_unique<SectionedListModel>();
    m_first = std::make_unique<RecordListModel<Item>>(namedRoles());
    m_second = std::make_unique<RecordListModel<Item>>(sizedRoles());
    m_first->setRecords(itemsOf({7, 8}));
    m_model->setSections({QVariant::fromValue<QObject *>(m_first.get()), QVariant::fromValue<QObject *>(m_second.get())});
    // Checks the model's own consistency at every change it signals.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

QString TestSectionedListModel::layout() const
{
    QStringList rows;
    const int kind = roleOf(*m_model, "kind");
    const int section = roleOf(*m_model, "sectionIndex");
    const int row = roleOf(*m_model, "sectionRow");
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QModelIndex at = m_model->index(i);
        QString text = at.data(kind).toString() + at.data(section).toString();
        if (at.data(row).toInt() >= 0)
            text += u':' + at.data(row).toString();
        rows << text;
    }
    return rows.join(u' ');
}

void TestSectionedListModel::rowsFollowTheirSections()
{
    QCOMPARE(layout(), u"header0 row0:0 row0:1 footer0 header1 empty1 footer1"_s);
    // A list row has its own list's roles by name; another list's roles and the other rows'
    // read as nothing.
    const QModelIndex second = m_model->index(2);
    QCOMPARE(second.data(roleOf(*m_model, "id")).toLongLong(), 8);
    QCOMPARE(second.data(roleOf(*m_model, "name")).toString(), u"Item 8"_s);
    QVERIFY(!second.data(roleOf(*m_model, "size")).isValid());
    QVERIFY(!m_model->index(0).data(roleOf(*m_model, "id")).isValid());
    QVERIFY(!m_model->index(5).data(roleOf(*m_model, "name")).isValid());
    QVERIFY(roleOf(*m_model, "record") >= 0);

    m_second->setRecords(itemsOf({1}));
    QCOMPARE(layout(), u"header0 row0:0 row0:1 footer0 header1 row1:0 footer1"_s);
    const QModelIndex other = m_model->index(5);
    QCOMPARE(other.data(roleOf(*m_model, "size")).toInt(), 6);
    QVERIFY(!other.data(roleOf(*m_model, "name")).isValid());
}

void TestSectionedListModel::listChangesComeThroughAsTheirOwn()
{
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    // A next page appended: inserted after the rows shown, which stay.
    m_first->appendRecords(itemsOf({9, 10}));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 3);
    QCOMPARE(inserted.at(0).at(2).toInt(), 4);
    QCOMPARE(layout(), u"header0 row0:0 row0:1 row0:2 row0:3 footer0 header1 empty1 footer1"_s);

    // The first rows of an empty list take its empty row's place.
    m_second->appendRecords(itemsOf({1, 2}));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 7);
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.at(1).at(1).toInt(), 7);
    QCOMPARE(inserted.at(1).at(2).toInt(), 8);
    QCOMPARE(layout(), u"header0 row0:0 row0:1 row0:2 row0:3 footer0 header1 row1:0 row1:1 footer1"_s);

    // A changed record, a removed one.
    m_second->replaceAt(1, {2, u"Renamed"_s});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 8);
    m_first->removeAt(0);
    QCOMPARE(removed.size(), 2);
    QCOMPARE(removed.at(1).at(1).toInt(), 1);
    QCOMPARE(m_model->index(1).data(roleOf(*m_model, "id")).toLongLong(), 8);

    // A list replaced whole replaces its own rows: the other list's rows stay as they are
    // (their cards are not made anew).
    m_first->setRecords(itemsOf({3}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(removed.size(), 3);
    QCOMPARE(removed.at(2).at(1).toInt(), 1);
    QCOMPARE(removed.at(2).at(2).toInt(), 3);
    QCOMPARE(inserted.size(), 3);
    QCOMPARE(inserted.at(2).at(1).toInt(), 1);
    QCOMPARE(inserted.at(2).at(2).toInt(), 1);
    QCOMPARE(layout(), u"header0 row0:0 footer0 header1 row1:0 row1:1 footer1"_s);
    m_second->clear();
    QCOMPARE(layout(), u"header0 row0:0 footer0 header1 empty1 footer1"_s);
    QCOMPARE(reset.size(), 0);
}

void TestSectionedListModel::aListThatEmptiesShowsItsEmptyRow()
{
    m_first->removeAt(1);
    m_first->removeAt(0);
    QCOMPARE(layout(), u"header0 empty0 footer0 header1 empty1 footer1"_s);
    m_first->clear();
    QCOMPARE(layout(), u"header0 empty0 footer0 header1 empty1 footer1"_s);
    // A list that goes away leaves its section empty.
    m_second.reset();
    QCOMPARE(layout(), u"header0 empty0 footer0 header1 empty1 footer1"_s);
}

void TestSectionedListModel::newSectionsReplaceTheOld()
{
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy sectionsChanged(m_model.get(), &SectionedListModel::sectionsChanged);
    m_model->setSections({QVariant::fromValue<QObject *>(m_second.get())});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(sectionsChanged.size(), 1);
    QCOMPARE(layout(), u"header0 empty0 footer0"_s);
    QCOMPARE(roleOf(*m_model, "name"), -1);
    // The list no longer shown changes nothing.
    m_first->appendRecords(itemsOf({11}));
    QCOMPARE(layout(), u"header0 empty0 footer0"_s);
    // The same sections again are no change.
    m_model->setSections({QVariant::fromValue<QObject *>(m_second.get())});
    QCOMPARE(reset.size(), 1);
    // What is not a list gives an empty section.
    m_model->setSections({QVariant(5)});
    QCOMPARE(layout(), u"header0 empty0 footer0"_s);
}

OVIK_TEST_GUILESS_MAIN(TestSectionedListModel)
#include "tst_sectioned_list_model.moc"
