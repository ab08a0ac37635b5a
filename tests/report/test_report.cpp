// The commissioning report rendered from configuration folders and read back as a reader of the
// PDF sees it: its text through pdftotext (poppler-utils), its fonts through pdffonts.
#include "base/ModelConst.h"
#include "base/Version.h"
#include "image/ImageCompiler.h"
#include "params/ParGenFile.h"
#include "report/ExchangeMapPicture.h"
#include "report/Report.h"
#include "report/ReportTexts.h"
#include "rules/RuleTexts.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace cfr;
using namespace cfr::report;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

// Each key is written into the parameters and also searched for in the PDF text. When masked, a
// 32-digit key keeps its first and last four digits with 24 dots between them (32 − 8 = 24), so
// the full strings must not appear unless keys are asked for in full.
const QString AppKey = QStringLiteral("2B96DC16D895EAC5D16AA9E46EF442DD");
const QString NwkSKey = QStringLiteral("000102030405060708090A0B0C0D0E0F");
const QString AppSKey = QStringLiteral("101112131415161718191A1B1C1D1E1F");

// The rule file of the fixtures: two enabled uplinks (one on a timer), a disabled one between
// them, two enabled downlinks and a disabled one.
const QByteArray Rules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                         "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"16\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" "
                         "Time=\"300\" Mnemonic=\"pump-status\"/>"
                         "<row Enable=\"N\" StartByte=\"40\" NumByte=\"2\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" "
                         "Time=\"60\" Mnemonic=\"spare-uplink\"/>"
                         "<row Enable=\"Y\" StartByte=\"16\" NumByte=\"8\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"N\" "
                         "Time=\"60\" Mnemonic=\"flow-counters\"/>"
                         "</LoRaWAN_Uplink><LoRaWAN_Downlink>"
                         "<row Enable=\"Y\" StartByte=\"100\" NumByte=\"4\" Mnemonic=\"valve-setpoint\"/>"
                         "<row Enable=\"N\" StartByte=\"200\" NumByte=\"4\" Mnemonic=\"spare-downlink\"/>"
                         "<row Enable=\"Y\" StartByte=\"104\" NumByte=\"2\" Mnemonic=\"pump-mode\"/>"
                         "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";

ParGen abpValues()
{
    // Start from the defaults so that every field saveParGen writes has a value, not only the
    // fields this fixture cares about.
    ParGen v = parGenDefaults();
    v.LoRa_RF_Band = QStringLiteral("EU868");
    v.LoRa_Network_Type = QStringLiteral("Public");
    v.LoRa_Adaptive_DataRate = QStringLiteral("1");
    v.LoRa_DataRate = QStringLiteral("5 -\tLoRa: SF7/125kHz 5470 [bit/s]");
    v.LoRa_Transmission_Type = QStringLiteral("Confirmed");
    // Called once band, network type, data rate and transmission type are set, so anything it
    // derives sees these values rather than the defaults.
    recomputePayload(v);
    v.LoRa_Device_Address = QStringLiteral("26011BDA");
    v.LoRa_JoinEUI = QStringLiteral("70B3D57ED0000001");
    v.LoRa_Network_Session_Key = NwkSKey;
    v.LoRa_Application_Session_Key = AppSKey;
    v.LoRa_Application_Key = AppKey;
    v.EtherNetIP_IP1 = QStringLiteral("10");
    v.EtherNetIP_IP2 = QStringLiteral("20");
    v.EtherNetIP_IP3 = QStringLiteral("30");
    v.EtherNetIP_IP4 = QStringLiteral("40");
    v.EtherNetIP_SM4 = QStringLiteral("128");
    v.EtherNetIP_GAT4 = QStringLiteral("254");
    v.EtherNetIP_EN_GAT = QStringLiteral("1");
    v.EtherNetIP_NB_Input = QStringLiteral("64");
    v.EtherNetIP_NB_Output = QStringLiteral("32");
    return v;
}

// The OTAA fixture: the ABP values with the activation method switched, a DevEUI added and the
// gateway turned off. The ABP address and session keys stay in the file, yet the OTAA rows expect
// them absent from the page.
ParGen otaaValues()
{
    ParGen v = abpValues();
    v.LoRa_Activation_Method = QStringLiteral("Over-the-Air Activation [OTAA]");
    v.LoRa_DevEUI = QStringLiteral("0004A30B001C0001");
    v.EtherNetIP_EN_GAT = QStringLiteral("0");
    return v;
}

// A configuration folder with the two project files.
QString makeProject(const QTemporaryDir& dir, const QString& name, const ParGen& v, const QByteArray& rules = Rules)
{
    // Returns an empty string on any failure. Callers test for that, so a broken fixture fails at
    // setup instead of inside the report.
    const QString path = dir.filePath(name);
    if (!QDir().mkpath(path))
        return QString();
    QString error;
    // The two files are written as ParGen.xml and LoRaWAN_SetAccess.xml. A save error is printed
    // before giving up, because the empty return carries no reason.
    if (!saveParGen(QDir(path).filePath(QStringLiteral("ParGen.xml")), v, &error)) {
        qWarning("%s", qPrintable(error));
        return QString();
    }
    if (!writeFile(QDir(path).filePath(QStringLiteral("LoRaWAN_SetAccess.xml")), rules))
        return QString();
    return path;
}

// findExecutable searches PATH and returns an empty string when the tool is absent; initTestCase
// relies on that to stop early.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Waits at most 30 s. A timeout or a nonzero exit yields an empty array, and stderr is dropped. An
// empty result turns into an empty line list, so the checks that follow fail rather than hang.
QByteArray runTool(const char* name, const QStringList& args)
{
    QProcess p;
    p.start(tool(name), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

// The PDF's text as pdftotext lays it out, each line's blanks collapsed to one.
QStringList pdfLines(const QString& pdf, int firstPage = 0, int lastPage = 0)
{
    // -layout keeps each table row on one line, so a label and its value can be matched together.
    // "-" in the arguments sends the text to stdout.
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // Page 0 means the whole document. Otherwise -f and -l limit the output to firstPage through
    // lastPage; the callers pass the same page for both.
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage) << QStringLiteral("-l") << QString::number(lastPage);
    args << pdf << QStringLiteral("-");
    QStringList lines;
    for (const QString& l : QString::fromUtf8(runTool("pdftotext", args)).split(QLatin1Char('\n'))) {
        // simplified() collapses the column padding to single spaces, which is why every expected
        // string is written with one blank between cells. Lines left empty are dropped.
        const QString s = l.simplified();
        if (!s.isEmpty())
            lines << s;
    }
    return lines;
}

// The PDF's text in reading order, all blanks collapsed to one.
QString pdfText(const QString& pdf)
{
    // Without -layout, a cell wrapped over several lines comes out in reading order. After
    // simplified(), a wrapped value reads as one run of words.
    return QString::fromUtf8(
               runTool("pdftotext", {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}))
        .simplified();
}

// Matches a substring of a single line, so an expected string must not cross a line break of the
// layout output.
bool hasLine(const QStringList& lines, const QString& part)
{
    for (const QString& l : lines)
        if (l.contains(part))
            return true;
    return false;
}

// The creation time and version are fixed, so the header line of each page can be compared
// exactly. withKeys decides whether keys are masked.
RenderOptions options(bool withKeys = false)
{
    RenderOptions o;
    o.withKeys = withKeys;
    o.created = QDateTime(QDate(2031, 5, 17), QTime(9, 41));
    o.version = packageVersion();
    return o;
}

// Writes the report of projectDir into the temporary folder and returns its path.
QString writeTo(const QTemporaryDir& dir, const QString& projectDir, const QString& name, bool withKeys = false,
                WriteResult::Outcome expected = WriteResult::Written)
{
    // Returns an empty path whenever the outcome differs from the expected one. With CheckFailed
    // expected, a written PDF still returns its path.
    const QString out = dir.filePath(name + QStringLiteral(".pdf"));
    const WriteResult w = writeReport(projectDir, name, out, options(withKeys));
    if (w.outcome != expected) {
        qWarning("report of %s: outcome %d, expected %d (%s)", qPrintable(projectDir), int(w.outcome), int(expected),
                 qPrintable(w.error));
        return QString();
    }
    return out;
}

// SHA-256 as lowercase hex, the form the page is expected to show beside each image name.
QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// Every test function, and every data row, gets a fresh temporary folder from init(). cleanup()
// deletes it, and QTemporaryDir removes the folder and its contents then.
class TestReport : public QObject {
    Q_OBJECT
    QTemporaryDir* m_dir = nullptr;

  private slots:
    void initTestCase()
    {
        // Text, fonts and page facts are all read through these three poppler tools, so no test
        // can run without them.
        for (const char* t : {"pdftotext", "pdffonts", "pdfinfo"})
            QVERIFY2(!tool(t).isEmpty(),
                     qPrintable(
                         QStringLiteral("%1 is missing: tools/setup.sh installs poppler-utils").arg(QLatin1String(t))));
        // The expectations are built from the same text table the report uses. It must be filled
        // first, or Txt() would not give the words on the page.
        texts().Fill_Default_Texts();
    }
    void init() { m_dir = new QTemporaryDir; }
    void cleanup() { delete m_dir; }

    // Every value of the sections is on the page beside its label, as the windows word it;
    // keys masked unless asked for, and only those of the chosen activation method.
    void reportShowsEveryValue_data()
    {
        QTest::addColumn<bool>("otaa");
        QTest::addColumn<bool>("withKeys");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // U+2022, the bullet used as the mask dot.
        const QString masked = QString(24, QChar(0x2022));
        // Expected in all four rows, whatever the activation method or key setting.
        const QStringList common = {
            Txt(407) + QStringLiteral(" EU868"),
            Txt(409) + QStringLiteral(" Public"),
            Txt(483) + QLatin1Char(' ') + Txt(reporttext::Enabled),
            Txt(485) + QStringLiteral(" 5 - LoRa: SF7/125kHz 5470 [bit/s]"),
            Txt(487) + QStringLiteral(" Confirmed"),
            Txt(489) + QStringLiteral(" 222"),
            Txt(415) + QStringLiteral(" 70B3D57ED0000001"),
            Txt(825) + QStringLiteral(" 10.20.30.40"),
            Txt(830) + QStringLiteral(" 255.255.255.128"),
            Txt(843) + QStringLiteral(" 64"),
            Txt(845) + QStringLiteral(" 32"),
            // Rules: number, start byte, byte count, trigger marks, time and mnemonic.
            QStringLiteral("0 0 16 \u2713 \u2713 300 pump-status"),
            QStringLiteral("2 16 8 \u2713 60 flow-counters"),
            QStringLiteral("0 100 4 valve-setpoint"),
            QStringLiteral("2 104 2 pump-mode"),
            Txt(reporttext::DisabledRules).arg(1),
            // Airtime: the timed uplink's row and the verdicts.
            Txt(maptext::AirtimeTitle)
                .arg(QStringLiteral("EU868"), QStringLiteral("5 - LoRa: SF7/125kHz 5470 [bit/s]")),
            QStringLiteral("0 16 300 66.8 12.00 0.80"),
            Txt(maptext::Total).arg(QStringLiteral("0.80"), QStringLiteral("19.2")),
            Txt(maptext::NoOverlap),
            Txt(reporttext::ChecksPassed),
            Txt(reporttext::ParGenCheck) + QLatin1Char(' ') + Txt(reporttext::Passed),
            Txt(reporttext::RuleCheck) + QLatin1Char(' ') + Txt(reporttext::Passed),
            Txt(reporttext::PayloadCheck) + QLatin1Char(' ') + Txt(reporttext::Passed),
        };
        // Disabled rules are counted on the page, but their mnemonics never appear.
        const QStringList neverListed = {QStringLiteral("spare-uplink"), QStringLiteral("spare-downlink")};

        // Masked ABP: session keys show four digits, 24 dots and four digits. The application key
        // belongs to OTAA, so neither it, its first four digits, its label nor the DevEUI label
        // may appear.
        QTest::newRow("ABP, keys masked")
            << false << false
            << common + QStringList{Txt(411) + QStringLiteral(" Activation by Personalization [ABP]"),
                                    Txt(413) + QStringLiteral(" 26011BDA"),
                                    Txt(417) + QStringLiteral(" 0001") + masked + QStringLiteral("0E0F"),
                                    Txt(419) + QStringLiteral(" 1011") + masked + QStringLiteral("1E1F"),
                                    Txt(835) + QStringLiteral(" 192.168.0.254"),
                                    Txt(reporttext::KeysMasked)}
            << neverListed +
                   QStringList{NwkSKey, AppSKey, AppKey, QStringLiteral("2B7E"), Txt(421), Txt(reporttext::DevEui)};
        // With keys in full, the session keys appear whole and no mask dots remain. The OTAA
        // application key stays absent.
        QTest::newRow("ABP, keys in full")
            << false << true
            << common + QStringList{Txt(417) + QLatin1Char(' ') + NwkSKey, Txt(419) + QLatin1Char(' ') + AppSKey,
                                    Txt(reporttext::KeysInFull)}
            << neverListed + QStringList{AppKey, masked, Txt(reporttext::KeysMasked)};
        // OTAA hides every ABP-only field: device address, both session key labels and their
        // values. With the gateway off, the gateway row reads Disabled.
        QTest::newRow("OTAA, keys masked")
            << true << false
            << common + QStringList{Txt(411) + QStringLiteral(" Over-the-Air Activation [OTAA]"),
                                    Txt(reporttext::DevEui) + QStringLiteral(" 0004A30B001C0001"),
                                    Txt(421) + QStringLiteral(" 2B7E") + masked + QStringLiteral("4F3C"),
                                    Txt(835) + QLatin1Char(' ') + Txt(reporttext::Disabled)}
            << neverListed +
                   QStringList{AppKey, NwkSKey, AppSKey, Txt(417), Txt(419), Txt(413), QStringLiteral("26011BDA")};
        // The session keys are never shown under OTAA, in full or masked.
        QTest::newRow("OTAA, keys in full")
            << true << true << common + QStringList{Txt(421) + QLatin1Char(' ') + AppKey}
            << neverListed + QStringList{NwkSKey, AppSKey, masked};
    }

    // Each row builds its own project, renders it once and checks every present string and every
    // absent one.
    void reportShowsEveryValue()
    {
        QFETCH(bool, otaa);
        QFETCH(bool, withKeys);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QString project = makeProject(*m_dir, QStringLiteral("Plant 7"), otaa ? otaaValues() : abpValues());
        QVERIFY(!project.isEmpty());
        const QString pdf = writeTo(*m_dir, project, QStringLiteral("Plant 7"), withKeys);
        QVERIFY(!pdf.isEmpty());
        const QStringList lines = pdfLines(pdf);
        QVERIFY(!lines.isEmpty());
        // A missing string prints the whole page text, so the layout can be seen in the failure
        // message.
        for (const QString& p : present)
            QVERIFY2(hasLine(lines, p),
                     qPrintable(QStringLiteral("missing: %1\n%2").arg(p, lines.join(QLatin1Char('\n')))));
        for (const QString& a : absent)
            QVERIFY2(!hasLine(lines, a), qPrintable(QStringLiteral("shown, but must not be: %1").arg(a)));
    }

    // A mnemonic wider than its column is wrapped in it, never cut.
    void longMnemonicIsShownWhole()
    {
        // Wider than the mnemonic column, so it has to wrap.
        const QString mnemonic =
            QStringLiteral("pressure of the second pump stage, averaged over the last minute, in tenths of a bar, "
                           "as the PLC's data block 12 holds it");
        QByteArray rules = Rules;
        // Only the valve-setpoint row gets the long mnemonic; pump-mode stays as the next row.
        rules.replace("Mnemonic=\"valve-setpoint\"", "Mnemonic=\"" + mnemonic.toUtf8() + "\"");
        const QString project = makeProject(*m_dir, QStringLiteral("Site"), abpValues(), rules);
        const QString pdf = writeTo(*m_dir, project, QStringLiteral("Site"));
        QVERIFY(!pdf.isEmpty());
        // pdfText is used because the layout text would split the wrapped cell across lines. The
        // check that follows requires the whole mnemonic, uninterrupted, between its row's numbers
        // and the next row.
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("0 100 4 ") + mnemonic + QStringLiteral(" 2 104 2 pump-mode")),
                 qPrintable(text));
    }

    // Each page: the main window's title, the configuration, date and time, version, page N of M;
    // A4, two to four pages for an ordinary configuration, fonts embedded.
    void everyPageHasItsHeader()
    {
        const QString project = makeProject(*m_dir, QStringLiteral("Plant 7"), abpValues());
        const QString pdf = writeTo(*m_dir, project, QStringLiteral("Plant 7"));
        QVERIFY(!pdf.isEmpty());
        // pdfinfo prints "(A4)" on its page size line for A4 pages.
        const QString info = QString::fromUtf8(runTool("pdfinfo", {pdf}));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        // Takes the first word after "Pages:". If it cannot be parsed, toInt gives 0 and the range
        // check fails.
        const int pages =
            info.section(QStringLiteral("Pages:"), 1).simplified().section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(pages >= 2 && pages <= 4, qPrintable(info));
        for (int page = 1; page <= pages; ++page) {
            // Blank lines are dropped, so lines[0] and lines[1] are the page's first two lines of
            // text: title and page number, then configuration and creation stamp.
            const QStringList lines = pdfLines(pdf, page, page);
            QVERIFY(lines.size() > 3);
            // The model's title is trimmed because the page may not carry its padding.
            QVERIFY2(lines[0].startsWith(QString::fromLatin1(model::TitleText).trimmed()), qPrintable(lines[0]));
            QVERIFY2(lines[0].endsWith(Txt(reporttext::PageOf).arg(QString::number(page), QString::number(pages))),
                     qPrintable(lines[0]));
            QVERIFY2(lines[1].startsWith(Txt(reporttext::Configuration).arg(QStringLiteral("Plant 7"))),
                     qPrintable(lines[1]));
            // Compares against the fixed creation time from options() and the running package
            // version.
            QVERIFY2(
                lines[1].endsWith(Txt(reporttext::Created).arg(QStringLiteral("2031-05-17 09:41"), packageVersion())),
                qPrintable(lines[1]));
        }
        // Every font is embedded (the "emb" column of each font's row).
        const QStringList fonts =
            QString::fromUtf8(runTool("pdffonts", {pdf})).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& f : fonts) {
            // Counted from the end because font names and types can contain spaces. The object
            // number and generation are two tokens, so the columns from the end are gen, obj, uni,
            // sub, emb: emb is the fifth.
            const QStringList cols = f.simplified().split(QLatin1Char(' '));
            QVERIFY2(cols.size() >= 5 && cols[cols.size() - 5] == QLatin1String("yes"), qPrintable(f));
        }
    }

    // The SHA-256 and the checksum on the page are those of the images the compiler writes.
    void imagesAreThoseTheCompilerWrites()
    {
        const QString project = makeProject(*m_dir, QStringLiteral("Plant 7"), abpValues());
        // The compiler writes bin/bank1.bin and bin/bank2.bin into the project folder. Those files
        // are the reference here.
        QVERIFY(compileProject(project).ok);
        const QByteArray bank1 = readFile(QDir(project).filePath(QStringLiteral("bin/bank1.bin")));
        const QByteArray bank2 = readFile(QDir(project).filePath(QStringLiteral("bin/bank2.bin")));
        QCOMPARE(bank1.size(), 2048);
        QCOMPARE(bank2.size(), 8192);
        // Little-endian from bank1's last four bytes (0x7FC–0x7FF). The top byte is widened to
        // quint32 before the shift by 24, so a byte of 0x80 or more cannot land in an int's sign
        // bit.
        const quint32 checksum = quint8(bank1[0x7FC]) | quint8(bank1[0x7FD]) << 8 | quint8(bank1[0x7FE]) << 16 |
                                 quint32(quint8(bank1[0x7FF])) << 24;

        const QString pdf = writeTo(*m_dir, project, QStringLiteral("Plant 7"));
        const QStringList lines = pdfLines(pdf);
        QVERIFY(hasLine(lines, QStringLiteral("bank1.bin ") + hex(bank1)));
        QVERIFY(hasLine(lines, QStringLiteral("bank2.bin ") + hex(bank2)));
        // Decimal, then eight uppercase hex digits. For example, a checksum of 0x1A2B is expected
        // as "6699 (0x00001A2B)".
        QVERIFY2(hasLine(lines, QStringLiteral("bank1.bin 2048 %1 (0x%2) %3")
                                    .arg(QString::number(checksum),
                                         QString::number(checksum, 16).toUpper().rightJustified(8, QLatin1Char('0')),
                                         Txt(reporttext::Identical))),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(hasLine(lines, QStringLiteral("bank2.bin 8192")));
        // Compiled just before rendering, so the folder is expected to match the configuration.
        QVERIFY(hasLine(lines, Txt(reporttext::DiskMatches)));
    }

    // The images in the bin folder against those built now, whatever lies there.
    void imagesOnDiskCompared_data()
    {
        // Names which tampering to apply after compiling; imagesOnDiskCompared dispatches on these
        // strings.
        QTest::addColumn<QString>("bin"); // what the bin folder holds
        QTest::addColumn<int>("bank1");
        QTest::addColumn<int>("bank2");
        // The states are stored as int so the data columns need no registered enum type; they are
        // cast back for comparison.
        const int same = int(DiskState::Identical), other = int(DiskState::Different), none = int(DiskState::Missing),
                  unreadable = int(DiskState::Unreadable);
        QTest::newRow("never compiled") << "nothing" << none << none;
        QTest::newRow("compiled") << "compiled" << same << same;
        // The same size with different content must still be reported as different.
        QTest::newRow("one byte of bank2 changed") << "bank2 byte" << same << other;
        QTest::newRow("bank1 of another size") << "bank1 short" << other << same;
        // The configuration changes after compiling. This row expects only bank1 to differ from
        // the images built now.
        QTest::newRow("compiled before the last change") << "stale" << other << same;
        QTest::newRow("bank1 a named pipe") << "bank1 fifo" << unreadable << same;
        QTest::newRow("bank2 a dangling link") << "bank2 dangling" << same << unreadable;
    }

    void imagesOnDiskCompared()
    {
        QFETCH(QString, bin);
        QFETCH(int, bank1);
        QFETCH(int, bank2);
        ParGen v = abpValues();
        const QString project = makeProject(*m_dir, QStringLiteral("Site"), v);
        const QDir binDir(QDir(project).filePath(QStringLiteral("bin")));
        const QString path1 = binDir.filePath(QStringLiteral("bank1.bin"));
        const QString path2 = binDir.filePath(QStringLiteral("bank2.bin"));
        // "nothing" leaves the bin folder unwritten, so both images are missing.
        if (bin != QLatin1String("nothing"))
            QVERIFY(compileProject(project).ok);
        if (bin == QLatin1String("bank2 byte")) {
            QByteArray b = readFile(path2);
            // Flips the low bit of one byte: the length is unchanged and the content differs.
            b[0x40] = char(b[0x40] ^ 0x01);
            QVERIFY(writeFile(path2, b));
        } else if (bin == QLatin1String("bank1 short")) {
            // One byte short, so the size differs from the 2048 bytes built now.
            QVERIFY(writeFile(path1, readFile(path1).left(2047)));
        } else if (bin == QLatin1String("stale")) {
            v.EtherNetIP_IP4 = QStringLiteral("41");
            // Saved after compiling, so the images on disk were built from the previous address.
            QVERIFY(saveParGen(QDir(project).filePath(QStringLiteral("ParGen.xml")), v));
        } else if (bin == QLatin1String("bank1 fifo")) {
            QVERIFY(QFile::remove(path1));
            // A named pipe with no writer. A plain blocking open for reading would wait forever,
            // so this row only finishes if the file is judged unreadable without waiting on it.
            QCOMPARE(mkfifo(QFile::encodeName(path1).constData(), 0600), 0);
        } else if (bin == QLatin1String("bank2 dangling")) {
            QVERIFY(QFile::remove(path2));
            // The link points at gone.bin, which is never created, so opening bank2.bin fails.
            QVERIFY(QFile::link(binDir.filePath(QStringLiteral("gone.bin")), path2));
        }

        // collectReport gathers the report's data without writing a PDF, so the states can be
        // checked directly as well as on the page.
        const Collected c = collectReport(project, QStringLiteral("Site"));
        QVERIFY2(c.ok, qPrintable(c.error));
        QCOMPARE(int(c.data.bank1.disk), bank1);
        QCOMPARE(int(c.data.bank2.disk), bank2);
        // An unreadable file is named, with the reason.
        for (const ImageFacts* f : {&c.data.bank1, &c.data.bank2})
            QCOMPARE(f->diskMessage.contains(f->fileName), f->disk == DiskState::Unreadable);

        // The page says so, image by image, and whether the folder holds this configuration.
        const QString pdf = writeTo(*m_dir, project, QStringLiteral("Site"));
        QVERIFY(!pdf.isEmpty());
        const QStringList lines = pdfLines(pdf);
        // The words a reader finds on the page, state by state.
        const auto word = [](int state) {
            switch (DiskState(state)) {
            case DiskState::Identical:
                return QStringLiteral("identical");
            case DiskState::Different:
                return QStringLiteral("not identical");
            case DiskState::Missing:
                return QStringLiteral("missing");
            case DiskState::Unreadable:
                break;
            }
            return QStringLiteral("cannot be read");
        };
        // Each image must have a line that starts with its file name and ends with the word for
        // its expected state.
        for (const auto& [name, state] :
             {std::pair{QStringLiteral("bank1.bin"), bank1}, std::pair{QStringLiteral("bank2.bin"), bank2}}) {
            bool found = false;
            for (const QString& l : lines)
                found = found || (l.startsWith(name + QLatin1Char(' ')) && l.endsWith(QLatin1Char(' ') + word(state)));
            QVERIFY2(found,
                     qPrintable(QStringLiteral("%1 %2\n%3").arg(name, word(state), lines.join(QLatin1Char('\n')))));
        }
        // The folder matches only when both images are identical. Missing, different and
        // unreadable all count as a mismatch.
        const bool match = bank1 == int(DiskState::Identical) && bank2 == int(DiskState::Identical);
        QCOMPARE(hasLine(lines, Txt(reporttext::DiskMatches)), match);
        // Only the first 40 characters are searched. A longer message that wraps is still found on
        // its first line.
        QCOMPARE(hasLine(lines, Txt(reporttext::DiskDiffers).left(40)), !match);
    }

    // A configuration that fails a check is still reported: marked on its first page, each
    // failure's message under its check.
    void failingConfigurationSaysSo_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("group");       // the check that fails
        QTest::addColumn<QString>("message"); // a part of its message
        // An octet of 256 is out of range, so the parameter check fails.
        QTest::newRow("parameters") << "ip" << int(reporttext::ParGenCheck) << Txt(850);
        // A timer of 5 instead of 300 falls outside the uplink time range, so the rule check
        // fails.
        QTest::newRow("rules") << "time" << int(reporttext::RuleCheck) << Txt(ruletext::UplinkTimeRange);
        QTest::newRow("payload") << "payload" << int(reporttext::PayloadCheck) << Txt(30);
    }

    void failingConfigurationSaysSo()
    {
        QFETCH(QString, fault);
        QFETCH(int, group);
        QFETCH(QString, message);
        ParGen v = abpValues();
        QByteArray rules = Rules;
        // Each row breaks exactly one thing, so exactly one of the three checks should fail.
        if (fault == QLatin1String("ip"))
            v.EtherNetIP_IP1 = QStringLiteral("256");
        else if (fault == QLatin1String("time"))
            rules.replace("Time=\"300\"", "Time=\"5\"");
        else
            v.LoRa_Payload_Size = QStringLiteral("300"); // more than the image's one byte holds
        const QString project = makeProject(*m_dir, QStringLiteral("Faulty"), v, rules);
        // A failed check still writes the PDF; only the outcome differs, and writeTo returns the
        // path because CheckFailed is expected.
        const QString pdf = writeTo(*m_dir, project, QStringLiteral("Faulty"), false, WriteResult::CheckFailed);
        QVERIFY(!pdf.isEmpty());

        const QStringList first = pdfLines(pdf, 1, 1);
        // The verdict is on page 1, and only the failing one may appear there.
        QVERIFY2(hasLine(first, Txt(reporttext::ChecksFailed)), qPrintable(first.join(QLatin1Char('\n'))));
        QVERIFY(!hasLine(first, Txt(reporttext::ChecksPassed)));
        const QStringList lines = pdfLines(pdf);
        // The failing group is marked Failed and the other two Passed, which shows that a single
        // fault does not spill into the other checks.
        for (int g : {int(reporttext::ParGenCheck), int(reporttext::RuleCheck), int(reporttext::PayloadCheck)})
            QVERIFY(
                hasLine(lines, Txt(g) + QLatin1Char(' ') + Txt(g == group ? reporttext::Failed : reporttext::Passed)));
        // Simplified like the page lines, since a message with runs of blanks would otherwise
        // never match.
        QVERIFY2(hasLine(lines, message.simplified()), qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // Nothing to report, nothing written: the reason names the folder or the file.
    void unusableConfigurationWritesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("named");
        // The folder Gone is never created, so its name must appear in the error.
        QTest::newRow("no folder") << "no folder"
                                   << "Gone";
        // Each XML case is cut short, or lacks a table, so the reader cannot use it. The error has
        // to name the file, or the missing table, that stopped it.
        QTest::newRow("parameters not well-formed") << "pargen"
                                                    << "ParGen.xml";
        QTest::newRow("rule file not well-formed") << "rules"
                                                   << "LoRaWAN_SetAccess.xml";
        QTest::newRow("rule file a named pipe") << "fifo"
                                                << "LoRaWAN_SetAccess.xml";
        QTest::newRow("rule file without a downlink table") << "no table"
                                                            << "LoRaWAN_Downlink";
    }

    void unusableConfigurationWritesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, named);
        // The project is always built first, so the rules path exists even in the row that then
        // points at a folder that does not exist.
        QString project = makeProject(*m_dir, QStringLiteral("Site"), abpValues());
        const QString rules = QDir(project).filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        if (fault == QLatin1String("no folder"))
            project = m_dir->filePath(QStringLiteral("Gone"));
        else if (fault == QLatin1String("pargen"))
            QVERIFY(writeFile(QDir(project).filePath(QStringLiteral("ParGen.xml")), "<Par_Gen><LoRa_RF_Band>"));
        else if (fault == QLatin1String("rules"))
            QVERIFY(writeFile(rules, "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"));
        else if (fault == QLatin1String("fifo")) {
            QVERIFY(QFile::remove(rules));
            // The same pipe case as for the images. Here the rule file is required, so the whole
            // report is refused instead of one image being marked.
            QCOMPARE(mkfifo(QFile::encodeName(rules).constData(), 0600), 0);
        } else
            QVERIFY(writeFile(rules, "<LoRaWAN_Set_Access><LoRaWAN_Uplink/></LoRaWAN_Set_Access>"));

        const QString out = m_dir->filePath(QStringLiteral("out.pdf"));
        const WriteResult w = writeReport(project, QStringLiteral("Site"), out, options());
        QCOMPARE(w.outcome, WriteResult::NotWritten);
        QVERIFY2(w.error.contains(named), qPrintable(w.error));
        // No file may be left behind, not even an empty or partial one.
        QVERIFY(!QFileInfo::exists(out));
    }

    // A report that cannot be written where asked writes nothing, and a file that was there
    // stays as it was.
    void writeFailureWritesNothing_data()
    {
        // Each row chooses a target that cannot take the PDF.
        QTest::addColumn<QString>("place");
        QTest::newRow("folder does not exist") << "missing folder";
        QTest::newRow("link out of its folder") << "link out";
        QTest::newRow("a folder in the file's place") << "folder";
    }

    void writeFailureWritesNothing()
    {
        QFETCH(QString, place);
        const QString project = makeProject(*m_dir, QStringLiteral("Site"), abpValues());
        const QString reports = m_dir->filePath(QStringLiteral("reports"));
        const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere.pdf"));
        // A file outside the reports folder whose content must survive every row unchanged.
        QVERIFY(writeFile(elsewhere, "another file"));
        QString out = QDir(reports).filePath(QStringLiteral("Site_report.pdf"));
        if (place == QLatin1String("missing folder")) {
            // The parent folder is never created; the report is expected to fail rather than
            // create it.
            out = m_dir->filePath(QStringLiteral("no such folder/Site_report.pdf"));
        } else {
            QVERIFY(QDir().mkpath(reports));
            if (place == QLatin1String("link out"))
                QVERIFY(QFile::link(elsewhere, out));
            else
                QVERIFY(QDir().mkpath(out));
        }
        const WriteResult w = writeReport(project, QStringLiteral("Site"), out, options());
        QCOMPARE(w.outcome, WriteResult::NotWritten);
        QVERIFY2(w.error.contains(QStringLiteral("Site_report.pdf")), qPrintable(w.error));
        // Checked in all rows, and it matters most for the link, whose target is this file.
        QCOMPARE(readFile(elsewhere), QByteArray("another file"));
        if (place == QLatin1String("missing folder"))
            QVERIFY(!QFileInfo::exists(QFileInfo(out).path()));
        if (place == QLatin1String("folder"))
            QVERIFY(QFileInfo(out).isDir());
    }

    // Downlink rules that write the same bytes: listed on the page, their bars drawn in the
    // warning colour, the others in their kind's colour.
    void mapShowsOverlaps()
    {
        QByteArray rules = Rules;
        // pump-mode now covers bytes 102–201 and valve-setpoint covers 100–103, so they share
        // 102–103. The disabled spare-downlink at 200–203 must not count as a third rule.
        rules.replace("StartByte=\"104\" NumByte=\"2\"", "StartByte=\"102\" NumByte=\"100\"");
        const QString project = makeProject(*m_dir, QStringLiteral("Site"), abpValues(), rules);
        const QString pdf = writeTo(*m_dir, project, QStringLiteral("Site"));
        const QStringList lines = pdfLines(pdf);
        // Rules 0 and 2 overlap on bytes 102 to 103, with both ends inclusive.
        QVERIFY(hasLine(
            lines, Txt(maptext::OverlapLine)
                       .arg(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("102"), QStringLiteral("103"))));
        QVERIFY(!hasLine(lines, Txt(maptext::NoOverlap)));

        // The picture itself, painted as the page paints it.
        const Collected c = collectReport(project, QStringLiteral("Site"));
        QVERIFY(c.ok);
        ExchangeMapPicture picture;
        picture.setSpans(c.data.uplinkSpans, c.data.downlinkSpans, {1, 3});
        // The picture is painted onto an image, the way the page paints it, so pixel colours can
        // be checked.
        QImage image(700, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        const QFontMetrics fm(p.font());
        // layout() runs before paint(), because paint() draws into the bar rectangles that layout
        // sets from the width and font metrics.
        picture.layout(image.width(), fm);
        picture.paint(p, fm, Qt::black);
        p.end();
        // Four bars for the four enabled rules; the two disabled rules get none.
        QCOMPARE(picture.bars().size(), 4);
        for (const ExchangeMapPicture::Bar& b : picture.bars()) {
            const QColor want =
                b.warn ? ExchangeMapPicture::warningColour() : ExchangeMapPicture::barColour(b.span.kind);
            // Both downlinks take part in the overlap, so both warn. Neither uplink overlaps
            // anything (0–15 and 16–23).
            QCOMPARE(b.warn, b.span.kind == RuleKind::Downlink);
            // The centre pixel is sampled so that edges and borders cannot affect the colour
            // compared.
            QCOMPARE(image.pixelColor(b.rect.center()), want);
        }
    }

    void maskKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        const QChar d(0x2022);
        // Eight characters or fewer are dotted out completely. Longer keys keep four at each end
        // and turn the rest into dots, one dot per character, digit or not.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("four digits: all dots") << "ABCD" << QString(4, d);
        QTest::newRow("eight digits: all dots") << "0123ABCD" << QString(8, d);
        // Nine characters leave exactly one in the middle, here the X, which becomes one dot.
        QTest::newRow("nine digits") << "0123X4567" << QStringLiteral("0123") + d + QStringLiteral("4567");
        // 32 characters: 4 shown, 24 dots, 4 shown.
        QTest::newRow("a key") << AppKey << QStringLiteral("2B7E") + QString(24, d) + QStringLiteral("4F3C");
    }

    void maskKey()
    {
        QFETCH(QString, key);
        // Compares the masked key with the row's "shown" column.
        QTEST(report::maskKey(key), "shown");
    }
};

// The moc output is included because the Q_OBJECT class is declared in this .cpp file rather than
// in a header.
QTEST_MAIN(TestReport)
#include "test_report.moc"
