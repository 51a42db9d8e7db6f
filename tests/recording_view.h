// A TableView that writes down what the engine asked of it, and answers the dialogs and the
// option boxes as a test tells it to.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/table_view.h"
#include "model/game_state.h"
#include "model/random_source.h"

namespace lumo::testing {

class RecordingView : public TableView {
  public:
    std::map<int, std::string> shown;  // what each numbered picture shows now
    std::vector<std::string> log;      // every call, in order
    bool passVisible = false, passEnabled = false, dealVisible = true, dealFocused = false;
    std::map<int, std::string> names, points;
    MenuSet menu = MenuSet::NoGame;
    int scoreColumns = 0, scoreRows = 0, narrowed = 0;
    bool scoreBlank = true;
    ScoreColour colour = ScoreColour::Menu;
    int suitAnswer = 0;  // 0: take the suggestion
    std::vector<int> suggestions;
    int gameOvers = 0;
    Options options;
    int pausedMs = 0;
    int stopAfterPauses = -1;  // >= 0: ask to stop once this many pauses went by

    void ShowPicture(int image, const std::string& name) override {
        shown[image] = name;
        log.push_back("show " + std::to_string(image) + " " + name);
    }
    void ClearPicture(int image) override {
        shown.erase(image);
        log.push_back("clear " + std::to_string(image));
    }
    void ClearAllPictures() override {
        shown.clear();
        log.push_back("clear all");
    }
    void BringFront(int image, int seat) override {
        log.push_back("front " + std::to_string(image) + " " + std::to_string(seat));
    }
    void SendBack(int image, int seat) override {
        log.push_back("back " + std::to_string(image) + " " + std::to_string(seat));
    }
    void StackHand(int seat) override { log.push_back("stack " + std::to_string(seat)); }
    void SetNameLabel(int seat, const std::string& text) override { names[seat] = text; }
    void SetPointsLabel(int seat, const std::string& text) override { points[seat] = text; }
    std::string SeatName(int seat) override { return "seat" + std::to_string(seat); }
    void SetPassButton(bool visible, bool enabled) override {
        passVisible = visible;
        passEnabled = enabled;
    }
    void SetDealButton(bool visible) override { dealVisible = visible; }
    void FocusDealButton() override { dealFocused = true; }
    void ApplyMenuSet(MenuSet set) override {
        menu = set;
        log.push_back("menu " + std::to_string(static_cast<int>(set)));
    }
    void ScoreTableReset(int columns) override {
        scoreColumns = columns;
        scoreRows = 2;
        scoreBlank = true;
        narrowed = 0;
    }
    void ScoreTableFillFirstRow() override { scoreBlank = false; }
    void ScoreTableAddRow() override { ++scoreRows; }
    void ScoreTableNarrow() override { ++narrowed; }
    void ScoreTableRestore(int columns, int rows) override {
        scoreColumns = columns;
        scoreRows = rows == 0 ? 2 : rows + 1;
        scoreBlank = rows == 0;
    }
    void ScoreTableSetColour(ScoreColour c) override { colour = c; }
    void ScoreTableRepaint() override {}
    int AskSuit(int suggestion) override {
        suggestions.push_back(suggestion);
        return suitAnswer != 0 ? suitAnswer : suggestion;
    }
    void ShowGameOver() override {
        ++gameOvers;
        log.push_back("game over");
    }
    Options CurrentOptions() override { return options; }
    void Pause(int ms) override {
        pausedMs += ms;
        log.push_back("pause " + std::to_string(ms));
        if (stopAfterPauses > 0) --stopAfterPauses;
    }
    void RepaintTable() override {}
    bool StopRequested() override { return stopAfterPauses == 0; }
};

// Random source that plays back given shuffle positions and coins, then repeats the last.
class ScriptedSource : public RandomSource {
  public:
    std::vector<int> positions;
    std::vector<int> coins;
    int StartPosition() override {
        if (positions.empty()) return std::uniform_int_distribution<int>(1, 36)(gen_);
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
