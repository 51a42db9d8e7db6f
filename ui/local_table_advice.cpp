// The advice: what the strong computer would do in the place of the person to move. It searches
// a copy of the table with every card that seat cannot see dealt afresh, on a thread of its own,
// and the table marks its choice once it arrives, if the table has not moved on meanwhile.
#include <QCoreApplication>
#include <QThread>

#include "ai/split_mix.h"
#include "ai/strong_player.h"
#include "model/cards.h"
#include "model/random_source.h"
#include "model/rules.h"
#include "ui/local_table.h"
#include "ui/table_hints.h"
#include "ui/table_status.h"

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

// The suit the strong player orders after the jack it advises, worked out on the table as it
// will be once the jack lies; 0 for any other move.
int SuitAfterJack(const GameState& asked, int seat, const Move& move, uint64_t seed) {
    if (move.kind != Move::Kind::Lay || !IsJack(move.card)) return 0;
    GameState after = asked;
    GeneratorSource coins(seed);
    if (!ApplySilently(after, move, coins) || after.phase != Phase::OrderSuit) return 0;
    return ChooseStrongSuit(after, seat, Mix(seed));
}

}  // namespace

void LocalTable::Advise() {
    const int seat = SeatAwaitingPerson(state_);
    if (seat == 0 || state_.phase == Phase::OrderSuit || RemoteSeat(seat)) {
        scene_.Tell("Совет даётся, когда ваш ход");
        return;
    }
    if (adviceWorker_) return;  // one is under way
    scene_.Marks().ClearAdvice();
    const GameState asked = state_;
    auto answer = std::make_shared<Move>();
    const uint64_t seed = AdviceSeed(asked, seat);
    adviceWorker_.reset(QThread::create([asked, seat, seed, answer] {
        *answer = ChooseStrongMove(asked, seat, seed);
        answer->suit = SuitAfterJack(asked, seat, *answer, seed);
    }));
    connect(adviceWorker_.get(), &QThread::finished, this, [this, asked, answer] {
        adviceWorker_->wait();
        adviceWorker_.reset();
        AdviceArrived(asked, *answer);
    });
    adviceWorker_->start();
}

void LocalTable::FinishAdvice() {
    if (!adviceWorker_) return;
    adviceWorker_->wait();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void LocalTable::AdviceArrived(const GameState& asked, const Move& move) {
    if (frame_.TableMoving() || !SameTurn(asked, state_)) return;
    const int seat = asked.CurrentPlayer;
    if (!scene_.Marks().MarkAdvice(seat, move)) return;
    scene_.Tell("Совет: " + WhyAdvised(state_, seat, move));
    // The advised jack, once laid, offers the suit the advice named.
    advisedJack_ = move.suit > 0 ? move : Move();
}

}  // namespace lumo
