#include "ui/command_line.h"

namespace lumo {

#ifndef LUMO_VERSION_TEXT
#define LUMO_VERSION_TEXT "?"
#endif

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsEnd = false;
    for (const std::string& arg : args) {
        if (!optionsEnd && (arg == "--help" || arg == "-h")) {
            return {CommandLine::Action::Help,
                    {},
                    "Использование: lumo [ИГРА.lsf]\n"
                    "Карточная игра ЛУМО для двух, трёх или четырёх игроков.\n"
                    "  ИГРА.lsf     открыть сохранённую игру\n"
                    "  -h, --help   показать эту справку и выйти\n"
                    "  --version    показать версию и выйти\n"};
        }
        if (!optionsEnd && arg == "--version")
            return {CommandLine::Action::Version, {}, "lumo " LUMO_VERSION_TEXT "\n"};
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            return {CommandLine::Action::Fail,
                    {},
                    "lumo: неизвестный параметр «" + arg + "»; см. lumo --help\n"};
        } else if (line.game.empty()) {
            line.game = arg;
        } else {
            return {CommandLine::Action::Fail, {}, "lumo: можно открыть только одну игру\n"};
        }
    }
    return line;
}

}  // namespace lumo
