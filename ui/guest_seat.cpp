#include "ui/guest_seat.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>

#include "ai/suit_choice.h"
#include "engine/event_pauses.h"
#include "model/legality.h"
#include "model/rules.h"
#include "model/timings.h"
#include "net/net_guest.h"
#include "net/seat_view.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/table_files.h"
#include "ui/table_status.h"

namespace lumo {

namespace {

// What the host's farewell means for the player.
QString FarewellText(const QString& reason) {
    if (reason == QLatin1String("host_closed"))
        return QStringLiteral("Хозяин закрыл стол. Игра за ним окончена.");
    if (reason == QLatin1String("seat_taken_back"))
        return QStringLiteral("Ваше место за столом занято другим подключением с вашим ключом.");
    return QStringLiteral("Хозяин стола попрощался: «%1».").arg(reason.left(40));
}

// The seat's token is kept in the settings file, so that the window started again takes its seat
// back while the table lasts; a table that said goodbye, or no longer knows the token, has no
// seat to come back to.
QString KeptTableOf(const JoinRequest& request) {
    return KeptSeatTable(request.address, request.port, request.code);
}

void KeepGuestSeat(TableFiles& files, const GuestSession& session) {
    if (session.request.watch) return;  // a watcher holds no seat
    if (KeepSeat(files.Extra(), KeptTableOf(session.request), session.guest->Token()))
        files.WriteExtra();
}

void ForgetGuestSeat(TableFiles& files, const GuestSession& session) {
    if (session.request.watch) return;  // a seat kept for this table is not the watcher's
    if (!session.guest->ByeReason().isEmpty() ||
        session.joinRefusal.reason == QLatin1String("bad_token"))
        if (ForgetSeat(files.Extra(), KeptTableOf(session.request))) files.WriteExtra();
}

// The newest view waits, with whatever came after it; the rest is let go.
void Enqueue(GuestSession& session, GuestItem item) {
    session.queue.push_back(std::move(item));
    if (session.queue.size() <= kMostGuestItemsWaiting) return;
    auto newest = session.queue.end();
    for (auto at = session.queue.begin(); at != session.queue.end(); ++at)
        if (std::holds_alternative<GuestView>(*at)) newest = at;
    session.queue.erase(session.queue.begin(), newest);
    session.outOfStep = true;
}

}  // namespace

GuestSeat::GuestSeat(GameState& state, TableFrame& frame, TableScene& scene, TableDialogs dialogs,
                     TableFiles& files)
    : state_(state), frame_(frame), scene_(scene), dialogs_(dialogs), files_(files) {}

// The connection ends before the window it reports to.
GuestSeat::~GuestSeat() {
    delete watchNote_;
    if (left_ || session_.guest == nullptr) return;
    disconnect(session_.guest, nullptr, this, nullptr);
    delete session_.guest;
}

void GuestSeat::Leave() {
    if (left_) return;
    left_ = true;
    delete watchNote_;
    session_.leaving = true;
    session_.reconnect.stop();
    disconnect(session_.guest, nullptr, this, nullptr);
    session_.guest->Leave();
    session_.guest->deleteLater();
}

// The name the host gives a seat of this window, or its number when the host gave none.
QString GuestSeat::SeatName(int seat) const {
    const int host = session_.turn.Host(seat);
    for (const net::SeatInfo& info : session_.players)
        if (info.seat == host && !info.name.trimmed().isEmpty()) return info.name;
    return QStringLiteral("Место %1").arg(host);
}

void GuestSeat::StockClicked() {
    if (Watching()) return;
    if (LegalMoves(state_, kGuestSeat).draw) SendMove(Move::Draw());
}

void GuestSeat::PassClicked() {
    if (Watching()) return;
    if (LegalMoves(state_, kGuestSeat).pass) SendMove(Move::Pass());
}

void GuestSeat::Join(const JoinRequest& request, const net::LinkTimes& link) {
    session_.request = request;
    net::GuestSetup setup;
    setup.host = request.address;
    setup.port = request.port;
    setup.code = request.code;
    // The host reads a name in every join, though a watcher's sits at no seat.
    setup.name = request.watch ? QStringLiteral("Зритель") : request.name;
    setup.watch = request.watch;
    if (!request.watch) setup.token = KeptSeatToken(files_.Extra(), KeptTableOf(request));
    setup.autoPlay = false;  // the player moves, at the table
    setup.link = link;
    auto* guest = new net::NetGuest(setup, frame_.Window());
    session_.guest = guest;
    connect(guest, &net::NetGuest::Welcome, this, &GuestSeat::Welcomed);
    connect(guest, &net::NetGuest::EventArrived, this, &GuestSeat::EventArrived);
    connect(guest, &net::NetGuest::ViewChanged, this, &GuestSeat::ViewArrived);
    // New names settle onto the table in their turn, as a view of the table as it stands.
    connect(guest, &net::NetGuest::SeatsChanged, this, [this, guest] {
        if (guest->HasView()) ViewArrived();
    });
    connect(guest, &net::NetGuest::Refused, this, &GuestSeat::Refused);
    connect(guest, &net::NetGuest::Closed, this, [this, guest] {
        if (left_ || session_.guest != guest) return;
        session_.welcomed = false;
        // Taken up between two events of the table, and never inside the socket's own signal.
        QMetaObject::invokeMethod(
            this,
            [this, guest] {
                frame_.RunCommand([this, guest] {
                    if (!left_ && session_.guest == guest) ConnectionEnded();
                });
            },
            Qt::QueuedConnection);
    });
    session_.reconnect.setSingleShot(true);
    connect(&session_.reconnect, &QTimer::timeout, this, [this] {
        if (!left_ && !session_.guest->Connected()) session_.guest->Return();
    });
    // The moves tell what they do in the status line; that the window only watches stays there.
    if (auto* main = qobject_cast<QMainWindow*>(frame_.Window()); main && request.watch) {
        watchNote_ = new QLabel(QStringLiteral("Вы смотрите игру"), main);
        watchNote_->setObjectName(QStringLiteral("WatchNote"));
        main->statusBar()->addPermanentWidget(watchNote_);
    }
    scene_.Marks().ClearAdvice();
    scene_.Marks().ClearHints();
    scene_.SetDealButton(false);  // the host deals
    scene_.SetPassButton(false, false);
    ApplyMenuSet(MenuSet::NoGame);
    scene_.Tell(QStringLiteral("Подключаюсь к %1, порт %2…")
                    .arg(request.address)
                    .arg(request.port)
                    .toStdString());
    guest->Connect();
}

void GuestSeat::Welcomed() {
    GuestSession& session = session_;
    const bool back = session.everWelcomed;
    session.welcomed = session.everWelcomed = true;
    session.joinRefusal = {};
    session.reconnectAttempts = 0;
    session.movedAtStep = -1;
    KeepGuestSeat(files_, session);
    if (Watching())
        scene_.Tell("Вы смотрите игру");
    else
        scene_.Tell(back ? "Вы снова за столом" : "Вы за столом; игру ведёт хозяин стола");
}

void GuestSeat::EventArrived(const Event& event) {
    Enqueue(session_, event);
    frame_.GoOn();
}

void GuestSeat::ViewArrived() {
    net::NetGuest& guest = *session_.guest;
    if (guest.History().size() > kMostHistoryRows) {
        session_.fault = QStringLiteral("история счёта длиннее любой игры");
        guest.Leave();
        return;
    }
    Enqueue(session_, GuestView{guest.View(), guest.History(), guest.Players()});
    frame_.GoOn();
}

void GuestSeat::Refused(const net::RefusedMessage& refusal) {
    if (!session_.welcomed) {
        session_.joinRefusal = refusal;
        return;
    }
    // The host answers the moves in turn, and the table waits for one move at a time: the refusal
    // is of the move made from the view the table stands at.
    if (session_.movedAtStep != session_.step) return;
    session_.movedAtStep = -1;
    scene_.Tell("Ход не принят: " + refusal.text.toStdString());
    if (!frame_.TableMoving()) scene_.Marks().RefreshHints();
}

// The connection ended without the window leaving: the host said goodbye or would not seat it,
// or the connection broke or the host kept silent, which is mended while the host may still keep
// the seat.
void GuestSeat::ConnectionEnded() {
    if (left_ || session_.guest->Connected()) return;
    GuestSession& session = session_;
    const net::NetGuest& guest = *session.guest;
    ForgetGuestSeat(files_, session);
    const bool silent = guest.SilentHost() != net::NetGuest::Silence::None;
    if (!guest.ByeReason().isEmpty()) {
        frame_.EndGuestSession(FarewellText(guest.ByeReason()));
    } else if (!session.joinRefusal.reason.isEmpty()) {
        frame_.EndGuestSession(QStringLiteral("Хозяин стола не посадил вас за стол: %1.")
                                   .arg(session.joinRefusal.text));
    } else if (!guest.Fault().isEmpty() || !session.fault.isEmpty()) {
        frame_.EndGuestSession(
            QStringLiteral("С хозяином стола не договориться: %1. Вы вышли из-за стола.")
                .arg(guest.Fault().isEmpty() ? session.fault : guest.Fault()));
    } else if (!session.everWelcomed && !silent) {
        frame_.EndGuestSession(QStringLiteral("Не удалось подключиться к %1, порт %2.\n"
                                              "Проверьте адрес и порт и открыт ли стол.")
                                   .arg(session.request.address)
                                   .arg(session.request.port));
    } else if (session.reconnectAttempts >= kReconnectAttempts) {
        frame_.EndGuestSession(
            session.everWelcomed
                ? QStringLiteral("Связь со столом потеряна, вернуться за него не удалось.")
                : QStringLiteral("Хозяин стола %1, порт %2 не отвечает.\n"
                                 "Проверьте адрес и порт и открыт ли стол.")
                      .arg(session.request.address)
                      .arg(session.request.port));
    } else {
        // A host that says nothing is tried again as a dropped connection is.
        scene_.Tell(silent ? "Хозяин стола не отвечает, подключаюсь снова…"
                           : "Соединение потеряно, подключаюсь снова…");
        session.reconnect.start(ReconnectDelayMs(session.reconnectAttempts++));
        scene_.Marks().RefreshHints();
    }
}

// ---------------------------------------------------------------------------------------------
// What the host sent, played out

bool GuestSeat::PlayNext() {
    if (left_ || session_.queue.empty()) return false;
    if (frame_.Closing() || frame_.StopRequested()) return false;  // a close, an open menu
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget()) {
        // A dialog of another window closes without a word to this one: look again soon.
        if (!session_.lookingAgain)
            QTimer::singleShot(kHeldLookAgainMs, this, [this] {
                if (left_) return;
                session_.lookingAgain = false;
                frame_.GoOn();
            });
        session_.lookingAgain = true;
        return false;
    }
    scene_.Pace().Then([this] {
        if (!left_ && !session_.queue.empty()) PlayItem();
    });
    return true;
}

void GuestSeat::PlayItem() {
    GuestSession& session = session_;
    if (const auto* view = std::get_if<GuestView>(&session.queue.front())) {
        const GuestView item = *view;
        session.queue.pop_front();
        Settle(item);
        return;
    }
    const Event hostEvent = std::get<Event>(session.queue.front());
    session.queue.pop_front();
    if (!session.seated) return;  // nothing to play it onto before the first view
    Event event = LocalEvent(hostEvent, session.turn);
    // Further behind than a few moves, or than one chain of the host's moves: the table catches
    // up without pausing. (A long queue is not searched for its views at every event.)
    const bool behind =
        session.queue.size() > kEventsBeforeHurrying ||
        std::count_if(session.queue.begin(), session.queue.end(), [](const GuestItem& item) {
            return std::holds_alternative<GuestView>(item);
        }) > 1;
    const EventPauses pauses =
        PausesAroundSeen(event, session.previous, kGuestSeat, state_.MovePause);
    session.settled = false;
    if (!PlaySeenEvent(state_, event)) {
        session.outOfStep = true;
        return;
    }
    if (event.kind == Event::Kind::NewGame || event.kind == Event::Kind::NewRound)
        session.gameOverShown = false;
    if (!behind && pauses.before.value_or(0) > 0) scene_.Pace().Pause(*pauses.before);
    scene_.QueueEvent(event);
    if (!behind && pauses.after.value_or(0) > 0) scene_.Pace().Pause(*pauses.after);
    session.previous = event;
}

// The table as the host's view has it, drawn anew only where the events did not leave it so.
void GuestSeat::Settle(const GuestView& item) {
    GuestSession& session = session_;
    const SeatTurn turn(item.view.playerCount, item.view.seat);
    const bool seatsMoved = !session.seated || !(turn == session.turn);
    const bool namesChanged = session.players != item.players;
    session.turn = turn;
    session.seated = true;
    session.players = item.players;
    session.step = item.view.step;
    session.settled = true;
    if (session.movedAtStep != item.view.step) session.movedAtStep = -1;  // answered

    GameState seen = SeenTable(item.view, item.history, turn);
    seen.MovePause = state_.MovePause;
    seen.BackDesign = state_.BackDesign;
    if (Watching()) seen.PlayerKind[kGuestSeat] = 1;  // no seat here waits for a click
    // The hands the round's end shows everyone, face up as its score left the others.
    if (!seatsMoved && TakeRoundEndHands(state_, seen))
        for (int seat = 1; seat <= kSeats; ++seat)
            for (int slot = 0; slot < kHandSlots; ++slot)
                if (const int card = state_.Hands[seat][slot]; card > 0)
                    scene_.ShowHandCard(seat, slot, card);
    const bool same = !seatsMoved && !session.outOfStep && SameSeenTable(seen, state_);
    state_ = std::move(seen);
    session.outOfStep = false;
    if (!same) {
        ++session.redraws;
        if (state_.phase == Phase::NoGame)
            scene_.ShowEmptyTable();
        else
            scene_.ShowRestoredTable();
    } else if (namesChanged) {
        scene_.ShowSeatNames();
    }
    if (state_.phase == Phase::GameOver && !session.gameOverShown)
        scene_.ShowGameOver();
    else if (state_.phase == Phase::RoundOver)
        scene_.Tell("Следующую партию раздаёт хозяин стола");
}

bool GuestSeat::GuestToMove() const {
    if (left_ || Watching()) return false;
    const GuestSession& session = session_;
    return session.welcomed && session.seated && session.settled && session.queue.empty() &&
           !frame_.TableMoving() && session.movedAtStep < 0 && session.guest->Connected() &&
           session.step == session.guest->View().step && state_.RoundRunning() &&
           state_.phase != Phase::OrderSuit && state_.CurrentPlayer == kGuestSeat;
}

// ---------------------------------------------------------------------------------------------
// The guest's own moves

// As at a table of the window's own: a card that may not be laid, or one of another seat, shows
// the blank card for a moment and the status line says why.
void GuestSeat::HandCardClicked(int image) {
    const int seat = SeatOfImage(image);
    // The own move on its way, or the host's answer still being shown: as a click during a move.
    if (seat == kGuestSeat && state_.RoundRunning() && state_.CurrentPlayer == kGuestSeat &&
        !GuestToMove())
        return;
    if (frame_.TableMoving()) return;
    CardChosen(image);
}

void GuestSeat::CardChosen(int image) {
    if (Watching()) {
        scene_.Tell("Вы смотрите игру");
        scene_.FlashRefused(image);
        return;
    }
    const int seat = SeatOfImage(image);
    const int slot = SlotOfImage(image);
    const int card = state_.Hands[seat][slot];
    if (seat == kGuestSeat && GuestToMove()) {
        if (LegalMoves(state_, seat).MayLay(slot)) {
            Move move = Move::Lay(card);
            // The suit goes with a jack that asks for one, as the host's rules will see it.
            const net::SeatView& view = session_.guest->View();
            const uint64_t seed = static_cast<uint64_t>(view.step) * 0x9E3779B97F4A7C15ull;
            GameState after = net::TableFromView(view, session_.guest->History(), seed);
            GeneratorSource coins(seed);
            if (IsJack(card) && ApplySilently(after, move, coins) &&
                after.phase == Phase::OrderSuit) {
                move.suit = ChooseSuit(after.Hands[view.seat], coins);
                session_.jackAwaitingSuit = move;
                dialogs_.suit->Offer(move.suit);
                return;
            }
            SendMove(move);
            return;
        }
        scene_.Tell(WhyRefused(state_, card));
    } else if (state_.RoundRunning()) {
        scene_.Tell("Сейчас ходит " + frame_.SeatName(state_.CurrentPlayer));
    }
    scene_.FlashRefused(image);
}

// The suit dialog closed over a jack of the guest's.
void GuestSeat::SuitChosen() {
    std::optional<Move> move = std::exchange(session_.jackAwaitingSuit, std::nullopt);
    if (!move || !GuestToMove()) return;  // the table went on while the dialog was open
    const int suit = dialogs_.suit->ChosenSuit();
    if (suit >= 1 && suit <= 4) move->suit = suit;
    SendMove(*move);
}

void GuestSeat::SendMove(const Move& move) {
    if (Watching()) return;
    session_.movedAtStep = session_.step;
    scene_.Marks().ClearHints();
    scene_.Tell("");
    session_.guest->SendMove(move);
}

void GuestSeat::NewGame() {
    scene_.Tell("Новую игру раздаёт хозяин стола");
}

// A guest may leave the table and look at it as it likes; the game and its seats are the host's.
void GuestSeat::ApplyMenuSet(MenuSet) {
    for (const char* name : {"NewGame", "EndGame", "Advise", "SaveGame", "LoadGame",
                             "OpenNetworkTable", "ChoosePlayers", "JoinNetworkTable"})
        frame_.SetCommandEnabled(name, false);
    frame_.SetCommandEnabled("LeaveNetworkTable", true);
}

}  // namespace lumo
