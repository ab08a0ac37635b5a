#pragma once
// ParGen.xml, the project's parameter file: its values, reader, writer and data check.
//
// The file's first node is the root element Par_Gen (no XML declaration); a comment
// "SW_VERSION = 1.000" follows the root at document level. The root holds one element per
// parameter, text only, in the order of ParGen::fields().
#include "base/Check.h"
#include "base/Xml.h"

#include <QList>
#include <QString>

#include <optional>

namespace cfr {

// Every parameter as the text the parameter window shows and ParGen.xml stores. List values
// are the list texts ("" when nothing is selected); check boxes are "1" or "0".
struct ParGen {
    QString LoRa_RF_Band;
    QString LoRa_Network_Type;
    QString LoRa_Adaptive_DataRate;
    QString LoRa_DataRate;
    QString LoRa_Transmission_Type;
    QString LoRa_Payload_Size;
    QString LoRa_Activation_Method;
    QString LoRa_Device_Address;
    QString LoRa_JoinEUI;
    QString LoRa_Network_Session_Key;
    QString LoRa_Application_Session_Key;
    QString LoRa_Application_Key;
    QString EtherNetIP_IP1;
    QString EtherNetIP_IP2;
    QString EtherNetIP_IP3;
    QString EtherNetIP_IP4;
    QString EtherNetIP_SM1;
    QString EtherNetIP_SM2;
    QString EtherNetIP_SM3;
    QString EtherNetIP_SM4;
    QString EtherNetIP_GAT1;
    QString EtherNetIP_GAT2;
    QString EtherNetIP_GAT3;
    QString EtherNetIP_GAT4;
    QString EtherNetIP_EN_GAT;
    QString EtherNetIP_NB_Input;
    QString EtherNetIP_NB_Output;
    // The converter's DevEUI, kept for the records only (the images hold none): 16 hex digits,
    // or empty. Stored as the element LoRa_DevEUI after the 27 elements, and only when set, so
    // a file without one reads and writes exactly as before.
    QString LoRa_DevEUI;

    struct Field {
        const char* element;         // element name in ParGen.xml
        QString ParGen::*member;
    };
    // The 27 elements in file order.
    static const QList<Field>& fields();

    bool operator==(const ParGen&) const = default;
};

inline constexpr const char* ParGenRoot = "Par_Gen";
inline constexpr const char* ParGenDevEuiElement = "LoRa_DevEUI";
inline constexpr int ParGenMaxBytes = 496; // largest number of input or output bytes

// The values of a project without ParGen.xml: AS923, data rate entry 6, payload 230, ABP,
// 192.168.0.5 / 255.255.255.0, gateway 192.168.0.1 not enabled, 496 bytes each way.
ParGen parGenDefaults();

// Reads the values from a parsed document, element by element. A missing element takes its
// own default; list values are matched ignoring letter case (no match: empty); the data rate
// is matched in the loaded band's list (no match: entry 0); check boxes are ticked exactly for
// "1"; edits are taken unchanged. The payload size is recomputed from band and data rate.
ParGen parGenFromDocument(const pugi::xml_document& doc);

struct ParGenLoad {
    xml::LoadResult result; // Ok, or Missing (values are the defaults), Unreadable, Malformed
    ParGen values;
    // True when values can be shown: the file was read, or there is none.
    bool usable() const { return result.ok() || result.status == xml::LoadStatus::Missing; }
};
// Loads ParGen.xml as the parameter window does.
ParGenLoad loadParGen(const QString& path);

// Re-derives what the window derives while loading and after every band or data-rate choice:
// the payload size from band and data rate.
void recomputePayload(ParGen& v);

// The whole document as written on OK: root, comment after it, the 27 elements in order, then
// LoRa_DevEUI when it is set.
void buildParGenDocument(const ParGen& v, pugi::xml_document& doc);
// Writes the file whole or not at all, never out of the configuration folder it lies in (see
// saveFileAtomically); on failure *error names the file and the reason.
bool saveParGen(const QString& path, const ParGen& v, QString* error = nullptr);

// Text entries of the parameter window's additions: the DevEUI row and its check, the questions
// before edits are discarded and before rules stop fitting (entries 990 to 999).
namespace pargentext {
enum : int {
    DevEuiLabel = 990,
    DevEuiHint = 991,
    DevEuiLength = 992,     // a DevEUI that is given but is not 16 hex digits
    DiscardQuestion = 994,  // Escape or the close box with unsaved edits
    // The warning when saved uplink rules no longer fit: 995 (%1 payload size, %2 bytes that
    // fit), a line 996 per rule (%1 its number as column N shows it, %2 its Num. Byte), 998 for
    // the rules not listed (%1 how many), then the question 999.
    RulesNoLongerFit = 995,
    RuleNeedsBytes = 996,
    MoreRules = 998,
    SaveAnyway = 999,
};
}

inline constexpr int ParGenDevEuiDigits = 16;

// ABP (the first activation method) or, for any other choice, OTAA.
bool isAbp(const ParGen& v);

// A hex value the data check holds to its length: where it is, how many digits it must have and
// the entry that says so.
struct HexRule {
    QString ParGen::*member;
    int digits;
    int entry;
};
// The keys and addresses the chosen activation method uses, top to bottom: ABP the device
// address (500), network and application session keys (502, 503); OTAA the JoinEUI (501) and
// the application key (504).
QList<HexRule> activationHexRules(const ParGen& v);
// Exactly digits hex digits (either case), nothing else.
bool isHexOfLength(const QString& text, int digits);

// The parameter data check over plain values (the window's Controllo_Dati shows its outcome):
// the first failing rule (entry and whole message), or nothing when every rule passes. After the
// LoRaWAN and EtherNet/IP rules come the lengths of the keys and addresses the activation method
// uses (activationHexRules) and, when a DevEUI is given, its length (pargentext::DevEuiLength).
std::optional<CheckFailure> checkParGen(const ParGen& v);
// Every failing rule, in rule order.
QList<CheckFailure> parGenFailures(const ParGen& v);

// A box's text read as a decimal integer; -1 when it is not one.
int parGenInt(const QString& text);

} // namespace cfr
