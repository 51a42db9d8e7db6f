// A TableView that writes down the events the engine told and the pauses a table takes between
// them (event_pauses.h), and a table's plain loop around the engine that answers a person's suit
// and gives the options as a test tells it to.
#pragma once

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/event_pauses.h"
#include "engine/table_loop.h"
#include "engine/table_view.h"
#include "model/cards.h"
#include "model/game_state.h"
#include "model/random_source.h"

namespace lumo {

// How an event reads in a failed expectation.
inline std::string KindName(Event::Kind kind) {
    static const std::map<Event::Kind, const char*> kNames = {
        {Event::Kind::NewGame, "NewGame"},
        {Event::Kind::NewRound, "NewRound"},
        {Event::Kind::CardDealt, "CardDealt"},
        {Event::Kind::UpCardTurned, "UpCardTurned"},
        {Event::Kind::UpJackTaken, "UpJackTaken"},
        {Event::Kind::CardDrawn, "CardDrawn"},
        {Event::Kind::StockClosed, "StockClosed"},
        {Event::Kind::StockRanOut, "StockRanOut"},
        {Event::Kind::StockRefilled, "StockRefilled"},
        {Event::Kind::CardLaid, "CardLaid"},
        {Event::Kind::CardShown, "CardShown"},
        {Event::Kind::SuitOrdered, "SuitOrdered"},
        {Event::Kind::MovesAgain, "MovesAgain"},
        {Event::Kind::TurnPassed, "TurnPassed"},
        {Event::Kind::RoundScored, "RoundScored"},
        {Event::Kind::GameOver, "GameOver"},
        {Event::Kind::GameAbandoned, "GameAbandoned"},
        {Event::Kind::TableRestored, "TableRestored"},
    };
    return kNames.at(kind);
}

inline std::string EventText(const Event& e) {
    std::string text = KindName(e.kind);
    text += " seat " + std::to_string(e.seat) + " slot " + std::to_string(e.slot);
    if (e.card != 0) text += " card " + CardLabel(e.card);
    if (e.suit != 0) text += " suit " + std::to_string(e.suit);
    if (e.count != 0) text += " count " + std::to_string(e.count);
    if (e.forced) text += " forced";
    if (e.onEmptyPile) text += " on the empty pile";
    if (e.answersOrder) text += " answers the order";
    if (e.automatic) text += " automatic";
    return text;
}

inline void PrintTo(const Event& e, std::ostream* out) {
    *out << EventText(e);
}
inline void PrintTo(Event::Kind kind, std::ostream* out) {
    *out << KindName(kind);
}

}  // namespace lumo

namespace lumo::testing {

class RecordingView : public TableView {
  public:
    // One thing the engine did to the table: an event shown, or a pause (pause > 0).
    struct Entry {
        Event event;
        int pause = 0;
        bool operator==(const Entry&) const = default;
    };

    std::vector<Event> events;  // every event, in order
    std::vector<Entry> log;     // the events and the pauses between them, in order
    int suitAnswer = 0;         // 0: take the suggestion
    std::vector<int> suggestions;
    Options options;
    int pausedMs = 0;
    int stopAfterPauses = -1;  // >= 0: ask to stop once this many pauses went by

    int movePauseMs = 0;  // the table's pause of a move, for the pauses around the events

    void Show(const Event& event) override {
        const EventPauses pauses = PausesAround(event, movePauseMs);
        if (pauses.before) Pause(*pauses.before);
        events.push_back(event);
        log.push_back({event, 0});
        if (pauses.after) Pause(*pauses.after);
    }
    void Pause(int ms) {
        pausedMs += ms;
        log.push_back({Event{}, ms});
        if (stopAfterPauses > 0) --stopAfterPauses;
    }
    bool StopRequested() const { return stopAfterPauses == 0; }

    // The events of one kind, in order.
    std::vector<Event> Of(Event::Kind kind) const {
        std::vector<Event> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                     [kind](const Event& e) { return e.kind == kind; });
        return found;
    }
    int Count(Event::Kind kind) const { return static_cast<int>(Of(kind).size()); }
    std::vector<Event::Kind> Kinds() const {
        std::vector<Event::Kind> kinds;
        for (const Event& e : events)
            kinds.push_back(e.kind);
        return kinds;
    }
    // The pauses of exactly this length.
    int Pauses(int ms) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [ms](const Entry& e) { return e.pause == ms; }));
    }
    void Forget() {
        events.clear();
        log.clear();
        suggestions.clear();
        pausedMs = 0;
    }
};

// What follows a move by itself, as a table plays it: the computers, the automatic pass and deal,
// with the pauses written down and the view's stop asked.
inline void RunOn(Engine& engine, RecordingView& view) {
    engine.SetOptions(view.options);
    view.movePauseMs = engine.State().MovePause;
    PlayOn(engine, {.stop = [&view] { return view.StopRequested(); },
                    .pause = [&view](int ms) { view.Pause(ms); },
                    .decide = {}});
}

// A move made at the table for the seat to move (a click, the command line), and then what
// follows by itself: the person's suit after a jack (the view's answer, else the suggestion,
// which the view writes down), the pass after a draw in vain when the option says so, the
// computer seats' moves. False when refused; nothing changed then.
inline bool PlayAtTable(Engine& engine, RecordingView& view, const Move& move) {
    engine.SetOptions(view.options);
    view.movePauseMs = engine.State().MovePause;
    if (!engine.Play(move)) return false;
    const GameState& s = engine.State();
    if (engine.Next().kind == NextUp::Kind::Person && s.phase == Phase::OrderSuit) {
        const int suggestion = engine.SuitSuggestion();
        view.suggestions.push_back(suggestion);
        engine.Play(Move::OrderSuit(view.suitAnswer != 0 ? view.suitAnswer : suggestion));
    }
    // A draw that leaves a card to lay keeps the turn.
    if (move.kind == Move::Kind::Draw && engine.Next().kind != NextUp::Kind::AutoPass) return true;
    RunOn(engine, view);
    return true;
}

// The same loop for a listener of a test's own that may stop the run between two moves.
template <class View>
void RunOnWith(Engine& engine, View& view) {
    PlayOn(engine, {.stop = [&view] { return view.StopRequested(); }, .pause = {}, .decide = {}});
}

// Random source that plays back given shuffle positions and coins, then repeats the last.
class ScriptedSource : public RandomSource {
  public:
    std::vector<int> positions;
    std::vector<int> coins;
    int StartPosition() override {
        if (positions.empty()) return 1 + static_cast<int>(UniformBelow(gen_, kCardCount));
        return Next(positions, nextPosition_, 1);
    }
    int Coin() override { return Next(coins, nextCoin_, 0); }

  private:
    static int Next(const std::vector<int>& v, size_t& i, int fallback) {
        if (v.empty()) return fallback;
        const int value = v[std::min(i, v.size() - 1)];
        ++i;
        return value;
    }
    std::mt19937 gen_{42};
    size_t nextPosition_ = 0;
    size_t nextCoin_ = 0;
};

// Shuffle positions that put the given cards on stock positions 1, 2, ... in this order, the
// others after them in id order.
std::vector<int> StockOrder(const std::vector<int>& firstCards);

}  // namespace lumo::testing
