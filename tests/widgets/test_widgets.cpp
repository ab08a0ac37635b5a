// The inputs shared by several windows: the IPv4 entry's dot-jump, the hex field's key filter,
// short-field mark and helper menu; tool tips and link labels that show a text as written.
#include "text/TextTable.h"
#include "widgets/Dialog.h"
#include "widgets/HexField.h"
#include "widgets/Ipv4Entry.h"
#include "widgets/Links.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

using namespace cfr;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

QAction* menuAction(QMenu* menu, const char* name)
{
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// A shown, active window holding two entries (the first chained to the second when asked) and
// a hex field.
struct Form {
    QWidget window;
    Ipv4Entry* a = new Ipv4Entry(&window);
    Ipv4Entry* b = new Ipv4Entry(&window);
    HexField* hex = new HexField(&window);
    Form()
    {
        a->setGeometry(0, 0, 212, 22);
        b->setGeometry(0, 30, 212, 22);
        hex->setGeometry(0, 60, 238, 21);
        window.resize(240, 90);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // "A1".."A4", "B1".."B4" or the focused widget's object name.
    QString focused() const
    {
        QWidget* f = QApplication::focusWidget();
        for (int i = 0; i < 4; ++i) {
            if (f == a->box(i))
                return QStringLiteral("A%1").arg(i + 1);
            if (f == b->box(i))
                return QStringLiteral("B%1").arg(i + 1);
        }
        return f ? f->objectName() : QString();
    }
};

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts().Fill_Default_Texts(); }

    void dotJump_data();
    void dotJump();
    void entryTextsAndNames();

    void hexKeyFilter_data();
    void hexKeyFilter();
    void hexFieldTyping_data();
    void hexFieldTyping();
    void shortFieldMark_data();
    void shortFieldMark();
    void copyFormats_data();
    void copyFormats();
    void helperMenu();

    void plainTips_data();
    void plainTips();
    void linkLabels_data();
    void linkLabels();
};

void TestWidgets::dotJump_data()
{
    QTest::addColumn<QStringList>("start"); // entry A's texts before typing (empty: all empty)
    QTest::addColumn<bool>("chained");      // A's fourth box moves on to B
    QTest::addColumn<QString>("disabled");  // a box that cannot take the focus ("" none)
    QTest::addColumn<QString>("keys");      // typed from A1
    QTest::addColumn<QStringList>("textsA");
    QTest::addColumn<QString>("textB1");
    QTest::addColumn<QString>("focus");
    const QStringList none;
    QTest::newRow("each dot moves on") << none << false << "" << "12.34.56.78"
                                       << QStringList{"12", "34", "56", "78"} << "" << "A4";
    QTest::newRow("dots after the fourth box are dropped")
        << none << false << "" << "1.2.3.4..5" << QStringList{"1", "2", "3", "45"} << "" << "A4";
    QTest::newRow("chained: the fourth box moves to the next entry")
        << none << true << "" << "1.2.3.4.5" << QStringList{"1", "2", "3", "4"} << "5" << "B1";
    QTest::newRow("two dots skip a box") << none << false << "" << "1..2" << QStringList{"1", "", "2", ""} << ""
                                         << "A3";
    QTest::newRow("typing replaces the next box's text")
        << QStringList{"9", "9", "9", "9"} << false << "" << "1.2" << QStringList{"1", "2", "9", "9"} << "" << "A2";
    QTest::newRow("other keys pass unchanged")
        << none << false << "" << "a-b x.c" << QStringList{"a-b x", "c", "", ""} << "" << "A2";
    QTest::newRow("disabled next box: focus stays, dot dropped")
        << none << false << "A2" << "1.2" << QStringList{"12", "", "", ""} << "" << "A1";
    QTest::newRow("disabled next entry: focus stays, dot dropped")
        << none << true << "B1" << "1.2.3.4.5" << QStringList{"1", "2", "3", "45"} << "" << "A4";
}

void TestWidgets::dotJump()
{
    QFETCH(QStringList, start);
    QFETCH(bool, chained);
    QFETCH(QString, disabled);
    QFETCH(QString, keys);
    QFETCH(QStringList, textsA);
    QFETCH(QString, textB1);
    QFETCH(QString, focus);

    Form f;
    f.a->setTexts(start);
    if (chained)
        f.a->setNext(f.b);
    if (!disabled.isEmpty())
        (disabled[0] == u'A' ? f.a : f.b)->box(disabled.mid(1).toInt() - 1)->setEnabled(false);
    QVERIFY(f.show());
    f.a->box(0)->setFocus();
    f.a->box(0)->selectAll(); // as the focus arriving by Tab leaves it
    for (const QChar c : keys)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QCOMPARE(f.a->texts(), textsA);
    QCOMPARE(f.b->box(0)->text(), textB1);
    QCOMPARE(f.focused(), focus);
}

void TestWidgets::entryTextsAndNames()
{
    Ipv4Entry e;
    e.setBoxPrefix(S("E_IP"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(e.findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(i + 1)), e.box(i));
    e.setText(S("10.1.2"));
    QCOMPARE(e.texts(), (QStringList{"10", "1", "2", ""}));
    e.box(3)->setText(S(" 7"));
    QCOMPARE(e.text(), S("10.1.2. 7")); // joined as typed
}

void TestWidgets::hexKeyFilter_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("selected"); // the preset text is selected
    QTest::addColumn<int>("maxDigits");
    QTest::addColumn<bool>("refused");
    const int none = Qt::NoModifier;
    QTest::newRow("digit") << "7" << none << "" << false << false << 8 << false;
    QTest::newRow("upper hex letter") << "F" << none << "" << false << false << 8 << false;
    QTest::newRow("lower hex letter") << "a" << none << "" << false << false << 8 << false;
    QTest::newRow("letter beyond F") << "g" << none << "" << false << false << 8 << true;
    QTest::newRow("dot") << "." << none << "" << false << false << 8 << true;
    QTest::newRow("non-Latin letter") << "\u00e4" << none << "" << false << false << 8 << true;
    QTest::newRow("blank") << " " << none << "" << false << false << 8 << false;
    QTest::newRow("control character") << "\x08" << none << "" << false << false << 8 << false;
    QTest::newRow("shortcut with a letter") << "v" << int(Qt::ControlModifier) << "" << false << false << 8 << false;
    QTest::newRow("full field") << "1" << none << "ABCD" << false << false << 4 << true;
    QTest::newRow("full field, blank") << " " << none << "ABCD" << false << false << 4 << true;
    QTest::newRow("full field, control character") << "\x08" << none << "ABCD" << false << false << 4 << false;
    QTest::newRow("full field, selection replaced") << "1" << none << "ABCD" << false << true << 4 << false;
    QTest::newRow("full read-only field") << "1" << none << "ABCD" << true << false << 4 << false;
    QTest::newRow("no length") << "1" << none << "ABCDEF0123456789" << false << false << 0 << false;
}

void TestWidgets::hexKeyFilter()
{
    QFETCH(QString, key);
    QFETCH(int, modifiers);
    QFETCH(QString, preset);
    QFETCH(bool, readOnly);
    QFETCH(bool, selected);
    QFETCH(int, maxDigits);
    QFETCH(bool, refused);
    QLineEdit box(preset);
    box.setReadOnly(readOnly);
    if (selected)
        box.selectAll();
    const QKeyEvent k(QEvent::KeyPress, 0, Qt::KeyboardModifiers(modifiers), key);
    QCOMPARE(hexKeyRefused(&box, &k, maxDigits), refused);
}

void TestWidgets::hexFieldTyping_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("upper-cased, others dropped, blank kept") << 16 << "1aG-. bz" << "1A B";
    QTest::newRow("stops at its length") << 8 << "abcdef0123" << "ABCDEF01";
    QTest::newRow("no length: no limit") << 0 << "0123456789abcdef01" << "0123456789ABCDEF01";
}

void TestWidgets::hexFieldTyping()
{
    QFETCH(int, digits);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Form f;
    f.hex->setDigits(digits);
    QVERIFY(f.show());
    f.hex->setFocus();
    QTest::keyClicks(f.hex, typed);
    QCOMPARE(f.hex->text(), shown);
    QTest::keyClick(f.hex, Qt::Key_Backspace); // also in a full field
    QCOMPARE(f.hex->text(), shown.chopped(1));

    // Pasted text is upper-cased and cut, not filtered.
    QApplication::clipboard()->setText(S("xyz-deadbeefcafebabe0011"));
    f.hex->selectAll();
    QTest::keyClick(f.hex, Qt::Key_V, Qt::ControlModifier);
    const QString pasted = S("XYZ-DEADBEEFCAFEBABE0011");
    QCOMPARE(f.hex->text(), digits > 0 ? pasted.left(digits) : pasted);
}

void TestWidgets::shortFieldMark_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("countLine"); // empty: not marked
    QTest::newRow("short") << 8 << "ABC" << "3 of 8 hex digits entered";
    QTest::newRow("empty") << 8 << "" << "0 of 8 hex digits entered";
    QTest::newRow("blanks are not digits") << 8 << "12 4" << "3 of 8 hex digits entered";
    QTest::newRow("complete") << 8 << "0123ABCD" << "";
    QTest::newRow("no length") << 0 << "" << "";
}

void TestWidgets::shortFieldMark()
{
    QFETCH(int, digits);
    QFETCH(QString, text);
    QFETCH(QString, countLine);
    HexField e;
    e.setDigits(digits);
    e.setHint(S("Key hint"));
    e.setText(text);
    const bool marked = !countLine.isEmpty();
    QCOMPARE(e.isShort(), marked);
    QCOMPARE(e.styleSheet().isEmpty(), !marked);
    QCOMPARE(e.toolTip(), marked ? S("Key hint\n") + countLine : S("Key hint"));

    // A new hint (a language switch) keeps the count line under it.
    e.setHint(S("Other hint"));
    QCOMPARE(e.toolTip(), marked ? S("Other hint\n") + countLine : S("Other hint"));

    // The mark follows the text both ways.
    e.setText(QString(digits, u'A'));
    QVERIFY(!e.isShort());
    QVERIFY(e.styleSheet().isEmpty());
    e.setText(S("1"));
    QCOMPARE(e.isShort(), digits > 1);
    QCOMPARE(e.styleSheet().isEmpty(), digits <= 1);
}

void TestWidgets::copyFormats_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("msb");
    QTest::addColumn<QString>("lsb");
    QTest::addColumn<QString>("cArray");
    QTest::newRow("device address") << S("26011BDA") << S("26011BDA") << S("DA1B0126") << S("{ 0x26, 0x01, 0x1B, 0xDA }");
    QTest::newRow("odd digit count") << S("ABC") << S("ABC") << S("BC0A") << S("{ 0x0A, 0xBC }");
    QTest::newRow("one digit") << S("7") << S("7") << S("07") << S("{ 0x07 }");
    QTest::newRow("empty") << QString() << QString() << QString() << S("{ }");
}

void TestWidgets::copyFormats()
{
    QFETCH(QString, hex);
    QFETCH(QString, msb);
    QFETCH(QString, lsb);
    QFETCH(QString, cArray);
    QCOMPARE(hexCopyText(hex, HexCopy::Msb), msb);
    QCOMPARE(hexCopyText(hex, HexCopy::Lsb), lsb);
    QCOMPARE(hexCopyText(hex, HexCopy::CArray), cArray);
}

void TestWidgets::helperMenu()
{
    HexField e;
    e.setDigits(32);
    {
        // Nothing to copy from an empty field; a read-only field gets no random value.
        const std::unique_ptr<QMenu> menu(e.createHelperMenu());
        for (const char* name : {"Act_Copy_MSB", "Act_Copy_LSB", "Act_Copy_C_Array"})
            QVERIFY2(!menuAction(menu.get(), name)->isEnabled(), name);
        QVERIFY(menuAction(menu.get(), "Act_Generate_Random")->isEnabled());
        e.setReadOnly(true);
        const std::unique_ptr<QMenu> readOnly(e.createHelperMenu());
        QVERIFY(!menuAction(readOnly.get(), "Act_Generate_Random")->isEnabled());
        e.setReadOnly(false);
    }

    e.setText(S("1A2B"));
    const std::unique_ptr<QMenu> menu(e.createHelperMenu());
    // The helpers follow the edit's own entries, in this order.
    const QList<QAction*> actions = menu->actions();
    QVERIFY(actions.size() > 4);
    QStringList tail;
    for (qsizetype i = actions.size() - 4; i < actions.size(); ++i)
        tail << actions[i]->objectName();
    QCOMPARE(tail, (QStringList{"Act_Generate_Random", "Act_Copy_MSB", "Act_Copy_LSB", "Act_Copy_C_Array"}));

    const std::tuple<const char*, int, QString> copies[] = {
        {"Act_Copy_MSB", 981, S("1A2B")},
        {"Act_Copy_LSB", 982, S("2B1A")},
        {"Act_Copy_C_Array", 983, S("{ 0x1A, 0x2B }")},
    };
    for (const auto& [name, entry, expected] : copies) {
        QApplication::clipboard()->clear();
        QAction* a = menuAction(menu.get(), name);
        QCOMPARE(a->text(), Txt(entry));
        QVERIFY(a->isEnabled());
        a->trigger();
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }
    QCOMPARE(e.text(), S("1A2B")); // copying leaves the field as it was

    QAction* gen = menuAction(menu.get(), "Act_Generate_Random");
    QCOMPARE(gen->text(), Txt(980));
    gen->trigger();
    const QString first = e.text();
    QVERIFY2(QRegularExpression(S("^[0-9A-F]{32}$")).match(first).hasMatch(), qPrintable(first));
    QVERIFY(!e.isShort());
    gen->trigger();
    QVERIFY(e.text() != first); // fresh digits each time
}

// Texts that look like markup, and what Qt makes of them when it takes them for rich text.
static void markupTexts()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("image") << S("<img src=&#47;dev&#47;zero>");
    QTest::newRow("bold") << S("<b>x");
    QTest::newRow("entity") << S("a&lt;b");
    QTest::newRow("entity alone") << S("&amp;");
    QTest::newRow("lines and blanks") << S("<i>first</i>\n  second  line\n\nlast");
    QTest::newRow("plain") << S("Insert the first byte");
    QTest::newRow("quote and percent") << S("<a href=\"x\">%1 & %2</a>");
}

void TestWidgets::plainTips_data()
{
    markupTexts();
}

// Qt shows a tool tip as rich text when Qt::mightBeRichText says so; the tip then renders to
// the text as written, lines and blanks kept. Any other text stays as it is.
void TestWidgets::plainTips()
{
    QFETCH(QString, text);
    const QString tip = look::plainTip(text);
    if (!Qt::mightBeRichText(text)) {
        QCOMPARE(tip, text);
        return;
    }
    QVERIFY(Qt::mightBeRichText(tip));
    QTextDocument doc;
    doc.setHtml(tip);
    QCOMPARE(doc.toPlainText(), text);
}

void TestWidgets::linkLabels_data()
{
    markupTexts();
}

// A link label's HTML: the caption renders as written (white space as in any HTML line) and
// the link leads to the url, whose "&" and quotes survive the attribute.
void TestWidgets::linkLabels()
{
    QFETCH(QString, text);
    const QUrl url(S("http://127.0.0.1/download.asp?a=1&lt;=2&b=\"x\"#GWR"));
    QTextDocument doc;
    doc.setHtml(linkHtml(url, text));
    QCOMPARE(doc.toPlainText(), text.simplified()); // a caption is one line of HTML
    QString href;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                href = it.fragment().charFormat().anchorHref();
    QCOMPARE(QUrl(href), url);
}

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
