#pragma once
// The text-table entries of the commissioning report and of the main window's report step.
// Only numbers: the report library, the shell and the command line include this.

namespace cfr {

// The main window's report step.
namespace reportsteptext {
enum : int {
    Button = 80, // the button's caption
    ButtonHint = 81,
    SaveTitle = 82,    // the save dialog's title
    OpenQuestion = 83, // %1 the file written
    NotWritten = 84,   // %1 the reason
};
}

// The report's own block.
namespace reporttext {
enum : int {
    Title = 1160,
    Configuration, // %1 the configuration's name
    Created,       // %1 date and time, %2 the configurator's version
    PageOf,        // %1 this page, %2 the number of pages
    ChecksPassed,
    ChecksFailed, // the first page's mark of a configuration that fails a check
    Enabled,
    Disabled,
    DevEui,
    NotSet, // an empty value
    KeysMasked,
    KeysInFull,
    Rules,
    NoEnabledRule,
    DisabledRules, // %1 how many
    Airtime,
    Images,
    ImagesNote,
    ColImage,
    ColSize,
    ColChecksum,
    ColSha256,
    ColOnDisk,
    Identical,
    NotIdentical,
    Missing,
    Unreadable,
    DiskMatches,
    DiskDiffers,
    CheckResults,
    ParGenCheck,
    RuleCheck,
    PayloadCheck,
    Passed,
    Failed,
    PdfFilter, // the save dialog's file filter
};
static_assert(PdfFilter == 1195, "the report's entries are 1160 to 1195 of its block 1160-1199");
} // namespace reporttext

} // namespace cfr
