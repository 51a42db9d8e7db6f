// The rules of the game, driving a TableView. Every operation reads and changes the one
// GameState; randomness comes from the injected RandomSource.
#pragma once

#include <array>
#include <vector>

#include "ai/chain_search.h"
#include "engine/strong_player.h"
#include "engine/table_view.h"
#include "model/game_state.h"
#include "model/legality.h"
#include "model/random_source.h"
#include "model/timings.h"

namespace lumo {

class Engine {
  public:
    Engine(GameState& state, TableView& view, RandomSource& random);

    GameState& State() { return s_; }
    const GameState& State() const { return s_; }

    // Seats and turns.
    int SeatInPlay(int i) const { return lumo::SeatInPlay(s_.PlayerCount, i); }
    int SeatAfter(int k) const { return lumo::SeatAfter(s_.PlayerCount, s_.CurrentPlayer, k); }
    void SetCurrentPlayer(int seat);  // 0: the next seat
    void RunComputerSeats();

    // Dealing and the new-game reset.
    void DealRound();
    void ResetTable();

    // Playing a card.
    void PlayCard(int image, int seat);

    // Drawing and passing.
    void DrawCard(int seat);
    void StockClicked();
    void PassClicked();

    void ScoreRound(int jackRunLength);

    void ComputerTurn(int seat);

    // The computer seats that play strong (by index 1..4): they look ahead before each choice
    // instead of taking the heaviest chain. Seats played by a person are not affected. Off for
    // every seat until set.
    using StrongSeats = std::array<bool, kSeats + 1>;
    void SetStrongSeats(const StrongSeats& seats) { strongSeats_ = seats; }
    const StrongSeats& StrongSeatSet() const { return strongSeats_; }
    void SetStrongSearchSize(const StrongSearchSize& size) { strongSize_ = size; }

    // Input from the table: a left click on a hand picture, a right-button press on a hand
    // picture or the stock (shows a face-down card while the peek is on), Ctrl+F5.
    void HandCardClicked(int image);
    void Peek(int image);
    void TogglePeek() { s_.PeekMode = !s_.PeekMode; }

    // "Закончить игру", confirmed.
    void AbandonGame();

    // The hand picture of the seat that shows the card, or 0.
    int PictureOfCard(int seat, int card) const;

    // The back design was changed: the stock and the face-down cards show the new one.
    void ShowBackDesign();

    // After a saved game was read into the state: rebuilds the table-held fields and everything
    // the table shows from the stored fields alone, and leaves the game waiting for the user.
    void RestoreTable();

  private:
    // The table as it stands: hands, pile, the cards still to draw and the ordered suit.
    struct Snapshot {
        std::array<std::array<int32_t, kHandSlots + 1>, kSeats + 1> hands;
        std::array<int32_t, kCardCount> pile;
        std::array<int32_t, kCardCount + 1> stockToDraw;  // from the next card to draw on
        int32_t pileCount, stockLeft, orderedSuit, pileVacant;
        bool operator==(const Snapshot&) const = default;
    };

    // Puts a picture id (a face, the blank card, the back, the dimmed back) on a picture.
    void ShowPicture(int image, int pictureId);
    int FreeStockSlot(int start) const;
    void AutoPlayJack(int seat, int slot);
    void RefillStock();
    void TakeUpCard(int seat);
    int FirstFreeSlot(int seat) const;
    void ArmStock();
    void DisarmStock();
    // The turn moves on by advance seats, whose stock is armed.
    void PassTurn(int advance = 1);
    Hand HandOf(int seat) const;
    int TopForPlay() const { return s_.IsPileVacant() ? kAnyTop : s_.TopCard(); }
    void ShowHandCard(int seat, int image, int card);
    void ShowSeatNames();
    void MoveToPile(int image, int seat);
    void ForcedDraws(int count);
    void EndRound(int jackRunLength);
    void OrderSuit();
    bool RepeatsOwnRun(int seat);
    bool PlaysStrong(int seat) const { return s_.PlayerKind[seat] == 1 && strongSeats_[seat]; }
    ComputerMove ChooseComputerMove(int seat, const MoveList& moves);
    // A seed for one look-ahead, drawn from the table's random source.
    uint64_t SearchSeed();
    Snapshot Take() const;

    GameState& s_;
    TableView& view_;
    RandomSource& random_;
    ChainSearch search_;
    bool chainRunning_ = false;
    bool pendingDeal_ = false;
    StrongSeats strongSeats_{};
    StrongSearchSize strongSize_;
    // The uninterrupted run of moves of one computer seat, to notice a table that repeats.
    struct Run {
        int seat = 0;
        std::vector<Snapshot> seen;
    } run_;
};

}  // namespace lumo
