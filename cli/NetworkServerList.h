#pragma once
// network-server.csv, the list that batch runs leave in OUT_DIR for the bulk import of the
// units into a LoRaWAN network server: semicolon separated, a header row, then one record per
// unit. A later run into the same folder keeps the units of earlier runs and rewrites those it
// writes again.
#include "cli/UnitList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cfr::cli {

// "network-server.csv"
QString networkServerFileName();

// The header fields, in lower case.
QStringList networkServerColumns();

// A unit's record: dev_eui (its ParGen's LoRa_DevEUI), join_eui, name, then only the keys of
// its activation method (OTAA: app_key; ABP: dev_addr, app_s_key, f_nwk_s_int_key), so that
// the import never gives an OTAA unit a stale session nor an ABP unit a root key.
QStringList networkServerRecord(const Unit& u);

// The records of an existing list; nothing when the bytes are not a list a batch run wrote
// (they do not parse, or the separator or the header, read ignoring case and blanks, differ).
std::optional<QList<QStringList>> readNetworkServerList(const QByteArray& bytes);

// The list's bytes (UTF-8, lines ended by "\r\n"): the header, the earlier records whose name
// is not among units, then one record per unit in order. *records (when given) is the number
// of records written.
QByteArray networkServerListBytes(const QList<QStringList>& earlier, const QList<Unit>& units, int* records = nullptr);

} // namespace cfr::cli
