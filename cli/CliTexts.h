#pragma once
// The text-table entries the command line shows as the windows would.

namespace cfr::cli::clitext {

enum : int {
    PayloadTooBig = 30, // the payload check's message, as the device update shows it
    NameNotValid = 105, // a configuration name that is not one plain folder name
    FolderExists = 106, // the configuration's folder exists already
};

} // namespace cfr::cli::clitext
