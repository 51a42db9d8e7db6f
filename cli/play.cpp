// Plays a saved game on from the command line: the clicks of the table, one action at a time,
// each followed by whatever the engine does next. Every rule stays in the engine; here are only
// the doors a person would use, and checks that a door is open.
#include <memory>
#include <optional>

#include "cli/cli.h"
#include "cli/describe.h"
#include "engine/engine.h"
#include "engine/headless_view.h"
#include "engine/table_loop.h"
#include "storage/saved_game.h"

namespace lumo::cli {

namespace {

// One step of the command line. `text` is the action as it is shown in the report and in failures,
// and `suit` matters for a card only.
struct Action {
    enum Kind { Card, Stock, Pass, Deal, Run } kind;
    int card = 0;
    int suit = 0;  // 0: the suggestion stands
    std::string text;
};

struct PlayArgs {
    std::string game;
    std::optional<std::string> out;
    std::optional<int> coin;  // empty: from the generator
    std::optional<unsigned long long> seed;
    bool allComputer = false;
    std::vector<Action> actions;
};

// Digits only, so no sign and no empty text. ParsePlay uses it to tell a suit after a card from
// the next action's word.
bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Reads from left to right: the first word that is no key names the game, and later ones are
// actions, kept in order. Keys may stand between the actions and still apply to the whole run,
// because nothing is played until all the words are read.
PlayArgs ParsePlay(const std::vector<std::string>& args) {
    PlayArgs p;
    size_t i = 0;
    auto value = [&](const std::string& option) -> const std::string& {
        if (i + 1 >= args.size()) throw Failure(option + ": нет значения");
        return args[++i];
    };
    bool optionsEnded = false;  // after "--", a name that starts with "--" is a name
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only the first "--" ends the options. A second one is taken as the game's name if there
        // is none yet, and otherwise refused as an unknown action.
        if (a == "--" && !optionsEnded) {
            optionsEnded = true;
        } else if (optionsEnded && p.game.empty()) {
            p.game = a;
        } else if (optionsEnded && a.starts_with("--")) {
            throw Failure("play: неизвестное действие «" + a + "»");
        } else if (a == "--out") {
            p.out = value(a);
            // Refused now, before any move is played, and not at the end when the game is to be
            // written.
            if (p.out->empty()) throw Failure("--out: пустое имя файла");
        } else if (a == "--coin") {
            const std::string& v = value(a);
            // Says the same as leaving the key out: the coin comes from the generator.
            if (v == "random")
                p.coin.reset();
            else
                p.coin = ParseInt(v, "--coin", 0, 1);
        } else if (a == "--seed") {
            p.seed = ParseSeed(value(a));
        } else if (a == "--all-computer") {
            p.allComputer = true;
        } else if (a.starts_with("--")) {
            throw Failure("play: неизвестный ключ «" + a + "»");
        } else if (p.game.empty()) {
            p.game = a;
        } else if (a == "card") {
            Action action{Action::Card, 0, 0, ""};
            // With no word left, the empty text goes to ParseInt, which refuses it with the
            // allowed range.
            action.card = ParseInt(i + 1 < args.size() ? args[++i] : "", "card", 1, kCardCount);
            action.text = "card " + std::to_string(action.card);
            // In "card 12 3 deal" the 3 is the suit and "deal" the next action. Any number here is
            // read as a suit, so "card 12 7" is refused and not taken as two cards.
            if (i + 1 < args.size() && IsNumber(args[i + 1])) {
                action.suit = ParseInt(args[++i], "масть после card", 1, 4);
                action.text += " " + std::to_string(action.suit);
            }
            p.actions.push_back(action);
        } else if (a == "stock" || a == "pass" || a == "deal" || a == "run") {
            const Action::Kind kind = a == "stock"  ? Action::Stock
                                      : a == "pass" ? Action::Pass
                                      : a == "deal" ? Action::Deal
                                                    : Action::Run;
            p.actions.push_back(Action{kind, 0, 0, a});
        } else {
            throw Failure("play: неизвестное действие «" + a + "»");
        }
    }
    if (p.game.empty()) throw Failure("play: не задан файл игры");
    return p;
}

}  // namespace

// Loads the game, plays the actions in turn with a report line for each, and writes the result
// last. A Failure in any action leaves at once: the lines already printed stay, but --out is not
// written.
void Play(const std::vector<std::string>& args, std::ostream& out) {
    const PlayArgs p = ParsePlay(args);

    GameState s;
    Options options;
    const FileResult loaded = LoadGameFile(p.game, s, options);
    if (!loaded) throw Failure(loaded.reason);
    // Done before the engine is made, so it sees computer seats from its first move. The change is
    // part of `s` and goes with it to --out.
    if (p.allComputer)
        for (int seat = 1; seat <= kSeats; ++seat)
            s.PlayerKind[seat] = 1;

    // Coin and seed are independent, which gives four cases. The source is declared before the
    // engine that refers to it, so it is destroyed after it.
    std::unique_ptr<RandomSource> random;
    if (p.coin && p.seed)
        random = std::make_unique<FixedCoinSource>(*p.coin, *p.seed);
    else if (p.coin)
        random = std::make_unique<FixedCoinSource>(*p.coin);
    else if (p.seed)
        random = std::make_unique<GeneratorSource>(*p.seed);
    else
        random = std::make_unique<GeneratorSource>();

    HeadlessView view;
    // The engine plays on `s` itself, which is why the code below reads the outcome of each move
    // from there.
    Engine engine(s, view, *random);
    engine.SetOptions(options);
    engine.RestoreTable();

    for (const Action& action : p.actions) {
        // Taken before the move, since playing on changes the current player, the hands and the
        // history. The report is about the seat that acted, not the one whose turn comes next.
        const int seat = s.CurrentPlayer;
        const size_t roundsBefore = s.ScoreHistory.size();
        const int heldBefore = s.HandCount[seat];
        // Counted anew for each action. The number includes the cards that others lay before the
        // turn stops.
        view.cardsLaid = 0;
        bool suitAsked = false;
        std::string what;
        switch (action.kind) {
            case Action::Card: {
                // A card the seat does not hold ends the command, while a card it holds that does
                // not fit is only reported, and the next action follows.
                if (s.SlotOf(seat, action.card) < 0)
                    throw Failure(action.text + ": карты " + CardLabel(action.card) +
                                  " нет на руках у места " + std::to_string(seat));
                if (engine.Play(Move::Lay(action.card))) {
                    // The suit is settled before PlayOn, because the game waits for a person's
                    // choice here. A computer seat's choice is left to the engine.
                    if (engine.Next().kind == NextUp::Kind::Person && s.phase == Phase::OrderSuit) {
                        // The person's suit: the one given, else the suggestion.
                        suitAsked = true;
                        const int suggestion = engine.SuitSuggestion();
                        engine.Play(Move::OrderSuit(action.suit != 0 ? action.suit : suggestion));
                    }
                    PlayOn(engine);
                }
                // Nothing laid means the engine refused the card, as PlayOn runs only after an
                // accepted move.
                what = view.cardsLaid == 0
                           ? "карта " + CardLabel(action.card) + " не подходит"
                           : SeatLabel(s, seat) + " кладёт " + CardLabel(action.card);
                if (suitAsked) what += ", спрошена масть";
                break;
            }
            case Action::Stock:
                // Unlike a pass or a deal at the wrong time, this is no failure: the line says
                // that nothing happened and the run goes on.
                if (s.phase != Phase::ToMove) {
                    what = "колода сейчас не предлагается, ничего не произошло";
                    break;
                }
                engine.Play(Move::Draw());
                // A draw in vain passes by itself when the options say so; then the others move.
                if (engine.Next().kind == NextUp::Kind::AutoPass) PlayOn(engine);
                // The hand tells whether the draw worked: 5 cards before and 6 now is a card
                // taken, 5 and 5 is none.
                what = s.HandCount[seat] > heldBefore ? SeatLabel(s, seat) + " берёт карту"
                                                      : "карта не взята";
                break;
            case Action::Pass:
                if (s.phase != Phase::Drawn)
                    throw Failure(action.text + ": кнопки «Пас» сейчас нет");
                if (engine.Play(Move::Pass())) PlayOn(engine);
                what = SeatLabel(s, seat) + " пасует";
                break;
            case Action::Deal:
                // A finished game has the phase GameOver, so a deal after it is refused here too.
                if (s.phase != Phase::RoundOver)
                    throw Failure(action.text + ": кнопки «Раздать» сейчас нет");
                if (engine.Play(Move::Deal())) PlayOn(engine);
                what = "раздача";
                break;
            case Action::Run:
                // Makes no move of its own, only lets the engine go on from where the table
                // stands.
                PlayOn(engine);
                what = "ходят компьютеры";
                break;
        }
        out << TerminalSafe(action.text) << ": " << what << "; карт сыграно: " << view.cardsLaid;
        // Each finished round adds a row to the history: 3 rows before and 4 now is one round
        // ended by this action.
        if (s.ScoreHistory.size() > roundsBefore)
            out << "; раундов окончено: " << s.ScoreHistory.size() - roundsBefore;
        out << "; " << TableLine(s);
        if (s.phase == Phase::GameOver) out << "; игра окончена";
        out << "\n";
    }

    // Without --out nothing is written, and the loaded file changes only if --out names it.
    if (p.out) {
        // As in the window: a game that is over is not saved, there is nothing left to take up.
        if (s.phase == Phase::GameOver)
            throw Failure("игра окончена, файл «" + *p.out + "» не записан");
        const FileResult written = SaveGameFile(*p.out, s, options);
        if (!written) throw Failure(written.reason);
    }
}

}  // namespace lumo::cli
