// The comforts of the table: the hint marks on the cards a person may lay, playing by the
// keyboard, and the glide of a moved card. The marks and what the keys may do come from the
// one list of legal moves; the keys act only through the same handlers as the mouse.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

#include "model/legality.h"
#include "model/timings.h"
#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/move_glides.h"
#include "ui/table_hints.h"
#include "ui/table_window.h"

namespace lumo {

void TableWindow::SetUpComforts() {
    motion_ = new CardMotion(felt_);
    glides_ = std::make_unique<MoveGlides>(*pictures_, *motion_);
    connect(parametersBox_->HintCheckBox, &QCheckBox::toggled, this, [this] {
        if (!TableMoving()) RefreshHints();
    });
}

// ---------------------------------------------------------------------------------------------
// The hint and the focus

void TableWindow::MovesBegin() {
    ClearHints();
    ClearAdvice();
    glides_->Reset();
}

// The marks of the turn that waits; a glide that no pause took is dropped.
void TableWindow::MovesEnd() {
    motion_->Drop();
    ShowTurnAfterGlide();  // a glide that no pause followed
    RefreshHints();
}

void TableWindow::ClearHints() {
    for (int image = 1; image <= kLastImage; ++image) {
        pictures_->At(image)->SetMarked(false);
        pictures_->At(image)->SetFocused(false);
    }
}

void TableWindow::RefreshHints() {
    // A seat played from another screen gets its hints there; at a table hosted elsewhere the
    // marks wait until the table waits for this seat.
    const bool hinted = parametersBox_->HintMoves() && !RemoteSeat(state_.CurrentPlayer) &&
                        (!Joined() || GuestToMove());
    const HintMarks marks = hinted ? HintsFor(state_) : HintMarks{};
    for (int seat = 1; seat <= kSeats; ++seat)
        for (int slot = 0; slot < kHandSlots; ++slot)
            pictures_->At(HandImage(seat, slot))
                ->SetMarked(seat == marks.seat && marks.MarksSlot(slot));
    pictures_->At(kStockImage)->SetMarked(marks.stock);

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

// The person whose move the table waits for, when that person sits at this screen; a seat played
// from another screen has its focus there.
int TableWindow::SeatAtThisScreen() const {
    const int seat = SeatAwaitingPerson(state_);
    return RemoteSeat(seat) ? 0 : seat;
}

void TableWindow::ShowFocus() {
    const int focused =
        focusShown_ && focusSeat_ != 0 && focusSlot_ >= 0 ? HandImage(focusSeat_, focusSlot_) : 0;
    // The focused card stands a little out of its hand, the advised card or stock a little more.
    const int lift = std::max(2, layout_.Scaled(6));
    const int adviceLift = std::max(3, layout_.Scaled(10));
    for (int image = 1; image <= kLastHandImage; ++image) {
        pictures_->At(image)->SetFocused(image == focused);
        pictures_->At(image)->SetLift(image == advisedImage_ ? adviceLift
                                      : image == focused     ? lift
                                                             : 0);
    }
    pictures_->At(kStockImage)->SetLift(advisedImage_ == kStockImage ? adviceLift : 0);
}

// ---------------------------------------------------------------------------------------------
// The keys

// The keys of play reach the table only from the table itself: not from a dialog, a menu that
// is open, or the help window.
bool TableWindow::PlaysByKeyboard(QObject* watched) const {
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this) return false;
    return QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr;
}

bool TableWindow::HandlePlayKey(QKeyEvent* e) {
    if (TableMoving()) return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;

    // "Раздать" takes Enter whatever has the focus; a focused button presses itself.
    if (dealButton_->isVisible()) {
        if (!enter || dealButton_->hasFocus()) return false;
        DealClicked();
        return true;
    }

    const int seat = SeatAtThisScreen();
    if (seat == 0) return false;
    if (seat != focusSeat_) RefreshHints();
    const MoveList moves = LegalMoves(state_, seat);
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            // The first key only shows where the focus is.
            if (focusShown_) {
                if (key == Qt::Key_Home) focusSlot_ = StepFocus(state_, seat, -1, 1);
                if (key == Qt::Key_End) focusSlot_ = StepFocus(state_, seat, -1, -1);
                if (key == Qt::Key_Left) focusSlot_ = StepFocus(state_, seat, focusSlot_, -1);
                if (key == Qt::Key_Right) focusSlot_ = StepFocus(state_, seat, focusSlot_, 1);
            }
            focusShown_ = true;
            ShowFocus();
            return true;
        case Qt::Key_Insert:
        case Qt::Key_Plus:
            if (moves.draw) StockClicked();
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Minus:
            if (moves.pass && passButton_->isVisible() && passButton_->isEnabled()) PassClicked();
            return true;
        default:
            break;
    }
    if (!enter) return false;
    if (!focusShown_ || focusSlot_ < 0) {
        focusShown_ = true;
        ShowFocus();
        return true;
    }
    // A card that may not be laid is refused as a click on it is.
    HandCardClicked(HandImage(seat, focusSlot_));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The glides

void TableWindow::NoteLeaving(int image) {
    if (image == 0) {  // the whole table is cleared
        glides_->Reset();
        turnAfterGlide_ = 0;
    } else if (TableMoving())
        glides_->Leaving(image);
}

void TableWindow::NoteArrival(int image, bool wasEmpty, const QPixmap& before) {
    if (TableMoving()) glides_->Arrived(image, wasEmpty, before);
}

}  // namespace lumo
