#include "ui/local_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <algorithm>

#include "engine/event_pauses.h"
#include "engine/table_loop.h"
#include "model/names.h"
#include "model/scoring.h"
#include "net/net_host.h"
#include "ui/card_picture.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/network_part.h"
#include "ui/table_files.h"
#include "ui/table_status.h"

namespace lumo {

LocalTable::LocalTable(GameState& state, std::unique_ptr<RandomSource> random, TableFrame& frame,
                       TableScene& scene, TableDialogs dialogs, TableFiles& files)
    : state_(state),
      random_(random ? std::move(random) : std::make_unique<GeneratorSource>()),
      engine_(state_, *this, *random_),
      frame_(frame),
      scene_(scene),
      dialogs_(dialogs),
      files_(files) {}

LocalTable::~LocalTable() {
    if (adviceWorker_) adviceWorker_->wait();  // its answer is not wanted any more
    ++generation_;                             // nor a computer's move still being thought
}

void LocalTable::Show(const Event& e) {
    const EventPauses pauses = PausesAround(e, state_.MovePause);
    if (pauses.before) Pause(*pauses.before);
    scene_.QueueEvent(e);
    if (pauses.after) Pause(*pauses.after);
}

void LocalTable::Pause(int milliseconds) {
    const int waited = std::min(std::max(milliseconds, 0), thoughtMs_);
    thoughtMs_ = 0;
    scene_.Pace().Pause(milliseconds - waited, GlideMs(milliseconds));
}

void LocalTable::DropDecision() {
    ++generation_;  // a decision under way is thought again if the game goes on
    thinking_ = false;
    thoughtMs_ = 0;
}

// A game saved while the computer seats were moving (the window was closed in the middle of
// their moves) goes on with them at once: a click would otherwise act for a computer seat.
void LocalTable::RestoreAndGoOn() {
    engine_.RestoreTable();
    frame_.GoOn();
}

// ---------------------------------------------------------------------------------------------
// Who is next

bool LocalTable::GoOn() {
    const NextUp next = engine_.Next();
    switch (next.kind) {
        case NextUp::Kind::Computer:
            if (frame_.Held() && (engine_.TurnBegins() || frame_.StopRequested())) break;
            StartDecision();
            return true;
        case NextUp::Kind::AutoPass:
            Pause(PauseBeforeAutomaticMove(state_.MovePause));
            // Unless the seat passed meanwhile itself (a guest's «Пас» on its way).
            scene_.Pace().Then([this, next] {
                if (engine_.Next() == next) engine_.Play(Move::Pass());
            });
            return true;
        case NextUp::Kind::AutoDeal:
            if (frame_.Held()) break;
            Pause(PauseBeforeAutomaticMove(state_.MovePause));
            // A stop asked for during the pause keeps the deal for later.
            scene_.Pace().Then([this, next] {
                if (!frame_.Held() && engine_.Next() == next) engine_.Play(Move::Deal());
            });
            return true;
        default:
            break;
    }
    return false;
}

void LocalTable::Rest() {
    ShareTable();
    // A person who laid a jack orders its suit; a network seat's came with its move.
    const NextUp next = engine_.Next();
    if (next.kind == NextUp::Kind::Person && state_.phase == Phase::OrderSuit &&
        !RemoteSeat(next.seat) && !dialogs_.suit.Shown() && !frame_.Closing())
        OfferSuit();
}

// A computer that thought before its move has spent that much of the pause that follows: every
// level moves at the same pace. Its search runs on a worker, and the move comes back to this
// thread as a queued call.
void LocalTable::StartDecision() {
    const uint64_t generation = ++generation_;
    const ComputerDecision decision = engine_.Decide();
    if (!decision.Searches()) {
        Decided(generation, decision.Run(), 0);
        return;
    }
    thinking_ = true;
    scene_.Pace().BeginMoving();
    QPointer<LocalTable> table(this);
    QThread* worker = QThread::create([table, decision, generation] {
        QElapsedTimer thinking;
        thinking.start();
        const Move move = decision.Run();
        const int ms = static_cast<int>(std::min<qint64>(thinking.elapsed(), 60'000));
        QMetaObject::invokeMethod(
            qApp,
            [table, generation, move, ms] {
                if (table) table->Decided(generation, move, ms);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void LocalTable::Decided(uint64_t generation, const Move& move, int thoughtMs) {
    if (generation != generation_) return;  // the table changed meanwhile
    thinking_ = false;
    thoughtMs_ = thoughtMs;
    const int seat = state_.CurrentPlayer;
    const MovePauses pauses =
        PausesBeforeComputerMove(move, state_.HandClosed(seat), state_.MovePause);
    if (pauses.first) Pause(*pauses.first);
    if (pauses.second) Pause(*pauses.second);
    scene_.Pace().Then([this, move] { PlayComputerMove(move); });
}

void LocalTable::PlayComputerMove(const Move& move) {
    if (engine_.Next().kind != NextUp::Kind::Computer) return;  // the seat changed hands
    engine_.Play(move);
}

bool LocalTable::PersonToMove() const {
    return state_.RoundRunning() && state_.IsPerson(state_.CurrentPlayer) &&
           !RemoteSeat(state_.CurrentPlayer);
}

// ---------------------------------------------------------------------------------------------
// Input

// A click on a card of the seat to move lays it; a card that may not be laid, or one of another
// seat, shows the blank card for a moment.
void LocalTable::HandCardClicked(int image) {
    if (frame_.TableMoving()) return;  // aimed at a table that is changing
    const int seat = SeatOfImage(image);
    const int card = state_.Hands[seat][SlotOfImage(image)];
    if (seat == state_.CurrentPlayer && PersonToMove() && engine_.Play(Move::Lay(card))) return;
    if (seat == state_.CurrentPlayer && PersonToMove())
        scene_.Tell(WhyRefused(state_, card));
    else if (state_.RoundRunning())
        scene_.Tell("Сейчас ходит " + frame_.SeatName(state_.CurrentPlayer));
    scene_.FlashRefused(image);
}

// A computer seat's moves are its own, also while a menu holds them.
void LocalTable::StockClicked() {
    if (frame_.TableMoving()) return;
    engine_.Play(Move::Draw());
}

void LocalTable::PassClicked() {
    if (frame_.TableMoving()) return;
    engine_.Play(Move::Pass());
}

void LocalTable::DealClicked() {
    if (frame_.TableMoving()) return;
    engine_.Play(Move::Deal());
}

// A game under way, between two rounds too, is given up first once the player agrees; the
// friends at a table open to the network stay for the next one.
void LocalTable::NewGame() {
    frame_.FinishMoves();
    if (!GiveUpGameFirst()) return;
    engine_.Play(Move::Deal());
}

bool LocalTable::GiveUpGameFirst() {
    if (!state_.GameRunning()) return true;
    if (!frame_.Confirm(QStringLiteral("Закончить игру?"))) return false;
    engine_.AbandonGame();
    return true;
}

void LocalTable::EndGame() {
    if (frame_.Confirm(QStringLiteral("Закончить игру?"))) {
        CloseNetworkTable();
        engine_.AbandonGame();
    }
    scene_.Marks().RefreshHints();
    scene_.RepaintTable();
}

// The person who laid a jack orders its suit in the dialog, which stays open beside the table
// while the game waits; the suit is played as the person's next move.
void LocalTable::OfferSuit() {
    const bool advised =
        advisedJack_.suit > 0 && state_.PileCount > 0 && state_.TopCard() == advisedJack_.card;
    dialogs_.suit->Offer(advised ? advisedJack_.suit : engine_.SuitSuggestion());
    advisedJack_ = Move();
}

void LocalTable::SuitChosen() {
    if (state_.phase != Phase::OrderSuit || !PersonToMove()) return;
    const int suggestion = engine_.SuitSuggestion();
    const int suit = dialogs_.suit->ChosenSuit();
    engine_.Play(Move::OrderSuit(suit >= 1 && suit <= 4 ? suit : suggestion));
}

// ---------------------------------------------------------------------------------------------
// The seats' names, the menu, the statistics

QString LocalTable::SeatName(int seat) const {
    // A network seat goes by the name its guest joined with.
    if (RemoteSeat(seat))
        if (const QString name = network_->GuestName(*netTable_, seat); !name.isEmpty())
            return name;
    return dialogs_.players->ShownName(seat);
}

// A new game and other players may be asked for during a game as well: the game is given up
// first, once the player agrees. Behind the game over box the box offers the new game.
void LocalTable::ApplyMenuSet(MenuSet set) {
    const bool noGame = set != MenuSet::InGame;
    frame_.SetCommandEnabled("ChoosePlayers", true);
    frame_.SetCommandEnabled("EndGame", !noGame);
    frame_.SetCommandEnabled("SaveGame", !noGame);
    frame_.SetCommandEnabled("NewGame", set != MenuSet::FourthLetter);
    if (set == MenuSet::FourthLetter) return;
    frame_.SetCommandEnabled("LoadGame", noGame);
    ApplyHostingMenu();
}

void LocalTable::GameOverShown() {
    RecordGameInStatistics();
}

// A game that ended with a loser: a person under the name the table shows it by (one without a
// name as "Игрок N"), the computer under the level its seats played at.
void LocalTable::RecordGameInStatistics() {
    std::array<std::string, kSeats + 1> personNames;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (state_.IsComputer(seat)) continue;
        personNames[seat] = StoredSeatName(state_, seat);
        if (personNames[seat].empty())
            personNames[seat] = "Игрок " + std::to_string(dialogs_.players->ShownNumber(seat));
    }
    files_.RecordGame(SeatResultsOfGame(state_, scene_.RoundsWon(), engine_.Levels(), personNames));
}

// ---------------------------------------------------------------------------------------------
// The table open to the network, as the table itself asks it at every step: through the network
// library, which is open whenever a table is hosted.

bool LocalTable::RemoteSeat(int seat) const {
    return netTable_ != nullptr && seat >= 1 && seat <= kSeats &&
           network_->RemoteSeat(*netTable_, seat);
}

void LocalTable::CloseNetworkTable() {
    if (!Hosting()) return;
    network_->CloseAll(*netHost_);
    netTable_ = nullptr;
    // The sockets finish closing with the host, after this event.
    netHost_.release()->deleteLater();
    ApplyHostingMenu();
    scene_.ShowSeatNames();
    frame_.GoOnWhenFree();
}

void LocalTable::ShareTable() {
    if (netTable_ != nullptr) network_->Settled(*netTable_);
}

// While the table is open to the network its seats and its game stay as the guests know them;
// a table of the window's own may be left for another's, and its advice asked.
void LocalTable::ApplyHostingMenu() {
    frame_.SetCommandEnabled("OpenNetworkTable", !Hosting());
    frame_.SetCommandEnabled("Advise", true);
    frame_.SetCommandEnabled("JoinNetworkTable", !Hosting());
    frame_.SetCommandEnabled("LeaveNetworkTable", false);
    if (!Hosting()) return;
    frame_.SetCommandEnabled("ChoosePlayers", false);
    frame_.SetCommandEnabled("LoadGame", false);
}

}  // namespace lumo
