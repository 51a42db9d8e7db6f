// What lumo-cli's commands take on the command line, and how they are told about it: each
// command's usage, "--help" after any command, "--version", and "--key=value" beside
// "--key value".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::cli {

struct OptionSpelling {
    std::string_view name;  // "--games"
    bool takesValue;
    bool repeats = false;  // given again, it adds to what it said before
};

struct CommandSpelling {
    std::string_view name;  // "simulate"
    std::vector<OptionSpelling> options;
    std::string_view usage;  // the answer to "lumo-cli simulate --help"
};

const std::vector<CommandSpelling>& Commands();
const CommandSpelling* FindCommand(std::string_view name);

// Every command's usage line, for "lumo-cli --help".
std::string OverallUsage();
// "lumo-cli 1.0.0".
std::string VersionLine();

// The command's arguments as its reader takes them: "--games=3" as "--games" "3". Empty when
// "--help" (or "-h") stands where an option may. A value never counts as an option, so
// "--out --help" names a file. Unknown keys pass through, for the command to refuse by name. An
// option given twice is refused, unless it is one that adds up, since which of the two was meant
// cannot be told. After "--" nothing is an option any more: it and the rest pass through as they
// stand, for the command to read as names.
std::optional<std::vector<std::string>> SpelledOut(const CommandSpelling& command,
                                                   const std::vector<std::string>& args);

// The arguments of a command that takes names only (show, stats), without the "--" that may
// stand before them.
std::vector<std::string> NamesOnly(std::vector<std::string> args);

}  // namespace lumo::cli
