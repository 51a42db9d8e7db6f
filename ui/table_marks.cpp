// The marks that help a person to move: the hints on the cards that may be laid, the keyboard's
// focus over the hand of the person to move, and the advice's mark. The marks come from the one
// list of legal moves; they never change the game.
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "model/legality.h"
#include "ui/card_picture.h"
#include "ui/felt_pictures.h"
#include "ui/table_hints.h"
#include "ui/table_marks.h"

namespace lumo {

TableMarks::TableMarks(const GameState& state, FeltPictures& pictures, const TableLayout& layout,
                       QPushButton* passButton, QWidget* felt, Hooks hooks)
    : state_(state),
      pictures_(pictures),
      layout_(layout),
      passButton_(passButton),
      felt_(felt),
      hooks_(std::move(hooks)) {}

void TableMarks::ClearHints() {
    for (int image = 1; image <= kLastImage; ++image) {
        pictures_.At(image)->SetMarked(false);
        pictures_.At(image)->SetFocused(false);
    }
}

void TableMarks::RefreshHints() {
    // A seat played from another screen gets its hints there; at a table hosted elsewhere the
    // marks wait until the table waits for this seat.
    const bool hinted = hooks_.hinted();
    const HintMarks marks = hinted ? HintsFor(state_) : HintMarks{};
    for (int seat = 1; seat <= kSeats; ++seat)
        for (int slot = 0; slot < kHandSlots; ++slot)
            pictures_.At(HandImage(seat, slot))
                ->SetMarked(seat == marks.seat && marks.MarksSlot(slot));
    pictures_.At(kStockImage)->SetMarked(marks.stock);

    // A new turn, the focused card gone, or a hand that changed (a card drawn) while the focused
    // card cannot be laid: the focus starts again on the first card to lay. Otherwise it stays
    // where the player put it.
    const int seat = SeatAtThisScreen();
    const bool handChanged = seat != 0 && state_.Hands[seat] != focusHand_;
    const bool focusFits = focusSlot_ >= 0 && LegalMoves(state_, seat).MayLay(focusSlot_);
    if (seat != focusSeat_ || focusSlot_ < 0 || state_.Hands[seat][focusSlot_] == 0 ||
        (handChanged && !focusFits)) {
        focusSeat_ = seat;
        focusSlot_ = seat == 0 ? -1 : FirstFocus(state_, seat);
    }
    focusHand_ = seat == 0 ? Hand{} : state_.Hands[seat];
    ShowFocus();
}

// A seat played from another screen has its focus there.
int TableMarks::SeatAtThisScreen() const {
    const int seat = SeatAwaitingPerson(state_);
    return hooks_.remoteSeat(seat) ? 0 : seat;
}

void TableMarks::ShowFocus() {
    const int focused =
        focusShown_ && focusSeat_ != 0 && focusSlot_ >= 0 ? HandImage(focusSeat_, focusSlot_) : 0;
    // The focused card stands a little out of its hand, the advised card or stock a little more.
    const int lift = std::max(2, layout_.Scaled(6));
    const int adviceLift = std::max(3, layout_.Scaled(10));
    for (int image = 1; image <= kLastHandImage; ++image) {
        pictures_.At(image)->SetFocused(image == focused);
        pictures_.At(image)->SetLift(image == advisedImage_ ? adviceLift
                                     : image == focused     ? lift
                                                            : 0);
    }
    pictures_.At(kStockImage)->SetLift(advisedImage_ == kStockImage ? adviceLift : 0);
}

void TableMarks::HideFocus() {
    focusShown_ = false;
    ShowFocus();
}

void TableMarks::StepFocusByKey(int key, int seat) {
    // The first key only shows where the focus is.
    if (focusShown_) {
        if (key == Qt::Key_Home) focusSlot_ = StepFocus(state_, seat, -1, 1);
        if (key == Qt::Key_End) focusSlot_ = StepFocus(state_, seat, -1, -1);
        if (key == Qt::Key_Left) focusSlot_ = StepFocus(state_, seat, focusSlot_, -1);
        if (key == Qt::Key_Right) focusSlot_ = StepFocus(state_, seat, focusSlot_, 1);
    }
    focusShown_ = true;
    enterTakesAdvice_ = false;
    ShowFocus();
}

bool TableMarks::ShowFocusFirst() {
    if (focusShown_ && focusSlot_ >= 0) return false;
    focusShown_ = true;
    ShowFocus();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The advice's mark

bool TableMarks::MarkAdvice(int seat, const Move& move) {
    ClearAdvice();
    if (move.kind == Move::Kind::Lay) {
        const int slot = state_.SlotOf(seat, move.card);
        if (slot < 0) return false;
        advisedImage_ = HandImage(seat, slot);
        focusSeat_ = seat;
        focusSlot_ = slot;
        focusHand_ = state_.Hands[seat];
        focusShown_ = true;
    } else if (move.kind == Move::Kind::Draw) {
        advisedImage_ = kStockImage;
    } else if (move.kind == Move::Kind::Pass) {
        passAdvised_ = true;
    }
    // No card's frame shows where Enter takes the stock or «Пас».
    enterTakesAdvice_ = move.kind == Move::Kind::Draw || move.kind == Move::Kind::Pass;
    if (enterTakesAdvice_) focusShown_ = false;
    if (advisedImage_ != 0) pictures_.At(advisedImage_)->SetAdvised(true);
    if (passAdvised_) {
        if (passAdviceFrame_ == nullptr) {
            passAdviceFrame_ = new QWidget(felt_);
            passAdviceFrame_->setObjectName(QStringLiteral("PassAdvice"));
            passAdviceFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
            passAdviceFrame_->setStyleSheet(QStringLiteral(
                "#PassAdvice { border: 3px solid rgb(30, 144, 255); border-radius: 5px; }"));
        }
        passAdviceFrame_->show();
    }
    ShowFocus();
    PlacePassAdvice();
    return true;
}

// The pass, when advised, gets a frame around its button, wherever the button now stands. (The
// advised card's lift is the focus's, ShowFocus.)
void TableMarks::PlacePassAdvice() {
    if (passAdvised_ && passAdviceFrame_ != nullptr) {
        const int rim = std::max(3, layout_.Scaled(4));
        passAdviceFrame_->setGeometry(passButton_->geometry().adjusted(-rim, -rim, rim, rim));
        passAdviceFrame_->raise();
    }
}

void TableMarks::ClearAdvice() {
    const bool shown = advisedImage_ != 0;
    if (shown) pictures_.At(advisedImage_)->SetAdvised(false);
    if (passAdviceFrame_ != nullptr) passAdviceFrame_->hide();
    advisedImage_ = 0;
    passAdvised_ = false;
    enterTakesAdvice_ = false;
    if (shown) ShowFocus();
}

}  // namespace lumo
