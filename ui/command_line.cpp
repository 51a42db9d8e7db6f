/*
 * Turns a start-up command line into one of four actions without needing Qt. WithoutQtOptions
 * drops the options Qt reads itself, with their values, and ParseCommandLine judges the rest. The
 * filter has to run first, since the parser knows none of Qt's options and answers Fail to them.
 * Both stop reading options at "--".
 */
#include "ui/command_line.h"

#include <string_view>

namespace lumo {

namespace {

// Qt's own options, with whether each takes the next argument as its value.
struct QtOption {
    // Without dashes, as the search strips one or two before comparing.
    std::string_view name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"session", true},       {"display", true},
    {"geometry", true},      {"title", true},
    {"name", true},          {"icon", true},
    {"visual", true},        {"style", true},
    {"stylesheet", true},    {"reverse", false},
    {"widgetcount", false},  {"nograb", false},
    {"dograb", false},       {"sync", false},
    {"testability", false},
};

}  // namespace

std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The "--" itself is copied too, because ParseCommandLine must see it to take a later
        // "-x.lsf" as a game.
        if (arg == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        std::string_view name = arg;
        if (name.size() < 2 || name[0] != '-') {
            rest.push_back(arg);
            continue;
        }
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        const size_t equals = name.find('=');
        const bool valueAttached = equals != std::string_view::npos;
        if (valueAttached) name = name.substr(0, equals);
        bool taken = false;
        for (const QtOption& option : kQtOptions) {
            // A value attached to an option that takes none is no match: "--sync=1" stays in and
            // is refused later as unknown.
            if (option.name != name || (valueAttached && !option.takesValue)) continue;
            taken = true;
            // For {"-style", "Fusion", "a.lsf"} this moves i from 0 to 1, and the loop goes on to
            // "a.lsf". With the option last, the loop simply ends.
            if (option.takesValue && !valueAttached) ++i;  // its value goes with it
            break;
        }
        if (!taken) rest.push_back(arg);
    }
    return rest;
}

#ifndef LUMO_VERSION_TEXT
// Must be a string literal, as it is joined to its neighbours: "lumo ?".
#define LUMO_VERSION_TEXT "?"
#endif

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsEnd = false;
    // The first argument that decides wins: "--help --bad" gives Help, "--bad --help" gives Fail.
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
