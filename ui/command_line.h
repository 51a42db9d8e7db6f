// What "lumo" is asked on its command line: to show its usage or its version on the terminal
// (without a window), or to start, with a saved game to open or none.
#pragma once

#include <string>
#include <vector>

namespace lumo {

struct CommandLine {
    enum class Action { Play, Help, Version, Fail };
    Action action = Action::Play;
    std::string game;  // a saved game to open at start-up, "" for none
    std::string text;  // the usage, the version line or the reason of a failure, for the terminal
};

// `args` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The arguments without the options Qt takes for itself ("-platform xcb", "--style=Fusion",
// "-reverse"...) before "--", so that the rest can be judged before Qt starts, which may need a
// display.
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args);

}  // namespace lumo
