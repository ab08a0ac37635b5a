// The inputs shared by several windows: the IPv4 entry's dot-jump, the hex field's key filter,
// short-field mark and helper menu; tool tips and link labels that show a text as written.
#include "text/TextTable.h"
#include "widgets/Dialog.h"
#include "widgets/HexField.h"
#include "widgets/Ipv4Entry.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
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
    void initTestCase()
    {
        texts().Fill_Default_Texts();
        MsgBox::setRecording(true);
    }
    void init() { MsgBox::clearShown(); }

    void dotJump_data();
    void dotJump();
    void entryTextsAndNames();

    void hexKeyFilter_data();
    void hexKeyFilter();
    void hexFieldTyping_data();
    void hexFieldTyping();
    void hexPaste_data();
    void hexPaste();
    void everyPasteRouteIsCleaned();
    void digitsFitInFixedWidth();
    void shortFieldMark_data();
    void shortFieldMark();
    void copyFormats_data();
    void copyFormats();
    void helperMenu();
    void generateRandomAsksAndUndoes_data();
    void generateRandomAsksAndUndoes();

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
}

void TestWidgets::hexPaste_data()
{
    QTest::addColumn<QString>("before"); // "|" marks the cursor, "[...]" a selection
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after"); // empty: refused, the field stays as it was
    QTest::newRow("colons") << "|" << "00:11:22:33:aa:bb:cc:dd" << "00112233AABBCCDD";
    QTest::newRow("hyphens and blanks") << "|" << " 70-B3-D5 7E-D0 00-00-01 " << "70B3D57ED0000001";
    QTest::newRow("leading 0x") << "|" << "0x70b3d57ed0000001" << "70B3D57ED0000001";
    QTest::newRow("leading 0X, lines") << "|" << "0X70B3D57E\nD0000001" << "70B3D57ED0000001";
    QTest::newRow("cut to the field's length") << "|" << "00:11:22:33:44:55:66:77:88" << "0011223344556677";
    QTest::newRow("inserted at the cursor") << "AB|EF" << "c-d" << "ABCDEF";
    QTest::newRow("over the selection") << "A[BC]D" << "11" << "A11D";
    QTest::newRow("letter beyond F refused") << "AB|" << "00:11:22:GG" << "";
    QTest::newRow("0x in the middle refused") << "|" << "70B3 0xD57E" << "";
    QTest::newRow("C array refused") << "|" << "{ 0x01, 0x02 }" << "";
    QTest::newRow("dot refused") << "12|" << "34.56" << "";
    QTest::newRow("nothing but separators") << "12|" << " : - " << "12";
}

// Pasted text loses the separators that key listings carry; anything else that is not a hex
// digit refuses the paste, marks the field and says why, and leaves the value alone.
void TestWidgets::hexPaste()
{
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    Form f;
    f.hex->setDigits(16);
    f.hex->setHint(S("Key hint"));
    QVERIFY(f.show());
    f.hex->setFocus();
    QString plain = before;
    plain.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    f.hex->setText(plain);
    if (before.contains(QLatin1Char('[')))
        f.hex->setSelection(int(before.indexOf(QLatin1Char('['))), int(before.indexOf(QLatin1Char(']')) - before.indexOf(QLatin1Char('[')) - 1));
    else
        f.hex->setCursorPosition(int(before.indexOf(QLatin1Char('|'))));
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(f.hex, Qt::Key_V, Qt::ControlModifier);

    const bool refused = after.isEmpty();
    QCOMPARE(f.hex->text(), refused ? plain : after);
    QCOMPARE(f.hex->pasteRefused(), refused);
    if (refused) {
        QVERIFY(!f.hex->styleSheet().isEmpty()); // the field's mark
        QVERIFY2(f.hex->toolTip().startsWith(S("Key hint\n")), qPrintable(f.hex->toolTip()));
        QVERIFY2(f.hex->toolTip().endsWith(Txt(997).arg(pasted.simplified().trimmed())), qPrintable(f.hex->toolTip()));
        // The next edit clears the refusal.
        QTest::keyClick(f.hex, Qt::Key_1);
        QVERIFY(!f.hex->pasteRefused());
        QVERIFY(!f.hex->toolTip().contains(Txt(997).section(QLatin1Char('"'), 0, 0)));
    } else {
        // One edit: Ctrl+Z brings the value before the paste back.
        QTest::keyClick(f.hex, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.hex->text(), plain);
    }
}

// The context menu's Paste, the middle button and a drop go through the same cleaning.
void TestWidgets::everyPasteRouteIsCleaned()
{
    Form f;
    f.hex->setDigits(8);
    QVERIFY(f.show());

    QApplication::clipboard()->setText(S("26:01:1b:da"));
    {
        const std::unique_ptr<QMenu> menu(f.hex->createHelperMenu());
        QAction* paste = menuAction(menu.get(), "Act_Paste");
        QVERIFY(paste);
        paste->trigger();
    }
    QCOMPARE(f.hex->text(), S("26011BDA"));

    if (QApplication::clipboard()->supportsSelection()) {
        f.hex->clear();
        QApplication::clipboard()->setText(S("0x2601"), QClipboard::Selection);
        QTest::mouseClick(f.hex, Qt::MiddleButton, {}, QPoint(5, 5));
        QCOMPARE(f.hex->text(), S("2601"));
    }

    // A drop: the text enters, moves over the field and is let go.
    auto drop = [&](const QString& text) {
        QMimeData mime;
        mime.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f.hex, &enter);
        QDragMoveEvent move(QPoint(6, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f.hex, &move);
        QDropEvent drop(QPointF(6, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f.hex, &drop);
    };
    f.hex->clear();
    drop(S("ab-cd"));
    QCOMPARE(f.hex->text(), S("ABCD"));
    drop(S("ab.cd"));
    QCOMPARE(f.hex->text(), S("ABCD"));
    QVERIFY(f.hex->pasteRefused());
}

// A fixed-width font: every hex digit takes the same room, and a 32-digit key fits the 238 px
// field of the parameter window without scrolling.
void TestWidgets::digitsFitInFixedWidth()
{
    Form f;
    f.hex->setDigits(32);
    QVERIFY(f.show());
    QVERIFY(QFontInfo(f.hex->font()).fixedPitch());
    const QFontMetrics fm = f.hex->fontMetrics();
    const QString digits = S("0123456789ABCDEF");
    for (const QChar c : digits)
        QCOMPARE(fm.horizontalAdvance(c), fm.horizontalAdvance(QLatin1Char('0')));
    // Room for text: the width less the frame and the edit's own margin of 2 px each side.
    const int frame = f.hex->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, f.hex);
    const int room = f.hex->width() - 2 * frame - 4 - f.hex->textMargins().left() - f.hex->textMargins().right();
    QVERIFY2(fm.horizontalAdvance(digits + digits) <= room,
             qPrintable(QStringLiteral("%1 > %2").arg(fm.horizontalAdvance(digits + digits)).arg(room)));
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

void TestWidgets::generateRandomAsksAndUndoes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("yes"); // the answer to the question, if one is asked
    QTest::newRow("empty field: no question") << "" << true;
    QTest::newRow("over a value, Yes") << "1A2B" << true;
    QTest::newRow("over a value, No") << "1A2B" << false;
}

// "Generate random" over a value asks first; what it writes is one edit, undone by Ctrl+Z.
void TestWidgets::generateRandomAsksAndUndoes()
{
    QFETCH(QString, value);
    QFETCH(bool, yes);
    Form f;
    f.hex->setDigits(16);
    QVERIFY(f.show());
    f.hex->setFocus();
    QTest::keyClicks(f.hex, value); // typed, so that the undo history holds it
    const bool asked = !value.isEmpty();
    if (asked)
        MsgBox::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    f.hex->generateRandom();

    QCOMPARE(MsgBox::shown().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(MsgBox::shown()[0].kind, MsgBox::Kind::Question);
        QCOMPARE(MsgBox::shown()[0].text, Txt(993));
    }
    if (!yes) {
        QCOMPARE(f.hex->text(), value);
        return;
    }
    QVERIFY2(QRegularExpression(S("^[0-9A-F]{16}$")).match(f.hex->text()).hasMatch(), qPrintable(f.hex->text()));
    QTest::keyClick(f.hex, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.hex->text(), value);
    QTest::keyClick(f.hex, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // redo
    QCOMPARE(f.hex->text().size(), 16);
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
