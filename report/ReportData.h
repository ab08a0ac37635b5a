#pragma once
// What the commissioning report documents, gathered from a configuration folder by the same code
// the windows, the checks and the image compiler use: the parameters as the parameter window
// loads them, the rule tables as the rule editor loads them, the exchange map and the airtime
// estimate, the two images built now in memory (with their checksum and SHA-256, compared with
// the images in the folder's bin folder) and the outcome of every data check.
#include "params/ParGenFile.h"
#include "rules/ExchangeMap.h"
#include "rules/RuleTables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cfr::report {

// How an image in the bin folder compares with the one built now.
enum class DiskState { Identical, Different, Missing, Unreadable };

struct ImageFacts {
    QString fileName;                // bank1.bin or bank2.bin
    qint64 size = 0;                 // bytes of the image built now
    std::optional<quint32> checksum; // the parameter block's checksum (bank1 only)
    QByteArray sha256;               // of the image built now, 32 bytes
    DiskState disk = DiskState::Missing;
    QString diskMessage; // Unreadable: the file and the reason
};

// The enabled rules of a table to list (table rows), and the rules left out because they are
// disabled; both among the rules up to the first blank Start Byte.
struct RuleListing {
    QList<int> enabledRows;
    int disabled = 0;
};
RuleListing listRules(const TextGrid& table);

struct ReportData {
    QString configurationName;
    QString projectDir;
    ParGen values; // as the parameter window shows them (defaults when there is no ParGen.xml)
    TextGrid uplink;
    TextGrid downlink;
    RuleListing uplinkRules;
    RuleListing downlinkRules;
    QList<RuleSpan> uplinkSpans;
    QList<RuleSpan> downlinkSpans;
    QList<SpanOverlap> overlaps; // downlink rules that write the same bytes
    AirtimeEstimate airtime;
    ImageFacts bank1;
    ImageFacts bank2;
    QStringList parGenFailures; // every failure's message; empty: passed
    QStringList ruleFailures;
    QString payloadFailure; // the payload check's message; empty: passed

    bool checksFailed() const
    {
        return !parGenFailures.isEmpty() || !ruleFailures.isEmpty() || !payloadFailure.isEmpty();
    }
    bool imagesOnDiskMatch() const { return bank1.disk == DiskState::Identical && bank2.disk == DiskState::Identical; }
    bool isOtaa() const;
};

struct Collected {
    bool ok = false;
    QString error; // when not ok: names the folder or file and the reason
    ReportData data;
};

// Gathers the report of the configuration in projectDir, called name. Not ok (nothing to report)
// when the folder does not exist, a project file that exists cannot be read or is not well-formed,
// or the images cannot be built. A configuration that fails a check is still reported.
Collected collectReport(const QString& projectDir, const QString& name);

// A key as the report shows it unless asked for in full: the first and the last four hex digits,
// a dot for every digit between; a key of eight digits or fewer is all dots.
QString maskKey(const QString& hex);

} // namespace cfr::report
