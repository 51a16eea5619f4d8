/*
 * Checks that the icon names written in the QML resources, and those some C++ functions return,
 * are keys of `Icons.paths`. initTestCase() reads the keys once through a small QML object; the
 * later slots compare against that set with missing() or call the same object. The QML side is a
 * text scan, not a parse: it sees quoted words on the line of the property, so a name put together
 * at run time goes unnoticed.
 */
#include "model/catalogue/file_model.h"
#include "screens/access/access_types.h"
#include "screens/catalogue/catalogue_text.h"
#include "test_main.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The quoted words of one property's expression (a name, or the names of a choice).
QStringList quotedWords(const QString &expression)
{
    // Only a whole quoted word counts: `open ? "back" : "close"` gives back and close, while an
    // empty string or one with a hyphen gives nothing.
    static const QRegularExpression word(uR"re("([A-Za-z]\w*)")re"_s);
    QStringList words;
    for (auto it = word.globalMatch(expression); it.hasNext();)
        words << it.next().captured(1);
    return words;
}

// The end of the block that opens at `open` (the index just past its brace).
qsizetype blockEnd(const QString &text, qsizetype open)
{
    // Starts at 1 because the opening brace lies before `open`. Braces in strings and comments
    // count too, and a block that never closes ends at the end of the text.
    int depth = 1;
    qsizetype at = open;
    for (; at < text.size() && depth > 0; ++at) {
        if (text[at] == u'{')
            ++depth;
        else if (text[at] == u'}')
            --depth;
    }
    return at;
}

// The icon names one QML file asks for as literals: the `name` of an AppIcon (or of a piece
// named *Icon that draws one), and the `iconName` or `icon` a piece hands on to its AppIcon.
QStringList namesAskedIn(const QString &text)
{
    QStringList names;
    static const QRegularExpression handedOn(uR"re(\b(?:iconName|icon)\s*:\s*([^;\n]*))re"_s);
    for (auto it = handedOn.globalMatch(text); it.hasNext();)
        names << quotedWords(it.next().captured(1));

    // The search goes on just past each opening brace, so an icon nested in another icon's block
    // gets a match of its own.
    static const QRegularExpression appIcon(uR"re(\b[A-Z]\w*Icon\s*\{)re"_s);
    // The character before `name` must be a separator, which keeps out a grouped property such as
    // `font.name:`.
    static const QRegularExpression ownName(uR"re((?:^|[;{\s])name\s*:\s*([^;\n]*))re"_s);
    for (auto it = appIcon.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const qsizetype open = match.capturedEnd();
        const QString body = text.mid(open, blockEnd(text, open) - open);
        // Only the block's own level: a child object's `name` is not the icon's.
        QString ownLevel;
        // An opening brace is counted before the test and a closing one after it, so a child's
        // block drops out with both its braces. From `name: "a"; Item { name: "b" } }` only `name:
        // "a"; Item  }` is left, and the scan yields just a.
        int depth = 0;
        for (const QChar c : body) {
            if (c == u'{')
                ++depth;
            if (depth == 0)
                ownLevel += c;
            if (c == u'}')
                --depth;
        }
        for (auto names2 = ownName.globalMatch(ownLevel); names2.hasNext();)
            names << quotedWords(names2.next().captured(1));
    }
    return names;
}

} // namespace

// Every icon a screen asks for by name is drawn: the one icon table has each name.
class TestIconNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyNameInTheScreensIsInTheTable();
    void everyNameTheDecidersGiveIsInTheTable();
    void anUnknownNameDrawsNothing();

private:
    [[nodiscard]] QStringList missing(const QStringList &names) const;

    QQmlEngine m_engine;
    // Declared after the engine, so it is destroyed before the engine that made it.
    std::unique_ptr<QObject> m_probe;
    QSet<QString> m_table;
};

void TestIconNames::initTestCase()
{
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&m_engine);
    // The typed signature of pathOf lets invokeMethod pass and receive a QString; without the
    // types it would have to be QVariant.
    component.setData("import QtQuick\nimport Ovik\nQtObject {\n"
                      "    readonly property var names: Object.keys(Icons.paths)\n"
                      "    function pathOf(name: string): string { return Icons.path(name) }\n}\n",
                      QUrl(u"qrc:/probe.qml"_s));
    m_probe.reset(component.create());
    QVERIFY2(m_probe, qPrintable(component.errorString()));
    const QStringList names = m_probe->property("names").toStringList();
    m_table = QSet<QString>(names.begin(), names.end());
    QVERIFY2(m_table.size() > 50, "the icon table reads nearly empty");
}

QStringList TestIconNames::missing(const QStringList &names) const
{
    QStringList absent;
    for (const QString &name : names) {
        // A name asked for several times is reported once, in the order of first use.
        if (!m_table.contains(name) && !absent.contains(name))
            absent << name;
    }
    return absent;
}

void TestIconNames::everyNameInTheScreensIsInTheTable()
{
    QStringList absent;
    int asked = 0;
    QDirIterator files(u":/qt/qml/Ovik"_s, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList names = namesAskedIn(QString::fromUtf8(file.readAll()));
        // Repeats count here, since this measures how much the scan found, not how many different
        // icons there are.
        asked += int(names.size());
        for (const QString &name : missing(names))
            absent << QFileInfo(path).fileName() + u": "_s + name;
    }
    // Without this floor, a wrong resource path or a pattern that matches nothing would leave
    // `absent` empty and the test would pass.
    QVERIFY2(asked > 100, "the scan found hardly any icon names");
    QVERIFY2(absent.isEmpty(), qPrintable(u"icons asked for but not in the table: "_s + absent.join(u", "_s)));
}

void TestIconNames::everyNameTheDecidersGiveIsInTheTable()
{
    QStringList names;
    for (const QVariant &option : AccessTypes::options())
        names << option.toMap().value(u"icon"_s).toString();
    for (const QVariant &option : CatalogueText::fileStatusOptions())
        names << option.toMap().value(u"icon"_s).toString();
    for (const QString &fileName : {u"a.png"_s, u"a.pdf"_s, u"a.mp3"_s, u"a.mp4"_s, u"a.docx"_s, u"a.zip"_s}) {
        FileModel file;
        file.file_path = fileName;
        names << CatalogueText::fileKind(file).value(u"icon"_s).toString();
    }
    // Six names come from the files and five from the two option lists together, so adding an
    // option means raising this number.
    QCOMPARE(names.size(), 11);
    QCOMPARE(missing(names), QStringList());
}

void TestIconNames::anUnknownNameDrawsNothing()
{
    QString path;
    QVERIFY(QMetaObject::invokeMethod(m_probe.get(), "pathOf", Q_RETURN_ARG(QString, path), Q_ARG(QString, u"noSuchIcon"_s)));
    QCOMPARE(path, QString());
    // A known name must give a path, else a lookup that returned nothing for every name would pass
    // the check above.
    QVERIFY(QMetaObject::invokeMethod(m_probe.get(), "pathOf", Q_RETURN_ARG(QString, path), Q_ARG(QString, u"back"_s)));
    QVERIFY(!path.isEmpty());
}

OVIK_TEST_MAIN(TestIconNames)
#include "tst_icon_names.moc"
