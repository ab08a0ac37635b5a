/*
 * Checks an update job the way the updater would use it and reports what would be written.
 * checkJob reads and parses the file and stops with status 2 at the first fatal problem: an
 * unreadable file, the wrong root, a bad address, or no operations. Otherwise each Operation is
 * matched against Targets by start address and bank type, and its file is checked for presence and
 * size. A bad operation sets status 1, adds an error, and the loop continues, so every problem
 * gets listed. Each good operation adds one progress line.
 */
#include "updater/UpdateJobCheck.h"

#include "base/ReadFile.h"
#include "text/Messages.h"

#include <QFileInfo>

#include <pugixml.hpp>

namespace updater {

namespace {

QString text(pugi::xml_node parent, const char* name)
{
    // A missing child gives an empty string, and trimming lets indented values match the table's
    // texts.
    return QString::fromUtf8(parent.child(name).text().get()).trimmed();
}

// What the converter's boot loader takes at each start address, by bank type.
struct Target {
    const char* startAddress;
    const char* bankType;
    const char* what;
    qint64 size; // exact size in bytes; 0 for the firmware (any non-empty file)
};
// Matched as text, so "0x07000" and "0x7000" differ; the job writer uses exactly these spellings.
constexpr Target Targets[] = {
    {"0x8000", "1", "firmware", 0},
    {"0x07000", "2", "configuration bank 1", 2048},
    {"0x80000", "2", "configuration bank 2", 8192},
};

bool isIpv4(const QString& s)
{
    const QStringList parts = s.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok, 10);
        if (!ok || v < 0 || v > 255)
            return false;
    }
    return true;
}

} // namespace

JobReport checkJob(const QString& jobPath)
{
    JobReport r;
    const cfr::FileRead file = cfr::readFile(jobPath);
    if (!file.ok()) {
        // Status 2: nothing in the job is usable. A missing file gets its own message naming the
        // path; any other read failure gets the shared file error text.
        r.status = 2;
        r.errors << (file.status == cfr::ReadStatus::Missing ? QStringLiteral("%1: cannot read the job (no such file)").arg(jobPath)
                                                             : cfr::fileErrorText(file.error));
        return r;
    }
    pugi::xml_document doc;
    // Parsed from the bytes already read, so the file is opened only once.
    const pugi::xml_parse_result parsed = doc.load_buffer(file.bytes.constData(), size_t(file.bytes.size()));
    if (!parsed) {
        r.status = 2;
        r.errors
            << QStringLiteral("%1: cannot read the job (%2)").arg(jobPath, QString::fromUtf8(parsed.description()));
        return r;
    }
    const pugi::xml_node root = doc.first_child();
    if (QLatin1String(root.name()) != QLatin1String("Ethernet_Update")) {
        r.status = 2;
        r.errors << QStringLiteral("%1: the root element is not Ethernet_Update").arg(jobPath);
        return r;
    }
    const QString ip = text(root, "IP_Address_Dev");
    if (!isIpv4(ip)) {
        r.status = 2;
        r.errors << QStringLiteral("%1: IP_Address_Dev \"%2\" is not an IPv4 address").arg(jobPath, ip);
        return r;
    }
    const pugi::xml_node operations = root.child("Operations");
    // At least one Operation is needed; a job whose option writes nothing has an empty Operations
    // element.
    if (!operations.child("Operation")) {
        r.status = 2;
        r.errors << QStringLiteral("%1: no Operation to perform").arg(jobPath);
        return r;
    }
    r.lines << QStringLiteral("Converter %1, boot port %2").arg(ip, text(root, "Boot_Port"));

    // Counted first so each progress line can show n of total.
    int total = 0;
    for (pugi::xml_node op = operations.child("Operation"); op; op = op.next_sibling("Operation"))
        ++total;
    int n = 0;
    for (pugi::xml_node op = operations.child("Operation"); op; op = op.next_sibling("Operation")) {
        ++n;
        const QString file = text(op, "Ope_FileName");
        const QString start = text(op, "Ope_Start_Address");
        const QString bank = text(op, "Ope_Bank_Type");
        const Target* target = nullptr;
        // Each table entry has a distinct address and bank pair, so at most one matches.
        for (const Target& t : Targets)
            if (start == QLatin1String(t.startAddress) && bank == QLatin1String(t.bankType))
                target = &t;
        if (!target) {
            r.status = 1;
            r.errors << QStringLiteral("Operation %1: no memory at start address %2 with bank type %3")
                            .arg(QString::number(n), start, bank);
            continue;
        }
        const QFileInfo info(file);
        // isFile is false for a folder or a dangling link, and both are reported as missing.
        if (file.isEmpty() || !info.isFile()) {
            r.status = 1;
            r.errors << QStringLiteral("Operation %1: %2 file %3 is missing")
                            .arg(QString::number(n), QLatin1String(target->what), file);
            continue;
        }
        // Firmware may have any size above 0; a bank must have exactly its size, so a 2047-byte
        // bank 1 reports "2047 bytes, expected 2048".
        if ((target->size == 0 && info.size() == 0) || (target->size != 0 && info.size() != target->size)) {
            r.status = 1;
            r.errors << QStringLiteral("Operation %1: %2 is %3 bytes, expected %4")
                            .arg(QString::number(n), file, QString::number(info.size()),
                                 target->size ? QString::number(target->size) : QStringLiteral("more than 0"));
            continue;
        }
        // Read back and go-to-application are echoed as the job states them and are not checked.
        r.lines << QStringLiteral("[%1/%2] would write %3 (%4, %5 bytes) at %6, bank type %7, read back %8, "
                                  "go to application after %9")
                       .arg(QString::number(n), QString::number(total), QLatin1String(target->what), file,
                            QString::number(info.size()), start, bank, text(op, "Ope_Read_Back"),
                            text(op, "Ope_GoToApp_After"));
    }
    return r;
}

} // namespace updater
