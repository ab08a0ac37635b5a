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
    // The detail line when the payload size is what fails: %1 file, %2 the value, %3 the
    // largest the image holds; a value of more than 40 characters is cut (%1 its start, %2
    // its length).
    SizeOutsideImage = 986,
    CutValue = 987,
    // The line after it that names the first rule that does not fit: %1 its number as column N
    // shows it, %2 its Num. Byte, %3 the bytes that fit, %4 the payload size.
    RuleDoesNotFit = 1140,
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
    DeleteRowQuestion = 1249, // "%d" stands for the number in column N
    // Problems of a rule file edited by hand: read by the editor (%1 file, %2 table, %3 rows
    // found, %4 rows shown; %1 file, %2 table), compiled into the LoRaWAN image (%1 root
    // element, %2 table element missing; %1 table, %2 row, %3 rule number, %4 rules that fit).
    TooManyRows = 1250,
    TableMissing = 1251,
    NoTableElement = 1252,
    TooManyEnabledRules = 1253,
    // Rule lists as CSV files: the two buttons beside the row buttons, their hints, the
    // question before an import (%1, %2 rule counts; %3 the file).
    ExportButton = 1255,
    ImportButton = 1256,
    ExportHint = 1257,
    ImportHint = 1258,
    ImportQuestion = 1259,
    // Rules below a blank Start Byte row (numbers as column N shows them): %1 the blank row,
    // %2 and %3 the first and last row in use below it; the single form has no %3.
    LostRules = 1281,
    LostRule = 1282,
    // The table's context menu (Insert Row and Delete Row are the button captions).
    MenuCut = 1283,
    MenuCopy = 1284,
    MenuPaste = 1285,
    MenuClear = 1286,
    MenuUndo = 1287,
    MenuRedo = 1288,
    // A paste of tab-separated text: %1 cells left out; the rows in use it would overwrite
    // (%1 their numbers); a check-box cell it cannot read (%1 the row, %2 the column caption,
    // %3 the text).
    PasteCut = 1289,
    PasteOverwrite = 1290,
    PasteBadCheck = 1291,
    // Escape or the title bar's close button with changes not saved.
    DiscardQuestion = 1292,
    // The file dialogs of Export and Import, and their file type.
    ExportTitle = 1293,
    ImportTitle = 1294,
    CsvFiles = 1295,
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
// Rules the rule file would not keep (below a blank Start Byte row): %1 the table (Uplink or
// Downlink), %2 and %3 the first and last such row, %4 the blank row; the single form has
// %1 the table, %2 the row, %3 the blank row.
enum : int {
    LostRulesLine = 1296,
    LostRuleLine = 1297,
};
}

// A rule list read from a CSV file: what makes the file unusable. Each names the file (%1) and
// most the line (%2).
namespace csvtext {
enum : int {
    NotUtf8 = 1150,        // %1
    Empty = 1151,          // %1, %2 the header row
    OpenQuote = 1152,      // %1, %2
    BadHeader = 1153,      // %1, %2, %3 the header row
    FieldCount = 1154,     // %1, %2, %3 fields found, %4 fields of the header
    BadDirection = 1155,   // %1, %2, %3 the text
    BadCheck = 1156,       // %1, %2, %3 the column, %4 the text
    NoStartByte = 1157,    // %1, %2
    DownlinkExtra = 1158,  // %1, %2
    TooManyRules = 1159,   // %1, %2, %3 the direction, %4 the limit
    Missing = 1298,        // %1 (in the rule editor's block: the shared one is full)
};
}

} // namespace cfr
