// The text table: built-in English texts, the line rules and encodings of language files, and
// the language load with its fallbacks.
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace cfr;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

const QChar Pilcrow(0x00B6);

QByteArray encode(QStringConverter::Encoding enc, const QString& text)
{
    QStringEncoder e(enc);
    return e.encode(text);
}

// Every entry other than `changed` still holds its built-in text.
QString firstDifferenceFromDefaults(const TextTable& t, int changed = -1)
{
    if (t.Text_Count() != TextTableSize)
        return QStringLiteral("Text_Count %1").arg(t.Text_Count());
    for (int i = 0; i < TextTableSize; ++i) {
        if (i != changed && t.at(i) != defaultText(i))
            return QStringLiteral("entry %1 is \"%2\"").arg(QString::number(i), t.at(i));
    }
    return QString();
}

} // namespace

class TestText : public QObject {
    Q_OBJECT
private slots:

    // Each slot with the _data suffix fills the rows that QTest then runs, one by one, through the
    // slot of the same name without the suffix.
    void builtInTexts_data();
    void builtInTexts();
    void builtInTable();
    void lineRules_data();
    void lineRules();
    void lineEnds_data();
    void lineEnds();
    void encodings_data();
    void encodings();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void loadLanguage_data();
    void loadLanguage();
    void markerSafety_data();
    void markerSafety();
    void markersOfTexts_data();
    void markersOfTexts();
};

// The rows pin texts whose details are easy to lose: blanks kept at either end, reserved entries
// that hold a single blank, a printf-style placeholder, quotes inside a text and entry 2592, the
// one entry that is empty.
void TestText::builtInTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 first entry") << 0 << QStringLiteral("Begin");
    QTest::newRow("5 hidden step label") << 5 << QStringLiteral("Step 5");
    QTest::newRow("8 hidden step label") << 8 << QStringLiteral("Step 8");
    QTest::newRow("9 trailing blank") << 9 << QStringLiteral("None Configuration Opened ");
    QTest::newRow("11 trailing blank") << 11 << QStringLiteral("Opened Configuration of the Converter : ");
    QTest::newRow("17") << 17 << QStringLiteral("Update Device UDP");
    QTest::newRow("27 other model's step button") << 27 << QStringLiteral(" ");
    QTest::newRow("30 after the reserved run") << 30 << QStringLiteral("Error in configuration, Num. Byte not conformed with Max Payload Size");
    QTest::newRow("99 reserved") << 99 << QStringLiteral(" ");
    QTest::newRow("306 blanks both sides") << 306 << QStringLiteral(" / ");
    QTest::newRow("317 blanks both sides") << 317 << QStringLiteral(" to ");
    QTest::newRow("497 placeholder") << 497 << QStringLiteral("Error LoRa!! Payload Size must be between 1 and %d");
    QTest::newRow("498 reserved between messages") << 498 << QStringLiteral(" ");
    QTest::newRow("862 reserved between messages") << 862 << QStringLiteral(" ");
    QTest::newRow("864 ends with a blank") << 864 << QStringLiteral("Error EtherNet/IP!! Number Byte Output must be between 0 and ");
    QTest::newRow("1017 option list item") << 1017 << QStringLiteral("Configuration");
    QTest::newRow("1242 quotes inside") << 1242 << QStringLiteral("Warning!! Max Payload Size not Set Up. Set it in \"Set Communication\" section");
    QTest::newRow("1243 trailing blank") << 1243 << QStringLiteral("Error row ");
    QTest::newRow("1248 last rule-window text") << 1248 << QStringLiteral("!! [LoraWAN Downlink] Number Byte must be between 0 and ");
    QTest::newRow("1105 other models' export message") << 1105 << QStringLiteral(" ");
    QTest::newRow("1119 shared message with markers") << 1119 << QStringLiteral("%1 is not well-formed XML: %2 at line %3, column %4");
    QTest::newRow("2592 empty") << 2592 << QString();
    QTest::newRow("5799 last entry") << 5799 << QStringLiteral(" ");
}

void TestText::builtInTexts()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    // Refills the shared table first, so entries that another test applied to it cannot change the
    // result of this row.
    texts().Fill_Default_Texts();
    // Txt is expected to give the shared table's entry, the same table that was refilled on the
    // line before.
    QCOMPARE(Txt(index), text);
}

void TestText::builtInTable()
{
    TextTable t;
    t.Fill_Default_Texts();
    // The table always holds 5800 entries, 0 to 5799; at() gives an empty string just outside that
    // range, at -1 and at 5800, instead of failing.
    QCOMPARE(t.Text_Count(), 5800);
    QCOMPARE(t.at(-1), QString());
    QCOMPARE(t.at(5800), QString());

    // 2592 is the only empty entry; no text is a stray empty literal.
    for (int i = 0; i < TextTableSize; ++i)
        QVERIFY2(t.at(i).isEmpty() == (i == 2592), qPrintable(QString::number(i)));

    // A refill drops what a language file put in.
    t.applyLines(QStringLiteral("STR0 = Inizio"));
    QCOMPARE(t.at(0), QStringLiteral("Inizio"));
    t.Fill_Default_Texts();
    // With no index skipped, firstDifferenceFromDefaults checks that every entry, entry 0
    // included, is back to its built-in text.
    QCOMPARE(firstDifferenceFromDefaults(t), QString());
}

void TestText::lineRules_data()
{
    QTest::addColumn<QString>("content");
    // The expected column is read only when the entry column is 0 or more; with -1 every entry
    // must still hold its built-in text.
    QTest::addColumn<int>("entry");          // -1: the table must stay as built in
    QTest::addColumn<QString>("expected");

    const QString p(Pilcrow);
    const QString aggiorna = QStringLiteral("Aggiorna");
    QTest::newRow("plain") << QStringLiteral("STR0017 = Aggiorna") << 17 << aggiorna;
    QTest::newRow("no leading zeros") << QStringLiteral("STR17 = Aggiorna") << 17 << aggiorna;
    QTest::newRow("many leading zeros") << QStringLiteral("STR000000000000000017 = Aggiorna") << 17 << aggiorna;
    QTest::newRow("blanks around the line") << QStringLiteral("   STR0017 = Aggiorna   ") << 17 << aggiorna;
    QTest::newRow("tabs around the line") << QStringLiteral("\tSTR0017 = Aggiorna\t") << 17 << aggiorna;
    // Blanks between STR and the index digits, and between the digits and the equals sign, are all
    // dropped.
    QTest::newRow("blanks around the index") << QStringLiteral("STR  17   = Aggiorna") << 17 << aggiorna;
    // The STR tag is case-sensitive and must start the line once the line is trimmed; otherwise
    // the line sets nothing.
    QTest::newRow("lower-case str") << QStringLiteral("str0017 = Aggiorna") << -1 << QString();
    QTest::newRow("STR not at the start") << QStringLiteral("x STR0017 = Aggiorna") << -1 << QString();
    // Without a blank before the equals sign the character right before it is lost from the index:
    // STR12=X reads index 1, STR125=X reads 12, and STR5=X leaves no digits, so it sets nothing.
    QTest::newRow("STR12=X sets entry 1") << QStringLiteral("STR12=X") << 1 << QStringLiteral("X");
    QTest::newRow("STR125=X sets entry 12") << QStringLiteral("STR125=X") << 12 << QStringLiteral("X");
    QTest::newRow("STR5=X has no index") << QStringLiteral("STR5=X") << -1 << QString();
    QTest::newRow("no index") << QStringLiteral("STR = X") << -1 << QString();
    QTest::newRow("no equals sign") << QStringLiteral("STR0017 Aggiorna") << -1 << QString();
    QTest::newRow("index not a number") << QStringLiteral("STR1a7 = X") << -1 << QString();
    QTest::newRow("index -1") << QStringLiteral("STR-1 = X") << -1 << QString();
    QTest::newRow("index 5799") << QStringLiteral("STR5799 = Last") << 5799 << QStringLiteral("Last");
    QTest::newRow("index 5800") << QStringLiteral("STR5800 = X") << -1 << QString();
    // An index too large for an int is refused rather than wrapped round to some other entry.
    QTest::newRow("index beyond int") << QStringLiteral("STR99999999999999999999 = X") << -1 << QString();
    // A text that is empty once trimmed skips the line, so the entry keeps its built-in text; the
    // pilcrow rows further down are the way to store an empty text.
    QTest::newRow("empty text") << QStringLiteral("STR0017 =   ") << -1 << QString();
    // The marker /#/ starts a comment that runs to the end of the line; the text before it is
    // trimmed, and a pilcrow inside the comment has no effect.
    QTest::newRow("comment") << QStringLiteral("STR0017 = Aggiorna /#/ a remark") << 17 << aggiorna;
    QTest::newRow("only a comment") << QStringLiteral("STR0017 = /#/ a remark") << -1 << QString();
    QTest::newRow("pilcrow in the comment") << QStringLiteral("STR0017 = Aggiorna /#/ %1x").arg(p) << 17 << aggiorna;
    // Between two pilcrows the blanks are kept exactly; with only a leading pilcrow the blanks
    // after it stay, but trailing blanks are still trimmed.
    QTest::newRow("between pilcrows") << QStringLiteral("STR0017 = %1  Aggiorna  %1").arg(p) << 17 << QStringLiteral("  Aggiorna  ");
    QTest::newRow("leading pilcrow only") << QStringLiteral("STR0017 = %1  Aggiorna  ").arg(p) << 17 << QStringLiteral("  Aggiorna");
    // Text after the second pilcrow is cut off: for pilcrow a pilcrow b pilcrow the stored text is
    // just a.
    QTest::newRow("cut at the second pilcrow") << QStringLiteral("STR0017 = %1a%1b%1").arg(p) << 17 << QStringLiteral("a");
    QTest::newRow("pilcrows and comment") << QStringLiteral("STR0017 = %1 a %1 /#/ x").arg(p) << 17 << QStringLiteral(" a ");
    // Unlike an empty text, a pilcrow pair or a lone pilcrow does store an empty text in the
    // entry.
    QTest::newRow("pilcrow pair stores empty") << QStringLiteral("STR0017 = %1%1").arg(p) << 17 << QString();
    QTest::newRow("lone pilcrow stores empty") << QStringLiteral("STR0017 = %1").arg(p) << 17 << QString();
    // Only the first equals sign divides index from text; any later ones belong to the text, and a
    // tab inside the text is kept.
    QTest::newRow("further equals signs") << QStringLiteral("STR0017 = a=b = c") << 17 << QStringLiteral("a=b = c");
    QTest::newRow("inner tab kept") << QStringLiteral("STR0017 = a\tb") << 17 << QStringLiteral("a\tb");
    // Each line is applied in turn, so a later line for the same entry overwrites the earlier one,
    // whatever zeros its index carries.
    QTest::newRow("later line wins") << QStringLiteral("STR0017 = First\nSTR17 = Second") << 17 << QStringLiteral("Second");
    // Section headers, lines starting with a semicolon, blank lines and lines starting with the
    // comment marker never set an entry.
    QTest::newRow("other lines ignored")
        << QStringLiteral("[Main window]\n; STR0017 = No\n\nSTR0017 = Aggiorna\n/#/ STR0017 = No") << 17 << aggiorna;
}

void TestText::lineRules()
{
    QFETCH(QString, content);
    QFETCH(int, entry);
    QFETCH(QString, expected);

    // Each row gets a fresh folder and a file written as UTF-8 without a byte-order mark.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.lng"));
    QVERIFY(writeFile(path, content.toUtf8()));

    TextTable t;
    t.Fill_Default_Texts();
    // Read_Lng_File returns true even when no line of the file applies; the
    // unreadableFileChangesNothing test shows that false is kept for files that cannot be read or
    // decoded.
    QVERIFY(t.Read_Lng_File(path));
    if (entry >= 0)
        QCOMPARE(t.at(entry), expected);
    // Passing the row's entry lets only that one entry differ; with -1 nothing may differ.
    QCOMPARE(firstDifferenceFromDefaults(t, entry), QString());
}

void TestText::lineEnds_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("CR LF") << QStringLiteral("\r\n");
    QTest::newRow("LF") << QStringLiteral("\n");
    QTest::newRow("CR") << QStringLiteral("\r");
    // LF followed by CR is checked too, so a reversed pair must not produce an extra line that
    // disturbs the entries on either side.
    QTest::newRow("LF CR") << QStringLiteral("\n\r");
}

void TestText::lineEnds()
{
    QFETCH(QString, end);
    const QString content = QStringLiteral("STR0015 = A") + end + QStringLiteral("STR0016 = B") + end
        + QStringLiteral("STR0017 = C");
    // Every line end is checked in both UTF-8 and UTF-16 LE, each written into its own fresh
    // folder.
    for (auto enc : {QStringConverter::Utf8, QStringConverter::Utf16LE}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Test.lng"));
        QByteArray bytes = encode(enc, content);
        // The UTF-16 file is given its little-endian byte-order mark here, because encode writes
        // none.
        if (enc == QStringConverter::Utf16LE)
            bytes.prepend("\xFF\xFE");
        QVERIFY(writeFile(path, bytes));
        TextTable t;
        t.Fill_Default_Texts();
        QVERIFY(t.Read_Lng_File(path));
        QCOMPARE(t.at(15), QStringLiteral("A"));
        QCOMPARE(t.at(16), QStringLiteral("B"));
        QCOMPARE(t.at(17), QStringLiteral("C"));
    }
}

void TestText::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    // Entry 17 set to a text with characters outside ASCII, kept between pilcrows.
    const QString text = QStringLiteral("%1 Grüße “€” %1").arg(Pilcrow);
    const QString line = QStringLiteral("STR0017 = ") + text + QStringLiteral("\r\n");
    const QString expected = QStringLiteral(" Grüße “€” ");

    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + line.toUtf8() << expected;
    QTest::newRow("UTF-16 LE with BOM") << QByteArray("\xFF\xFE") + encode(QStringConverter::Utf16LE, line) << expected;
    QTest::newRow("UTF-16 BE with BOM") << QByteArray("\xFE\xFF") + encode(QStringConverter::Utf16BE, line) << expected;
    // Without a byte-order mark, bytes that are valid UTF-8 are read as UTF-8.
    QTest::newRow("UTF-8 without BOM") << line.toUtf8() << expected;
    // Windows-1252: pilcrow B6, u-umlaut FC, sharp s DF, quotes 93/94, euro 80.
    QTest::newRow("Windows-1252") << QByteArray("STR0017 = \xB6 Gr\xFC\xDF" "e \x93\x80\x94 \xB6\r\n") << expected;
    QTest::newRow("Windows-1252, pilcrow only")
        << QByteArray("STR0017 = \xB6  Aggiorna  \xB6") << QStringLiteral("  Aggiorna  ");
}

void TestText::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.lng"));
    QVERIFY(writeFile(path, bytes));
    TextTable t;
    t.Fill_Default_Texts();
    QVERIFY(t.Read_Lng_File(path));
    QCOMPARE(t.at(17), expected);
    // Only entry 17 may change, whatever the encoding.
    QCOMPARE(firstDifferenceFromDefaults(t, 17), QString());
}

void TestText::unreadableFileChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good("STR0017 = Aggiorna\r\n");
    // For the missing and folder rows the bytes column is unused: the first writes nothing at all,
    // the second creates a folder that carries the file's name.
    QTest::newRow("missing") << QStringLiteral("missing") << QByteArray();
    QTest::newRow("a folder") << QStringLiteral("folder") << QByteArray();
    // The content is a good line, so reading rights are the only thing that can fail.
    QTest::newRow("unreadable") << QStringLiteral("no permission") << good;
    // After a UTF-8 byte-order mark, bytes that are not valid UTF-8 reject the whole file, and the
    // good line before them is not applied either; this differs from a file without a mark, which
    // falls back to Windows-1252.
    QTest::newRow("invalid UTF-8 after a UTF-8 BOM") << QStringLiteral("file") << QByteArray("\xEF\xBB\xBF") + good + "STR0018 = \xB6x\xB6";
    // The single byte S added after the UTF-16 text leaves an odd byte count, which cannot be
    // decoded as UTF-16.
    QTest::newRow("odd length after a UTF-16 BOM")
        << QStringLiteral("file") << QByteArray("\xFF\xFE") + encode(QStringConverter::Utf16LE, QString::fromLatin1(good)) + "S";
}

void TestText::unreadableFileChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.lng"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Test.lng")));
    } else if (kind != QLatin1String("missing")) {
        QVERIFY(writeFile(path, bytes));
        if (kind == QLatin1String("no permission")) {
            // Setting only the owner's write right takes away every reading right.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            QFile probe(path);
            // A process with rights that bypass file permissions still opens the file, so the row
            // is skipped instead of failing.
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("running with rights that read any file");
        }
    }
    TextTable t;
    t.Fill_Default_Texts();
    // A failed read returns false and leaves every entry as built in, entry 17 of the good line
    // included.
    QVERIFY(!t.Read_Lng_File(path));
    QCOMPARE(firstDifferenceFromDefaults(t), QString());
}

void TestText::loadLanguage_data()
{
    QTest::addColumn<QString>("chosen");
    // The two flags say whether LANGUAGE/Italiano.lng and LANGUAGE/English.lng are written;
    // nameAfter is the name that Load_Language returns.
    QTest::addColumn<bool>("italianFile");
    QTest::addColumn<bool>("englishFile");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("entry17");

    const QString italiano = QStringLiteral("Italiano");
    const QString english = QStringLiteral("English");
    const QString fromItalian = QStringLiteral("Aggiorna");
    const QString fromEnglishFile = QStringLiteral("Update the Device");
    const QString builtIn = QStringLiteral("Update Device UDP");

    QTest::newRow("chosen file present") << italiano << true << true << italiano << fromItalian;
    // A chosen language without a file falls back to English, taken from English.lng when that
    // file exists.
    QTest::newRow("chosen missing, English.lng present") << QStringLiteral("Deutsch") << true << true << english << fromEnglishFile;
    // With no English.lng either, the name is still English and the table keeps its built-in
    // English texts.
    QTest::newRow("chosen missing, no English.lng") << QStringLiteral("Deutsch") << true << false << english << builtIn;
    QTest::newRow("English chosen, no English.lng") << english << false << false << english << builtIn;
    // Broken.lng exists but cannot be decoded, so the load falls back just as for a missing file.
    QTest::newRow("chosen cannot be decoded") << QStringLiteral("Broken") << true << true << english << fromEnglishFile;
    // A name with a path in it is refused even though ../Italiano.lng exists next to the LANGUAGE
    // folder, and English.lng is used instead.
    QTest::newRow("name reaching another folder") << QStringLiteral("../Italiano") << false << true << english << fromEnglishFile;
}

void TestText::loadLanguage()
{
    QFETCH(QString, chosen);
    QFETCH(bool, italianFile);
    QFETCH(bool, englishFile);
    QFETCH(QString, nameAfter);
    QFETCH(QString, entry17);

    QTemporaryDir dir;
    const QString langDir = dir.filePath(QStringLiteral("LANGUAGE"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("LANGUAGE")));
    // An Italian file next to the LANGUAGE folder: only a name with a separator could reach it.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Italiano.lng")), "STR0017 = Aggiorna\r\n"));
    if (italianFile)
        QVERIFY(writeFile(langDir + QStringLiteral("/Italiano.lng"), "STR0017 = Aggiorna\r\n"));
    if (englishFile)
        QVERIFY(writeFile(langDir + QStringLiteral("/English.lng"), "STR0017 = Update the Device\r\n"));
    // Broken.lng is written for every row: a UTF-8 byte-order mark followed by bytes that are not
    // valid UTF-8, which Read_Lng_File refuses.
    QVERIFY(writeFile(langDir + QStringLiteral("/Broken.lng"), "\xEF\xBB\xBFSTR0017 = \xB6x\xB6\r\n"));

    texts().Fill_Default_Texts();
    // Stale texts in entries 17 and 42 show that Load_Language starts again from the built-in
    // texts: the check at the end lets only entry 17 differ, so entry 42 must be back to built in,
    // and entry 17 is built in again when no file supplies it.
    texts().applyLines(QStringLiteral("STR0017 = Stale\nSTR0042 = Stale"));

    QCOMPARE(texts().Load_Language(langDir, chosen), nameAfter);
    QCOMPARE(Txt(17), entry17);
    QCOMPARE(firstDifferenceFromDefaults(texts(), 17), QString());
}

// A translation is taken only when it carries the markers of its entry's built-in text, as many
// times each, in any order; otherwise the line is skipped and the entry keeps its text, so a
// message never drops a value, never shows a raw marker and never fills the wrong place.
void TestText::markerSafety_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("entry");
    // An empty expected value stands for the built-in text of that entry, which the test fetches
    // through defaultText.
    QTest::addColumn<QString>("expected"); // empty: the built-in text stays

    // 984: "%1 of %2 hex digits entered"; 497 and 1249 carry "%d"; 17 and 1273 carry none and
    // a "%" that is no marker.
    QTest::newRow("same markers") << QStringLiteral("STR0984 = %1 von %2 Hex-Ziffern") << 984 << QStringLiteral("%1 von %2 Hex-Ziffern");
    QTest::newRow("markers reordered") << QStringLiteral("STR0984 = %2 Ziffern, %1 eingegeben") << 984 << QStringLiteral("%2 Ziffern, %1 eingegeben");
    // %L1 counts as %1, as markersOfTexts also shows, so it meets the entry's %1.
    QTest::newRow("localised number marker") << QStringLiteral("STR0984 = %L1 von %2") << 984 << QStringLiteral("%L1 von %2");
    QTest::newRow("%2 missing") << QStringLiteral("STR0984 = %1 Hex-Ziffern") << 984 << QString();
    QTest::newRow("extra %3") << QStringLiteral("STR0984 = %1 von %2 (%3)") << 984 << QString();
    QTest::newRow("%1 twice, %2 dropped") << QStringLiteral("STR0984 = %1 von %1") << 984 << QString();
    // %10 is a marker of its own, not %1 followed by a zero, so the entry's %1 is missing.
    QTest::newRow("%10 is not %1") << QStringLiteral("STR0984 = %10 von %2") << 984 << QString();
    QTest::newRow("printf marker for a numbered one") << QStringLiteral("STR0984 = %d von %2") << 984 << QString();
    QTest::newRow("%d kept where the entry has it") << QStringLiteral("STR0497 = Fehler: zwischen 1 und %d") << 497 << QStringLiteral("Fehler: zwischen 1 und %d");
    QTest::newRow("%1 where the entry has %d") << QStringLiteral("STR0497 = Fehler: zwischen 1 und %1") << 497 << QString();
    QTest::newRow("%s where the entry has %d") << QStringLiteral("STR1249 = Zeile %s löschen?") << 1249 << QString();
    // %n and %s are markers even in a text that has none, so adding one is refused.
    QTest::newRow("%n in a text without markers") << QStringLiteral("STR0017 = Aggiorna %n") << 17 << QString();
    QTest::newRow("%s in a text without markers") << QStringLiteral("STR0017 = Aggiorna %s") << 17 << QString();
    // A percent sign followed by a blank is no marker, so the line is taken.
    QTest::newRow("a percent sign is no marker") << QStringLiteral("STR0017 = 100 % Aggiorna") << 17 << QStringLiteral("100 % Aggiorna");
    QTest::newRow("percent signs beside markers")
        << QStringLiteral("STR1273 = Duty-Cycle: %1 % jeder Stunde, erlaubt in %3: %2 %") << 1273
        << QStringLiteral("Duty-Cycle: %1 % jeder Stunde, erlaubt in %3: %2 %");
    QTest::newRow("a refused line leaves an earlier good one")
        << QStringLiteral("STR0984 = %1 von %2\nSTR0984 = %1 von") << 984 << QStringLiteral("%1 von %2");
    // The built-in text of entry 4000 carries no marker, so a translation with %d is refused.
    QTest::newRow("reserved entry takes no marker") << QStringLiteral("STR4000 = Wert %d") << 4000 << QString();
    // A file written from an older table lists the entries added since as reserved blanks.
    QTest::newRow("a blank over a text") << QStringLiteral("STR1160 = \u00B6 \u00B6") << 1160 << QString();
    QTest::newRow("a blank over a reserved entry") << QStringLiteral("STR4000 = \u00B6 \u00B6") << 4000 << QString();
    // A word with blanks around it is a real text, so it is taken with its blanks.
    QTest::newRow("blanks around a word are a text") << QStringLiteral("STR0017 = \u00B6 x \u00B6") << 17 << QStringLiteral(" x ");
}

void TestText::markerSafety()
{
    QFETCH(QString, lines);
    QFETCH(int, entry);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.lng"));
    QVERIFY(writeFile(path, lines.toUtf8()));
    TextTable t;
    t.Fill_Default_Texts();
    QVERIFY(t.Read_Lng_File(path));
    // A refused line must leave exactly the built-in text of its entry.
    QCOMPARE(t.at(entry), expected.isEmpty() ? defaultText(entry) : expected);
    QCOMPARE(firstDifferenceFromDefaults(t, entry), QString());
    // The line scan lists every line that sets an entry, whatever its markers: refusing is the
    // reader's part.
    QCOMPARE(languageEntries(lines).size(), lines.count(QLatin1Char('\n')) + 1);
}

void TestText::markersOfTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("markers");
    QTest::newRow("none") << QStringLiteral("Update Device UDP") << QStringList{};
    // The markers come back sorted, and a repeated marker is listed once for each time it appears,
    // so two texts with the same markers in any order give equal lists.
    QTest::newRow("sorted, repeated") << QStringLiteral("%2 and %1 and %2") << QStringList{QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%2")};
    QTest::newRow("two digits") << QStringLiteral("%12 %9") << QStringList{QStringLiteral("%12"), QStringLiteral("%9")};
    // A localised marker is reported without its L, so %L3 and %3 compare as equal.
    QTest::newRow("localised") << QStringLiteral("%L3") << QStringList{QStringLiteral("%3")};
    // Of the printf forms, d, i, n and s are markers and x is not; they are listed in sorted
    // order.
    QTest::newRow("printf") << QStringLiteral("%d %i %s %n %x") << QStringList{QStringLiteral("%d"), QStringLiteral("%i"), QStringLiteral("%n"), QStringLiteral("%s")};
    // %0, a doubled percent sign and a lone percent sign at the end of the text are no markers.
    QTest::newRow("no marker: %0, %%, a lone % at the end") << QStringLiteral("%0 %% 50 %") << QStringList{};
}

void TestText::markersOfTexts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, markers);
    QCOMPARE(textMarkers(text), markers);
}

// QTEST_MAIN builds the Qt application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestText)
#include "test_text.moc"
