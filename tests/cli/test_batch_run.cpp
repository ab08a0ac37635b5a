// Whole batch runs called in this process: network-server.csv lists every unit folder in
// OUT_DIR after each unit (seen from the run's own hook), a list or a move that fails leaves
// both as they belong together, and what an interrupted run left behind is cleared by the
// next one.
#include "cli/Batch.h"
#include "cli/NetworkServerList.h"
#include "params/ParGenFile.h"
#include "tests/common/TestFiles.h"
#include "text/TextTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace cfr;
using namespace cfr::cli;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

const QString Template = QStringLiteral(CFR_TEST_DATA "/fixtures/batch/template");

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome run(const QString& units, const QString& outDir, bool force, std::function<void(const QString&)> placed = {},
            const QString& templateDir = Template)
{
    BatchOptions o;
    o.templateDir = templateDir;
    o.unitsCsv = units;
    o.outDir = outDir;
    o.force = force;
    o.unitPlaced = std::move(placed);
    Outcome r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = batch(o, out, err);
    out.flush();
    err.flush();
    return r;
}

// The unit folders in dir (hidden working folders left out).
QSet<QString> unitFolders(const QString& dir)
{
    const QStringList names = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}

// The names network-server.csv in dir lists; each record's network session key by name in *keys.
QSet<QString> listedNames(const QString& dir, QHash<QString, QString>* keys = nullptr)
{
    const std::optional<QList<QStringList>> records = readNetworkServerList(readFile(QDir(dir).filePath(networkServerFileName())));
    QSet<QString> names;
    for (const QStringList& r : records.value_or(QList<QStringList>{})) {
        names.insert(r.value(2));
        if (keys)
            keys->insert(r.value(2), r.value(6));
    }
    return names;
}

// The working folders in dir (a link named like one is not one).
QStringList workingFolders(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral(".cfr4810-batch-*")}, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoSymLinks);
}

QString unitsCsv(const QString& dir, int count, const QString& prefix = QStringLiteral("unit-"))
{
    QByteArray csv = "name,generate\n";
    for (int i = 1; i <= count; ++i)
        csv += prefix.toUtf8() + QByteArray::number(i) + ",nwkskey appskey\n";
    const QString path = QDir(dir).filePath(prefix + QStringLiteral("units.csv"));
    writeFile(path, csv);
    return path;
}

// A lock file as a process of this program that has ended leaves it: one that this process
// writes, with the id of a child process that has been waited for.
QByteArray deadOwnersLock()
{
    QTemporaryDir dir;
    QLockFile lock(dir.filePath(QStringLiteral("owner.lock")));
    if (!lock.tryLock(0))
        return QByteArray();
    const QByteArray mine = readFile(dir.filePath(QStringLiteral("owner.lock")));
    lock.unlock();
    QProcess child;
    child.start(QStringLiteral("true"), QStringList());
    const qint64 pid = child.processId();
    if (!child.waitForFinished() || pid <= 0)
        return QByteArray();
    const qsizetype eol = mine.indexOf('\n');
    return QByteArray::number(pid) + mine.mid(eol);
}

// The network session key that a unit folder's bank2.bin holds, in upper-case hex.
QString imageKey(const QString& unitDir)
{
    return QString::fromLatin1(readFile(unitDir + QStringLiteral("/bin/bank2.bin")).mid(0x10, 16).toHex().toUpper());
}

} // namespace

class TestBatchRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts().Fill_Default_Texts(); }

    // After each unit the folders in OUT_DIR and the names listed are the same, for new units
    // and for units that --force replaces; the listed keys are those the images hold.
    void everyUnitFolderIsListedAfterEachUnit_data()
    {
        QTest::addColumn<bool>("again"); // a second run with --force over the first
        QTest::newRow("new units") << false;
        QTest::newRow("replaced units") << true;
    }
    void everyUnitFolderIsListedAfterEachUnit()
    {
        QFETCH(bool, again);
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const QString units = unitsCsv(tmp.path(), 6);
        if (again)
            QCOMPARE(run(units, out, false).status, 0);
        QStringList seen;
        const Outcome r = run(units, out, again, [&](const QString& name) {
            seen << name;
            QHash<QString, QString> keys;
            QCOMPARE(listedNames(out, &keys), unitFolders(out));
            QCOMPARE(keys.value(name), imageKey(QDir(out).filePath(name)));
            QCOMPARE(workingFolders(out).size(), 1); // the run's own
        });
        QCOMPARE(r.status, 0);
        QCOMPARE(seen.size(), 6);
        QCOMPARE(unitFolders(out).size(), 6);
        QVERIFY(workingFolders(out).isEmpty());
        QVERIFY2(r.out.contains(QStringLiteral("(6 units)")), qPrintable(r.out));
    }

    // Each unit's ParGen.xml records the DevEUI its row gives, and network-server.csv lists that
    // one; the template's DevEUI, which names the template's own converter, goes to no unit.
    void unitsRecordTheirOwnDevEui()
    {
        QTemporaryDir tmp;
        const QString templateDir = tmp.filePath(QStringLiteral("template"));
        QVERIFY(QDir().mkpath(templateDir));
        ParGen t = loadParGen(Template + QStringLiteral("/ParGen.xml")).values;
        t.LoRa_DevEUI = QStringLiteral("0004A30B00000099");
        QVERIFY(saveParGen(templateDir + QStringLiteral("/ParGen.xml"), t));
        const QString units = tmp.filePath(QStringLiteral("units.csv"));
        QVERIFY(writeFile(units, "name,deveui\nunit-1,0004a30b001c0001\nunit-2,\n"));
        const QString out = tmp.filePath(QStringLiteral("out"));
        const Outcome r = run(units, out, false, {}, templateDir);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.contains(QStringLiteral("the template's DevEUI 0004A30B00000099")), qPrintable(r.err));
        QCOMPARE(loadParGen(out + QStringLiteral("/unit-1/ParGen.xml")).values.LoRa_DevEUI, QStringLiteral("0004A30B001C0001"));
        QVERIFY(!readFile(out + QStringLiteral("/unit-2/ParGen.xml")).contains("LoRa_DevEUI"));
        const std::optional<QList<QStringList>> records = readNetworkServerList(readFile(QDir(out).filePath(networkServerFileName())));
        QVERIFY(records);
        QCOMPARE(records->size(), 2);
        QCOMPARE(records->value(0).value(0), QStringLiteral("0004A30B001C0001"));
        QCOMPARE(records->value(1).value(0), QString());
        QVERIFY2(r.err.contains(QStringLiteral("1 of the units written have no deveui")), qPrintable(r.err));
    }

    // A list that cannot be written refuses the unit before its folder moves: nothing unlisted.
    void listThatCannotBeWrittenKeepsTheUnitOut()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const QString list = QDir(out).filePath(networkServerFileName());
        const Outcome r = run(unitsCsv(tmp.path(), 3), out, false, [&](const QString& name) {
            if (name == QLatin1String("unit-1")) { // a folder where the list goes: no write can replace it
                QVERIFY(QFile::remove(list));
                QVERIFY(QDir().mkdir(list));
            }
        });
        QCOMPARE(r.status, 1);
        QCOMPARE(unitFolders(out), (QSet<QString>{QStringLiteral("unit-1"), networkServerFileName()}));
        for (const char* name : {"unit-2", "unit-3"}) {
            const QString line = r.err.section(QLatin1Char('\n'), name[5] - '2', name[5] - '2');
            QVERIFY2(line.contains(QLatin1String(name)) && line.contains(networkServerFileName()), qPrintable(r.err));
        }
        QVERIFY(workingFolders(out).isEmpty());
    }

    // A folder that cannot move into place is taken off the list again; an earlier run's record
    // of that name comes back. The obstacle appears after the list was read: a file in the way
    // of unit-2, made when unit-1 is placed.
    void unitThatCannotMoveIsUnlistedAgain_data()
    {
        QTest::addColumn<bool>("earlierRun"); // unit-2 and old-1 written before, then replaced with --force
        QTest::newRow("a new unit") << false;
        QTest::newRow("a unit of an earlier run") << true;
    }
    void unitThatCannotMoveIsUnlistedAgain()
    {
        QFETCH(bool, earlierRun);
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const QString unit2 = QDir(out).filePath(QStringLiteral("unit-2"));
        QSet<QString> expected{QStringLiteral("unit-1")};
        QHash<QString, QString> before;
        if (earlierRun) {
            const QString first = tmp.filePath(QStringLiteral("first.csv"));
            QVERIFY(writeFile(first, "name,generate\nold-1,nwkskey appskey\nunit-2,nwkskey appskey\n"));
            QCOMPARE(run(first, out, false).status, 0);
            expected += listedNames(out, &before);
        }
        const QString csv = tmp.filePath(QStringLiteral("units.csv"));
        QVERIFY(writeFile(csv, "name,generate\nunit-1,nwkskey appskey\nunit-2,nwkskey appskey\n"));
        const Outcome r = run(csv, out, earlierRun, [&](const QString& name) {
            if (name == QLatin1String("unit-1")) {
                QVERIFY(QDir(unit2).removeRecursively());
                QVERIFY(writeFile(unit2, "in the way"));
            }
        });
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral(":3: unit-2: ") + Txt(106)), qPrintable(r.err));
        QHash<QString, QString> keys;
        QCOMPARE(listedNames(out, &keys), expected);
        if (earlierRun) // the record of the folder that was there, not of the one that was not moved
            QCOMPARE(keys.value(QStringLiteral("unit-2")), before.value(QStringLiteral("unit-2")));
        QCOMPARE(readFile(unit2), QByteArray("in the way"));
        QVERIFY(workingFolders(out).isEmpty());
    }

    // What an interrupted run left behind: its working folder goes, named in the output; a unit
    // folder it had set aside for a replacement is put in place again first.
    void leftoversOfAnInterruptedRun_data()
    {
        QTest::addColumn<QStringList>("leftover"); // files under the working folder, "path=content"
        QTest::addColumn<QStringList>("existing"); // unit folders in OUT_DIR, "name=content of notes.txt"
        QTest::addColumn<QString>("report");       // a part of the output
        QTest::addColumn<QStringList>("after");    // unit folders then, "name=content of notes.txt"
        QTest::newRow("half a unit") << QStringList{"units/unit-9/ParGen.xml=<Par_Gen>"} << QStringList{}
                                     << "Removed the working folder %1 left by an interrupted run" << QStringList{};
        QTest::newRow("the lock of a process that is gone")
            << QStringList{"owner.lock=@dead@"} << QStringList{}
            << "Removed the working folder %1 left by an interrupted run" << QStringList{};
        QTest::newRow("an old lock that names no process") << QStringList{"owner.lock=@old@"} << QStringList{}
                                                           << "Removed the working folder %1 left by an interrupted run" << QStringList{};
        // Stopped between moving unit-9 aside and moving its new folder in.
        QTest::newRow("set aside, new one complete")
            << QStringList{"replaced/unit-9/notes.txt=old", "units/unit-9/notes.txt=new"} << QStringList{}
            << "Put the new unit folder %2 in place, as an interrupted run had listed it" << QStringList{"unit-9=new"};
        QTest::newRow("set aside, no new one") << QStringList{"replaced/unit-9/notes.txt=old"} << QStringList{}
                                               << "Put the unit folder %2 back, which an interrupted run had set aside"
                                               << QStringList{"unit-9=old"};
        // Stopped after the new folder was in place: the old one is dropped.
        QTest::newRow("set aside, replaced") << QStringList{"replaced/unit-9/notes.txt=old"} << QStringList{"unit-9=new"}
                                             << "Removed the working folder %1 left by an interrupted run" << QStringList{"unit-9=new"};
    }
    void leftoversOfAnInterruptedRun()
    {
        QFETCH(QStringList, leftover);
        QFETCH(QStringList, existing);
        QFETCH(QString, report);
        QFETCH(QStringList, after);
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const QString working = QDir(out).filePath(QStringLiteral(".cfr4810-batch-AbC123"));
        const auto put = [](const QString& dir, const QString& nameAndText) {
            const QString path = QDir(dir).filePath(nameAndText.section(QLatin1Char('='), 0, 0));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(writeFile(path, nameAndText.section(QLatin1Char('='), 1).toUtf8()));
        };
        QVERIFY(QDir().mkpath(working));
        const QByteArray dead = deadOwnersLock();
        QVERIFY(!dead.isEmpty());
        for (QString f : leftover)
            put(working, f.replace(QStringLiteral("@dead@"), QString::fromUtf8(dead)).replace(QStringLiteral("@old@"), QString()));
        if (leftover.contains(QStringLiteral("owner.lock=@old@"))) { // empty, and two minutes old
            QFile lock(QDir(working).filePath(QStringLiteral("owner.lock")));
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        }
        for (const QString& u : existing)
            put(out, u.section(QLatin1Char('='), 0, 0) + QStringLiteral("/notes.txt=") + u.section(QLatin1Char('='), 1));
        const QString csv = tmp.filePath(QStringLiteral("one.csv"));
        QVERIFY(writeFile(csv, "name\nunit-1\n"));

        const Outcome r = run(csv, out, false);
        QCOMPARE(r.status, 0);
        const QString line = QString(report)
                                 .replace(QStringLiteral("%1"), QDir::toNativeSeparators(working))
                                 .replace(QStringLiteral("%2"), QDir::toNativeSeparators(QDir(out).filePath(QStringLiteral("unit-9"))));
        QVERIFY2(r.out.contains(line), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("Removed the working folder %1").arg(QDir::toNativeSeparators(working))), qPrintable(r.out));
        QVERIFY(!QFileInfo::exists(working));
        QVERIFY(workingFolders(out).isEmpty());
        QStringList got;
        for (const QString& name : QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (name != QLatin1String("unit-1"))
                got << name + QLatin1Char('=') + QString::fromUtf8(readFile(QDir(out).filePath(name + QStringLiteral("/notes.txt"))));
        }
        QCOMPARE(got, after);
    }

    // A working folder whose run still goes (its lock held by a live process, here this one)
    // means another run writes into OUT_DIR: the run stops before writing anything, naming it.
    void anotherRunStillGoing()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        const QString busy = QDir(out).filePath(QStringLiteral(".cfr4810-batch-busy01"));
        QVERIFY(QDir().mkpath(busy + QStringLiteral("/units/unit-7")));
        QLockFile lock(busy + QStringLiteral("/owner.lock"));
        QVERIFY(lock.tryLock(0));
        const QString csv = tmp.filePath(QStringLiteral("one.csv"));
        QVERIFY(writeFile(csv, "name\nunit-1\n"));

        const Outcome r = run(csv, out, false);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(QStringLiteral("another batch run is writing into %1: process %2 (working folder %3)")
                                    .arg(QDir::toNativeSeparators(out), QString::number(QCoreApplication::applicationPid()),
                                         QDir::toNativeSeparators(busy))),
                 qPrintable(r.err));
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral(".cfr4810-batch-busy01")});
        QVERIFY(QFileInfo::exists(busy + QStringLiteral("/units/unit-7")));

        lock.unlock(); // the other run has ended: its folder is cleared like any left behind
        const Outcome again = run(csv, out, false);
        QCOMPARE(again.status, 0);
        QVERIFY(!QFileInfo::exists(busy));
    }

    // A link named like a working folder is not one: never followed, never removed.
    void linkedWorkingFolderIsNeverFollowed()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        const QString elsewhere = tmp.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/replaced/unit-8")));
        QVERIFY(writeFile(elsewhere + QStringLiteral("/keep.txt"), "kept"));
        const QString link = QDir(out).filePath(QStringLiteral(".cfr4810-batch-link01"));
        QVERIFY(QFile::link(elsewhere, link));
        const QString csv = tmp.filePath(QStringLiteral("one.csv"));
        QVERIFY(writeFile(csv, "name\nunit-1\n"));

        const Outcome r = run(csv, out, false);
        QCOMPARE(r.status, 0);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(elsewhere + QStringLiteral("/keep.txt")), QByteArray("kept"));
        QVERIFY(QFileInfo::exists(elsewhere + QStringLiteral("/replaced/unit-8")));
        QVERIFY(!QFileInfo::exists(QDir(out).filePath(QStringLiteral("unit-8"))));
        QVERIFY(!QFileInfo::exists(elsewhere + QStringLiteral("/owner.lock")));
    }
};

QTEST_MAIN(TestBatchRun)
#include "test_batch_run.moc"
