#include "test_main.h"
#include "view_model/paged_list_model.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// A paged list view in a window of its own: whether it asks for the next page is decided on
// the view as it will be shown, not on the layout it had before its rows came.
class TestPagedScroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsThatComeAreMeasuredBeforeTheViewAsks_data();
    void rowsThatComeAreMeasuredBeforeTheViewAsks();
};

void TestPagedScroll::rowsThatComeAreMeasuredBeforeTheViewAsks_data()
{
    QTest::addColumn<int>("rows"); // rows of 100 pixels in a view 600 high, which asks within 200 of its end
    QTest::addColumn<bool>("asks");
    QTest::newRow("rows that fill the view") << 12 << false;
    QTest::newRow("rows that do not fill it") << 3 << true;
}

void TestPagedScroll::rowsThatComeAreMeasuredBeforeTheViewAsks()
{
    QFETCH(int, rows);
    QFETCH(bool, asks);
    RecordListModel<int> list({{"value", [](const int &value) { return QVariant(value); }}});
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Ovik\n"
                      "Window {\n"
                      "    id: root\n"
                      "    required property PagedListModel list\n"
                      "    width: 400; height: 600; visible: true\n"
                      "    PagedListView {\n"
                      "        objectName: \"view\"\n"
                      "        anchors.fill: parent\n"
                      "        model: root.list\n"
                      "        pagedModel: root.list\n"
                      "        delegate: Rectangle { width: 400; height: 100 }\n"
                      "    }\n"
                      "}\n",
                      QUrl(u"qrc:/tst_paged_scroll.qml"_s));
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{u"list"_s, QVariant::fromValue<QObject *>(&list)}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *view = window->findChild<QQuickItem *>(u"view"_s);
    QVERIFY(view);
    QQuickItem *paging = nullptr;
    for (QQuickItem *child : view->findChildren<QQuickItem *>()) {
        if (QString::fromLatin1(child->metaObject()->className()).startsWith(u"PagedScroll"_s))
            paging = child;
    }
    QVERIFY(paging);

    // The first page comes, with another after it. The view reports where it stands as soon
    // as the event loop turns, which can be before the window lays the view out again: that
    // report is made here at once.
    QSignalSpy nextPage(&list, &PagedListModel::nextPageRequested);
    QList<int> page;
    for (int row = 0; row < rows; ++row)
        page.append(row);
    list.appendRecords(page);
    list.setPages(1, 2);
    QMetaObject::invokeMethod(paging, "reportView");
    QCOMPARE(nextPage.count(), asks ? 1 : 0);
    QCOMPARE(view->property("contentHeight").toReal(), rows * 100.0);
}

OVIK_TEST_MAIN(TestPagedScroll)
#include "tst_paged_scroll.moc"
