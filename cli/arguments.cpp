/*
 * Keeps the vocabulary of the command line in one constant table (commands, their options, their
 * help texts) and rewrites raw arguments against it into a uniform spelling. FindCommand picks a
 * command's entry, and SpelledOut uses that entry to split "--name=value" into two words, to
 * notice a request for help and to refuse misused options by throwing Failure. Values and unknown
 * words are not judged here: they pass through for whoever reads the result. NamesOnly is for
 * lists of plain names, where a leading "--" only marks that no options follow.
 */
#include "cli/arguments.h"

#include <algorithm>

#include "cli/cli.h"

namespace lumo::cli {

namespace {

// The usage texts are views of string literals, which live as long as the program, so table
// entries can hold them without copying. Adjacent literals join with nothing between them, hence
// the \n that closes every line.
constexpr std::string_view kShowUsage =
    "использование: lumo-cli show GAME.lsf\n"
    "Показывает сохранённую игру: игроков, карты на руках и в колоде, отбой, счёт и его\n"
    "историю, параметры игры.\n";

// The actions listed here have no entries in the option table: they do not begin with "--", so
// SpelledOut hands them on in the order given.
constexpr std::string_view kPlayUsage =
    "использование: lumo-cli play GAME.lsf [КЛЮЧИ] ДЕЙСТВИЕ...\n"
    "Играет сохранённую игру дальше: действия выполняются по порядку, за каждым ходят\n"
    "компьютеры, если их черёд; после каждого печатается, что произошло.\n"
    "Действия:\n"
    "  card ID [SUIT]      положить карту ID (1–36, номер виден в show); SUIT — масть,\n"
    "                      заказанная валетом: 1 ♠, 2 ♣, 3 ♦, 4 ♥\n"
    "  stock               взять карту из колоды\n"
    "  pass                пас после взятой карты\n"
    "  deal                раздать следующий раунд\n"
    "  run                 дать походить компьютерам\n"
    "Ключи:\n"
    "  --out OUT.lsf       записать игру после действий в OUT.lsf\n"
    "  --coin random|0|1   монета, решающая равные выборы: случайная или всегда 0 или 1\n"
    "  --seed N            зерно случайных чисел: с тем же зерном игра повторяется\n"
    "  --all-computer      все места играет компьютер\n"
    "  --help              эта справка\n";

// The defaults in brackets are only text. Changing a default where the option is read does not
// change what is printed here.
constexpr std::string_view kSimulateUsage =
    "использование: lumo-cli simulate [КЛЮЧИ]\n"
    "Играет целые игры одних компьютеров без пауз и печатает итоги.\n"
    "Ключи:\n"
    "  --players 2|3|4     число игроков (3)\n"
    "  --games K           число игр (100)\n"
    "  --seed N            зерно первой игры; игра i играется с зерном N+i\n"
    "  --strong SEATS      места сильного игрока через запятую, например 1 или 1,3;\n"
    "                      остальные играют обычно\n"
    "  --level SEAT=LEVEL  уровень игры места: easy (лёгкий), classic (классический,\n"
    "                      как без ключа), strong (сильный) или expert (эксперт);\n"
    "                      ключ повторяется или берёт список через запятую, например\n"
    "                      --level 1=easy,3=strong; каждое место называется один раз\n"
    "                      (вместе с --strong); с этим ключом у каждого места в JSON\n"
    "                      есть \"level\"\n"
    "  --json              итоги одной строкой JSON\n"
    "  --jobs N            число потоков, по которым делятся игры (по числу ядер\n"
    "                      машины); итоги те же при любом числе\n"
    "  --expert-budget N   сколько раундов разыгрывает эксперт, обдумывая один ход\n"
    "                      (2000); меньше — быстрее и слабее\n"
    "  --help              эта справка\n";

constexpr std::string_view kStatsUsage =
    "использование: lumo-cli stats [FILE]\n"
    "Печатает статистику игр: по каждому игроку игры, проигрыши, выигранные раунды,\n"
    "наименьший и наибольший счёт. Без FILE — файл «statistics» из папки данных игры.\n";

constexpr std::string_view kServeUsage =
    "использование: lumo-cli serve [КЛЮЧИ]\n"
    "Открывает стол для игроков по сети без окна: печатает порт, код стола и ссылку\n"
    "для браузера, играет места компьютера и ждёт гостей; кончается с концом игры\n"
    "или по сигналу.\n"
    "Связь не шифруется: через интернет играйте через туннель SSH или VPN.\n"
    "Ключи:\n"
    "  --address IP        адрес, на котором ждать гостей (0.0.0.0 — все сети)\n"
    "  --port P            порт (47036; 0 — любой свободный)\n"
    "  --players 2|3|4     число игроков (4)\n"
    "  --network SEATS     места гостей по сети через запятую (все, кроме 1)\n"
    "  --level SEAT=LEVEL  уровень места компьютера: easy, classic, strong или expert\n"
    "  --tables K          столов сразу, у каждого свой код (1)\n"
    "  --seed N            зерно раздач; стол i играется с зерном N+i\n"
    "  --open-hands        все руки лежат открыто\n"
    "  --frames-per-second N  сколько сообщений в секунду принимать от гостя (100)\n"
    "  --threads N         потоков для столов (по числу ядер; 0 — все столы в одном)\n"
    "  --json              итог каждого стола строкой JSON\n"
    "  --help              эта справка\n";

// Here --level takes a bare level name for the one seat being played, not SEAT=LEVEL, and its
// table entry accordingly does not let it repeat.
constexpr std::string_view kJoinUsage =
    "использование: lumo-cli join --code C [КЛЮЧИ]\n"
    "Садится за стол по сети и играет своё место компьютером, зная только то, что\n"
    "видно с этого места; печатает место и его ключ, в конце — счёт.\n"
    "Ключи:\n"
    "  --host IP           адрес хоста (127.0.0.1)\n"
    "  --port P            порт хоста (47036)\n"
    "  --code C            код стола\n"
    "  --name N            имя игрока, до 10 знаков (Гость)\n"
    "  --level classic|strong  как играть место (classic)\n"
    "  --pause MS          пауза перед каждым ходом, от 10 (200)\n"
    "  --seed N            зерно случайных выборов\n"
    "  --token T           ключ места от прежнего join: сесть на своё место снова\n"
    "  --help              эта справка\n";

}  // namespace

// Option entries read: name, whether a value follows, whether it may be given more than once.
// --help is absent because SpelledOut answers it before looking anything up. A new option needs
// its entry here as well as its line in the usage text, otherwise "--name=value" stays one unsplit
// word.
const std::vector<CommandSpelling>& Commands() {
    // Built on the first call and constant from then on, so pointers to its entries stay valid
    // until the program ends.
    static const std::vector<CommandSpelling> commands = {
        {"show", {}, kShowUsage},
        {"play",
         {{"--out", true}, {"--coin", true}, {"--seed", true}, {"--all-computer", false}},
         kPlayUsage},
        {"simulate",
         {{"--players", true},
          {"--games", true},
          {"--seed", true},
          {"--strong", true},
          {"--level", true, true},
          {"--json", false},
          {"--jobs", true},
          {"--expert-budget", true}},
         kSimulateUsage},
        {"stats", {}, kStatsUsage},
        {"serve",
         {{"--address", true},
          {"--port", true},
          {"--players", true},
          {"--network", true},
          {"--level", true, true},
          {"--tables", true},
          {"--seed", true},
          {"--open-hands", false},
          {"--frames-per-second", true},
          {"--threads", true},
          {"--json", false}},
         kServeUsage},
        {"join",
         {{"--host", true},
          {"--port", true},
          {"--code", true},
          {"--name", true},
          {"--level", true},
          {"--pause", true},
          {"--seed", true},
          {"--token", true}},
         kJoinUsage},
    };
    return commands;
}

// The match is exact, and an unknown name gives nullptr, which the caller has to test before using
// the entry.
const CommandSpelling* FindCommand(std::string_view name) {
    const auto& commands = Commands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [name](const CommandSpelling& c) { return c.name == name; });
    return found == commands.end() ? nullptr : &*found;
}

// A shortened summary: some options, such as --threads of serve and --token of join, appear only
// in the help of their own command.
std::string OverallUsage() {
    std::string text =
        "использование:\n"
        "  lumo-cli show GAME.lsf\n"
        "  lumo-cli play GAME.lsf [--out OUT.lsf] [--coin random|0|1] [--seed N] [--all-computer]\n"
        "                ACTION...   (card ID [SUIT] | stock | pass | deal | run)\n"
        "  lumo-cli simulate [--players 2|3|4] [--games K] [--seed N] [--strong SEATS]\n"
        "                [--level SEAT=LEVEL]... [--json] [--jobs N] [--expert-budget N]\n"
        "  lumo-cli stats [FILE]\n"
        "  lumo-cli serve [--address IP] [--port P] [--players 2|3|4] [--network SEATS]\n"
        "                [--level SEAT=LEVEL]... [--tables K] [--seed N] [--json]\n"
        "  lumo-cli join --code C [--host IP] [--port P] [--name N] [--level classic|strong]\n"
        "  lumo-cli КОМАНДА --help   справка о команде\n"
        "  lumo-cli --version        версия\n"
        "Ключ со значением пишется и как «--games 3», и как «--games=3».\n";
    return text;
}

std::string VersionLine() {
    // Starting from a std::string makes + join text; two bare literals could not be added.
    return std::string("lumo-cli ") + LUMO_VERSION_TEXT + "\n";
}

// Gives nullopt when help is asked for, otherwise the normalised words. For simulate,
// {"--games=3", "--json", "--", "--x"} becomes {"--games", "3", "--json", "--", "--x"}. Arguments
// are taken left to right, so a misused option before --help throws, while one after it is never
// reached.
std::optional<std::vector<std::string>> SpelledOut(const CommandSpelling& command,
                                                   const std::vector<std::string>& args) {
    auto find = [&](std::string_view name) -> const OptionSpelling* {
        for (const OptionSpelling& option : command.options)
            if (option.name == name) return &option;
        return nullptr;
    };
    std::vector<std::string> spelled;
    // Holds names from the table, not the words typed, so "--games 3 --games=4" counts as the same
    // option twice.
    std::vector<std::string_view> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // From here on nothing is an option, not even --help. The "--" itself is kept, so a later
        // reader can still tell where options ended.
        if (arg == "--") {
            spelled.insert(spelled.end(), args.begin() + static_cast<std::ptrdiff_t>(i),
                           args.end());
            break;
        }
        if (arg == "--help" || arg == "-h") return std::nullopt;
        // Stored whole first; if it turns out to be a known option with "=", this last element is
        // cut down to the name below.
        spelled.push_back(arg);
        if (!arg.starts_with("--")) continue;
        // Only the first "=" splits, so "--level=1=easy" gives "--level" and "1=easy". Without
        // one, find returns npos and substr takes the whole word as the name.
        const size_t equals = arg.find('=');
        const OptionSpelling* option = find(std::string_view(arg).substr(0, equals));
        // An unknown option stays exactly as typed, "=" included, and raises no error here.
        if (option == nullptr) continue;
        if (!option->repeats && std::find(given.begin(), given.end(), option->name) != given.end())
            throw Failure(std::string(option->name) + ": ключ указан дважды, нужен один раз");
        given.push_back(option->name);
        if (equals != std::string::npos) {
            if (!option->takesValue)
                throw Failure(std::string(option->name) + ": ключ без значения");
            spelled.back() = arg.substr(0, equals);
            // "--out=" yields an empty string as the value, so the option still has two words.
            spelled.push_back(arg.substr(equals + 1));
        } else if (option->takesValue && i + 1 < args.size()) {
            // The next word is taken whatever it looks like: in "--name --help" the second word is
            // the name and no help is shown. An option that ends the list without its value is
            // passed on alone.
            spelled.push_back(args[++i]);
        }
    }
    return spelled;
}

// Only a "--" in first place is dropped: {"--", "--a"} becomes {"--a"}, while {"a", "--"} is
// unchanged. The list is taken by value, so the caller's own copy is not altered.
std::vector<std::string> NamesOnly(std::vector<std::string> args) {
    if (!args.empty() && args.front() == "--") args.erase(args.begin());
    return args;
}

}  // namespace lumo::cli
