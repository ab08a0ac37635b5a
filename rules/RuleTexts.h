#pragma once
// The text-table entries of the rule subsystem: the shared row operations' messages, the rule
// editor's captions, hints and check messages, and its exchange map page. Only numbers: any
// part of the subsystem, with or without windows, may include this.

namespace cfr {

// The payload check's message: an enabled uplink rule does not fit the payload (shown by the
// device update and by the command line).
namespace payloadtext {
enum : int {
    RuleTooLong = 30,
};
}

// The shared row operations' paste messages (also shown by the parameter window's grids).
namespace rowtext {
enum : int {
    OverwriteQuestion = 1100, // asked before a row in use is overwritten
    WrongCopyShape = 1101,    // the row clipboard does not fit the table
    NoCopy = 1102,            // nothing was copied from this table
};
}

// The rule editor's block.
namespace ruletext {
enum : int {
    Title = 1200,
    Description = 1201,
    ButtonCaptions = 1202,   // OK, Cancel, Delete Row, Insert Row, Copy Row, Paste Row
    ButtonHints = 1208,      // the same six buttons
    UplinkPage = 1214,
    DownlinkPage = 1215,
    UplinkCaptions = 1216,   // 1216 to 1224: one per uplink column, column 0 first
    UplinkNumByte = 1219,    // the uplink table's "Num. Byte" caption
    UplinkTime = 1223,       // the uplink table's "Time (s)" caption
    UplinkHints = 1225,      // 1225 to 1232: one per uplink data column
    DownlinkCaptions = 1233, // 1233 to 1237: one per downlink column, column 0 first
    DownlinkHints = 1238,    // 1238 to 1241: one per downlink data column
    NoPayloadSize = 1242,    // warning when the parameter file gives no payload size
    // Data check messages: ErrorRow + row number + one of the five below (+ the byte limit
    // after the two Num. Byte messages).
    ErrorRow = 1243,
    UplinkStartByteRange = 1244,
    UplinkNumByteRange = 1245,
    UplinkTimeRange = 1246,
    DownlinkStartByteRange = 1247,
    DownlinkNumByteRange = 1248,
    DeleteRowQuestion = 1249, // "%d" stands for the row number
};
static_assert(UplinkHints - UplinkCaptions == 9 && DownlinkHints - DownlinkCaptions == 5,
              "one caption per column of each table");
}

// The exchange map page.
namespace maptext {
enum : int {
    PageCaption = 1260,  // "Exchange Map"
    MapTitle,            // strip caption
    Uplink,              // legend and lane captions
    Downlink,
    Overlap,
    OverlapLine,         // %1, %2 rule numbers; %3, %4 first and last shared byte
    NoOverlap,
    AirtimeTitle,        // %1 band, %2 data rate
    ColRule,             // estimate table columns (Num. Byte and Time (s) come from the
    ColAirtime,          // uplink table's captions)
    ColPerHour,
    ColAirtimePerHour,
    Total,               // %1 seconds per hour, %2 seconds per day
    Duty,                // %1 used, %2 allowed (percent), %3 band
    NoDuty,              // %1 band
    Daily,               // %1 seconds per day, %2 budget
    OverLimit,           // appended to a figure over its limit
    NoDataRate,
    NoTimedUplink,
    MapHint,
    BarTip,              // %1 kind, %2 rule number, %3 bytes, %4 first byte
};
static_assert(BarTip == 1280, "the page's entries are 1260 to 1280 of the rule editor's block");
}

} // namespace cfr
