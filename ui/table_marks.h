// The marks that help a person to move: the hints on the cards that may be laid, the keyboard's
// focus over the hand of the person to move, and the advice's mark. They lie on the scene's
// pictures and never change the game.
#pragma once

#include <functional>

#include "model/game_state.h"
#include "model/move.h"
#include "ui/table_layout.h"

class QPushButton;
class QWidget;

namespace lumo {

class FeltPictures;

class TableMarks {
  public:
    struct Hooks {
        // Whether the hint marks show for the turn that waits.
        std::function<bool()> hinted;
        // Whether a seat is played from another screen, where its marks are.
        std::function<bool(int seat)> remoteSeat;
    };
    TableMarks(const GameState& state, FeltPictures& pictures, const TableLayout& layout,
               QPushButton* passButton, QWidget* felt, Hooks hooks);

    void RefreshHints();
    void ClearHints();
    // The person whose move the table waits for, when that person sits at this screen.
    int SeatAtThisScreen() const;
    int FocusSeat() const { return focusSeat_; }
    int FocusSlot() const { return focusSlot_; }  // -1: none
    bool FocusShown() const { return focusShown_; }
    // The lifts of the focused and the advised card, at the table's scale.
    void ShowFocus();
    // The mouse took over: the focus shows again at the next key.
    void HideFocus();
    // A key of play: Home, End, Left, Right walk the focus (the first key only shows it).
    void StepFocusByKey(int key, int seat);
    // Enter with no focus shown shows it (false: it was shown, and the key lays its card).
    bool ShowFocusFirst();

    // False when the advised card is not in the seat's hand. The keys follow the advice: the
    // focus goes to the advised card, or Enter takes the advised draw or pass until a key walks
    // the focus elsewhere.
    bool MarkAdvice(int seat, const Move& move);
    bool EnterTakesAdvice() const { return enterTakesAdvice_; }
    void ClearAdvice();
    // The pass advice's frame follows its button.
    void PlacePassAdvice();
    int AdvisedImage() const { return advisedImage_; }  // 0: no card or stock advised
    bool PassAdvised() const { return passAdvised_; }

  private:
    const GameState& state_;
    FeltPictures& pictures_;
    const TableLayout& layout_;
    QPushButton* passButton_;
    QWidget* felt_;
    Hooks hooks_;

    int focusSeat_ = 0;
    int focusSlot_ = -1;
    Hand focusHand_{};         // the hand the focus was placed in
    bool focusShown_ = false;  // the player took to the keys; a mouse press hides it again
    int advisedImage_ = 0;
    bool passAdvised_ = false;
    bool enterTakesAdvice_ = false;  // the advised draw or pass, not a card
    QWidget* passAdviceFrame_ = nullptr;
};

}  // namespace lumo
