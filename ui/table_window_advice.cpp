// The advice: what the strong computer would do in the place of the person to move. It searches
// a copy of the table with every card that seat cannot see dealt afresh, on a thread of its own,
// and the window marks its choice once it arrives, if the table has not moved on meanwhile.
#include <QCoreApplication>
#include <QPushButton>
#include <QThread>

#include "ai/split_mix.h"
#include "ai/strong_player.h"
#include "ui/card_picture.h"
#include "ui/table_hints.h"
#include "ui/table_status.h"
#include "ui/table_window.h"

namespace lumo {

namespace {

// The same table gives the same advice however often it is asked: the search's seed comes from
// what the seat sees.
uint64_t AdviceSeed(const GameState& s, int seat) {
    uint64_t seed = Mix(static_cast<uint64_t>(seat));
    for (int card : s.Hands[seat])
        seed = Mix(seed ^ static_cast<uint64_t>(card));
    for (int i = 0; i < s.PileCount; ++i)
        seed = Mix(seed ^ static_cast<uint64_t>(s.Pile[i]) << 8);
    return Mix(seed ^ static_cast<uint64_t>(s.StockLeft()) << 16);
}

// Whether the table is still the one the advice was asked for.
bool SameTurn(const GameState& a, const GameState& b) {
    return a.phase == b.phase && a.CurrentPlayer == b.CurrentPlayer && a.Hands == b.Hands &&
           a.PileCount == b.PileCount && a.Pile == b.Pile && a.StockPos == b.StockPos &&
           a.OrderedSuit == b.OrderedSuit;
}

}  // namespace

void TableWindow::Advise() {
    // At a table hosted elsewhere the table here holds no hidden card to deal afresh.
    if (Joined()) return;
    const int seat = SeatAwaitingPerson(state_);
    if (seat == 0 || state_.phase == Phase::OrderSuit || RemoteSeat(seat)) {
        Tell("Совет даётся, когда ваш ход");
        return;
    }
    if (adviceWorker_) return;  // one is under way
    ClearAdvice();
    const GameState asked = state_;
    auto answer = std::make_shared<Move>();
    const uint64_t seed = AdviceSeed(asked, seat);
    adviceWorker_.reset(QThread::create(
        [asked, seat, seed, answer] { *answer = ChooseStrongMove(asked, seat, seed); }));
    connect(adviceWorker_.get(), &QThread::finished, this, [this, asked, answer] {
        adviceWorker_->wait();
        adviceWorker_.reset();
        AdviceArrived(asked, *answer);
    });
    adviceWorker_->start();
}

void TableWindow::FinishAdvice() {
    if (!adviceWorker_) return;
    adviceWorker_->wait();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void TableWindow::AdviceArrived(const GameState& asked, const Move& move) {
    if (TableMoving() || !SameTurn(asked, state_)) return;
    const int seat = asked.CurrentPlayer;
    ClearAdvice();
    if (move.kind == Move::Kind::Lay) {
        const int slot = state_.SlotOf(seat, move.card);
        if (slot < 0) return;
        advisedImage_ = HandImage(seat, slot);
    } else if (move.kind == Move::Kind::Draw) {
        advisedImage_ = kStockImage;
    } else if (move.kind == Move::Kind::Pass) {
        passAdvised_ = true;
    }
    if (advisedImage_ != 0) pictures_->At(advisedImage_)->SetAdvised(true);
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
    Tell("Совет: " + WhyAdvised(state_, seat, move));
}

// The pass, when advised, gets a frame around its button, wherever the button now stands. (The
// advised card's lift is the focus's, ShowFocus.)
void TableWindow::PlacePassAdvice() {
    if (passAdvised_ && passAdviceFrame_ != nullptr) {
        const int rim = std::max(3, layout_.Scaled(4));
        passAdviceFrame_->setGeometry(passButton_->geometry().adjusted(-rim, -rim, rim, rim));
        passAdviceFrame_->raise();
    }
}

void TableWindow::ClearAdvice() {
    const bool shown = advisedImage_ != 0;
    if (shown) pictures_->At(advisedImage_)->SetAdvised(false);
    if (passAdviceFrame_ != nullptr) passAdviceFrame_->hide();
    advisedImage_ = 0;
    passAdvised_ = false;
    if (shown) ShowFocus();
}

}  // namespace lumo
