// The window as a guest at a table hosted elsewhere: «Подключиться к столу…». The host's game is
// the one authority. The window keeps a table of what its seat sees, plays the host's events
// onto it with its own pauses and glides, checks it against each view the host sends, and sends
// its player's clicks and keys to the host as moves.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>

#include "ai/suit_choice.h"
#include "engine/event_pauses.h"
#include "model/legality.h"
#include "model/rules.h"
#include "model/timings.h"
#include "net/net_guest.h"
#include "net/seat_view.h"
#include "ui/dialogs/on_screen.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/guest_session.h"
#include "ui/score_grid.h"
#include "ui/table_status.h"
#include "ui/table_window.h"

namespace lumo {

namespace {

std::optional<JoinRequest> AskJoin(QWidget* parent, const JoinRequest& last) {
    JoinDialog dialog(last, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Request();
}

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
    if (KeepSeat(files.Extra(), KeptTableOf(session.request), session.guest->Token()))
        files.WriteExtra();
}

void ForgetGuestSeat(TableFiles& files, const GuestSession& session) {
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

net::NetGuest* TableWindow::NetworkGuest() const {
    return guest_ ? guest_->guest : nullptr;
}

int TableWindow::HostSeatOf(int seat) const {
    return guest_ && guest_->seated ? guest_->turn.Host(seat) : 0;
}

int TableWindow::GuestRedraws() const {
    return guest_ ? guest_->redraws : 0;
}

void TableWindow::JoinNetworkTable() {
    if (Hosting() || Joined()) return;
    if (state_.GameRunning() &&
        !Confirm(QStringLiteral("Идущая игра будет закончена. Подключиться к столу?")))
        return;
    ExtraSettings& extra = files_.Extra();
    JoinRequest last{extra.joinAddress, extra.joinPort, QString(), extra.joinName};
    // The first time, the name typed for the player at this screen.
    for (int i = 0; i < playersBox_->PlayerCount() && last.name.isEmpty(); ++i)
        if (const int seat = SeatInPlay(playersBox_->PlayerCount(), i);
            playersBox_->PlayerKind(seat) == 0 && !playersBox_->NetworkSeat(seat))
            last.name = playersBox_->NameEdit(seat)->text().trimmed().left(net::kMaxNameChars);
    const std::optional<JoinRequest> asked = askJoinTable ? askJoinTable() : AskJoin(this, last);
    if (!asked) return;
    // Whoever answered, nothing the host would refuse unread goes out.
    const JoinFields fields{asked->address, QString::number(asked->port), asked->code, asked->name};
    if (const QString problem = JoinProblem(fields); !problem.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Подключиться к столу"), problem);
        return;
    }
    const JoinRequest request = JoinRequestOf(fields);
    if (extra.joinAddress != request.address || extra.joinPort != request.port ||
        extra.joinName != request.name) {
        extra.joinAddress = request.address;
        extra.joinPort = request.port;
        extra.joinName = request.name;
        files_.WriteExtra();
    }
    if (state_.GameRunning()) engine_.AbandonGame();
    StartGuestSession(request);
}

void TableWindow::LeaveNetworkTable() {
    if (!Joined()) return;
    if (guest_->everWelcomed && state_.GameRunning() &&
        !Confirm(QStringLiteral("Покинуть стол? За ваше место будет играть компьютер хозяина.\n"
                                "Пока стол открыт, вы сможете вернуться на своё место: "
                                "подключитесь к нему снова с тем же кодом.")))
        return;
    EndGuestSession({});
}

void TableWindow::StartGuestSession(const JoinRequest& request) {
    guest_ = std::make_unique<GuestSession>();
    guest_->request = request;
    net::GuestSetup setup;
    setup.host = request.address;
    setup.port = request.port;
    setup.code = request.code;
    setup.name = request.name;
    setup.token = KeptSeatToken(files_.Extra(), KeptTableOf(request));
    setup.autoPlay = false;  // the player moves, at the table
    setup.link = guestLinkTimes;
    auto* guest = new net::NetGuest(setup, this);
    guest_->guest = guest;
    connect(guest, &net::NetGuest::Welcome, this, &TableWindow::GuestWelcomed);
    connect(guest, &net::NetGuest::EventArrived, this, &TableWindow::GuestEventArrived);
    connect(guest, &net::NetGuest::ViewChanged, this, &TableWindow::GuestViewArrived);
    // New names settle onto the table in their turn, as a view of the table as it stands.
    connect(guest, &net::NetGuest::SeatsChanged, this, [this, guest] {
        if (guest->HasView()) GuestViewArrived();
    });
    connect(guest, &net::NetGuest::Refused, this, &TableWindow::GuestRefused);
    connect(guest, &net::NetGuest::Closed, this, [this, guest] {
        if (!guest_ || guest_->guest != guest) return;
        guest_->welcomed = false;
        // Taken up between two events of the table, and never inside the socket's own signal.
        QMetaObject::invokeMethod(
            this,
            [this, guest] {
                RunCommand([this, guest] {
                    if (guest_ && guest_->guest == guest) GuestConnectionEnded();
                });
            },
            Qt::QueuedConnection);
    });
    guest_->reconnect.setSingleShot(true);
    connect(&guest_->reconnect, &QTimer::timeout, this, [this] {
        if (guest_ && !guest_->guest->Connected()) guest_->guest->Return();
    });
    peekMode_ = false;
    ClearAdvice();
    ClearHints();
    SetDealButton(false);  // the host deals
    SetPassButton(false, false);
    ApplyGuestMenu();
    Tell(QStringLiteral("Подключаюсь к %1, порт %2…")
             .arg(request.address)
             .arg(request.port)
             .toStdString());
    guest->Connect();
}

void TableWindow::EndGuestSession(const QString& notice) {
    if (!guest_) return;
    {
        const std::unique_ptr<GuestSession> session = std::move(guest_);
        session->leaving = true;
        session->reconnect.stop();
        disconnect(session->guest, nullptr, this, nullptr);
        session->guest->Leave();
        session->guest->deleteLater();
    }
    // An empty table of the window's own, as at the start.
    playersBox_->CopyInto(state_);
    PlayAtChosenLevels();
    engine_.ResetTable();
    ApplyMenuSet(MenuSet::NoGame);
    SetPassButton(false, false);
    SetDealButton(true);
    ScoreTableSetColour(ScoreColour::Menu);
    RefreshHints();
    Tell("");
    RepaintTable();
    if (!notice.isEmpty()) QMessageBox::information(this, QStringLiteral("Игра по сети"), notice);
}

void TableWindow::GuestWelcomed() {
    GuestSession& session = *guest_;
    const bool back = session.everWelcomed;
    session.welcomed = session.everWelcomed = true;
    session.joinRefusal = {};
    session.reconnectAttempts = 0;
    session.movedAtStep = -1;
    KeepGuestSeat(files_, session);
    Tell(back ? "Вы снова за столом" : "Вы за столом; игру ведёт хозяин стола");
}

void TableWindow::GuestEventArrived(const Event& event) {
    Enqueue(*guest_, event);
    PlayGuestQueue();
}

void TableWindow::GuestViewArrived() {
    net::NetGuest& guest = *guest_->guest;
    if (guest.History().size() > kMostHistoryRows) {
        guest_->fault = QStringLiteral("история счёта длиннее любой игры");
        guest.Leave();
        return;
    }
    Enqueue(*guest_, GuestView{guest.View(), guest.History(), guest.Players()});
    PlayGuestQueue();
}

void TableWindow::GuestRefused(const net::RefusedMessage& refusal) {
    if (!guest_->welcomed) {
        guest_->joinRefusal = refusal;
        return;
    }
    // The host answers the moves in turn, and the table waits for one move at a time: the refusal
    // is of the move made from the view the table stands at.
    if (guest_->movedAtStep != guest_->step) return;
    guest_->movedAtStep = -1;
    Tell("Ход не принят: " + refusal.text.toStdString());
    if (!TableMoving()) RefreshHints();
}

// The connection ended without the window leaving: the host said goodbye or would not seat it,
// or the connection broke or the host kept silent, which is mended while the host may still keep
// the seat.
void TableWindow::GuestConnectionEnded() {
    if (!guest_ || guest_->guest->Connected()) return;
    GuestSession& session = *guest_;
    const net::NetGuest& guest = *session.guest;
    ForgetGuestSeat(files_, session);
    const bool silent = guest.SilentHost() != net::NetGuest::Silence::None;
    if (!guest.ByeReason().isEmpty()) {
        EndGuestSession(FarewellText(guest.ByeReason()));
    } else if (!session.joinRefusal.reason.isEmpty()) {
        EndGuestSession(QStringLiteral("Хозяин стола не посадил вас за стол: %1.")
                            .arg(session.joinRefusal.text));
    } else if (!guest.Fault().isEmpty() || !session.fault.isEmpty()) {
        EndGuestSession(
            QStringLiteral("С хозяином стола не договориться: %1. Вы вышли из-за стола.")
                .arg(guest.Fault().isEmpty() ? session.fault : guest.Fault()));
    } else if (!session.everWelcomed && !silent) {
        EndGuestSession(QStringLiteral("Не удалось подключиться к %1, порт %2.\n"
                                       "Проверьте адрес и порт и открыт ли стол.")
                            .arg(session.request.address)
                            .arg(session.request.port));
    } else if (session.reconnectAttempts >= kReconnectAttempts) {
        EndGuestSession(
            session.everWelcomed
                ? QStringLiteral("Связь со столом потеряна, вернуться за него не удалось.")
                : QStringLiteral("Хозяин стола %1, порт %2 не отвечает.\n"
                                 "Проверьте адрес и порт и открыт ли стол.")
                      .arg(session.request.address)
                      .arg(session.request.port));
    } else {
        // A host that says nothing is tried again as a dropped connection is.
        Tell(silent ? "Хозяин стола не отвечает, подключаюсь снова…"
                    : "Соединение потеряно, подключаюсь снова…");
        session.reconnect.start(ReconnectDelayMs(session.reconnectAttempts++));
        RefreshHints();
    }
}

// ---------------------------------------------------------------------------------------------
// What the host sent, played out

void TableWindow::PlayGuestQueue() {
    GoOn();
}

bool TableWindow::PlayGuestNext() {
    if (!guest_ || guest_->queue.empty()) return false;
    if (closeRequested_ || StopRequested()) return false;  // a close, an open menu
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget()) {
        // A dialog of another window closes without a word to this one: look again soon.
        if (!guest_->lookingAgain)
            QTimer::singleShot(kHeldLookAgainMs, this, [this] {
                if (!guest_) return;
                guest_->lookingAgain = false;
                PlayGuestQueue();
            });
        guest_->lookingAgain = true;
        return false;
    }
    Then([this] {
        if (guest_ && !guest_->queue.empty()) PlayGuestItem();
    });
    return true;
}

void TableWindow::PlayGuestItem() {
    GuestSession& session = *guest_;
    if (const auto* view = std::get_if<GuestView>(&session.queue.front())) {
        const GuestView item = *view;
        session.queue.pop_front();
        SettleGuestTable(item);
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
    if (!behind && pauses.before.value_or(0) > 0) Pause(*pauses.before);
    Then([this, event] {
        DrawEvent(event);
        EventDrawn(event);
    });
    if (!behind && pauses.after.value_or(0) > 0) Pause(*pauses.after);
    session.previous = event;
}

// The table as the host's view has it, drawn anew only where the events did not leave it so.
void TableWindow::SettleGuestTable(const GuestView& item) {
    GuestSession& session = *guest_;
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
    // The hands the round's end shows everyone, face up as its score left the others.
    if (!seatsMoved && TakeRoundEndHands(state_, seen))
        for (int seat = 1; seat <= kSeats; ++seat)
            for (int slot = 0; slot < kHandSlots; ++slot)
                if (const int card = state_.Hands[seat][slot]; card > 0)
                    ShowHandCard(seat, slot, card);
    const bool same = !seatsMoved && !session.outOfStep && SameSeenTable(seen, state_);
    state_ = std::move(seen);
    session.outOfStep = false;
    if (!same) {
        ++session.redraws;
        if (state_.phase == Phase::NoGame) {
            scoreTable_->Reset(state_.PlayerCount);
            ClearAllPictures();
            SetStockLook(StockLook::Offered);
            SetPassButton(false, false);
            SetDealButton(false);
            ShowSeatNames();
            ShowTurn(0);
        } else {
            ShowRestoredTable();
        }
    } else if (namesChanged) {
        ShowSeatNames();
    }
    if (state_.phase == Phase::GameOver && !session.gameOverShown)
        ShowGameOver();
    else if (state_.phase == Phase::RoundOver)
        Tell("Следующую партию раздаёт хозяин стола");
}

bool TableWindow::GuestToMove() const {
    if (!guest_) return false;
    const GuestSession& session = *guest_;
    return session.welcomed && session.seated && session.settled && session.queue.empty() &&
           !TableMoving() && session.movedAtStep < 0 && session.guest->Connected() &&
           session.step == session.guest->View().step && state_.RoundRunning() &&
           state_.phase != Phase::OrderSuit && state_.CurrentPlayer == kGuestSeat;
}

// ---------------------------------------------------------------------------------------------
// The guest's own moves

// As at a table of the window's own: a card that may not be laid, or one of another seat, shows
// the blank card for a moment and the status line says why.
void TableWindow::GuestCardClicked(int image) {
    const int seat = SeatOfImage(image);
    // The own move on its way, or the host's answer still being shown: as a click during a move.
    if (seat == kGuestSeat && state_.RoundRunning() && state_.CurrentPlayer == kGuestSeat &&
        !GuestToMove())
        return;
    if (TableMoving()) return;
    GuestCardChosen(image);
}

void TableWindow::GuestCardChosen(int image) {
    const int seat = SeatOfImage(image);
    const int slot = SlotOfImage(image);
    const int card = state_.Hands[seat][slot];
    if (seat == kGuestSeat && GuestToMove()) {
        if (LegalMoves(state_, seat).MayLay(slot)) {
            Move move = Move::Lay(card);
            // The suit goes with a jack that asks for one, as the host's rules will see it.
            const net::SeatView& view = guest_->guest->View();
            const uint64_t seed = static_cast<uint64_t>(view.step) * 0x9E3779B97F4A7C15ull;
            GameState after = net::TableFromView(view, guest_->guest->History(), seed);
            GeneratorSource coins(seed);
            if (IsJack(card) && ApplySilently(after, move, coins) &&
                after.phase == Phase::OrderSuit) {
                move.suit = ChooseSuit(after.Hands[view.seat], coins);
                guest_->jackAwaitingSuit = move;
                suitDialog_->Offer(move.suit);
                return;
            }
            SendGuestMove(move);
            return;
        }
        Tell(WhyRefused(state_, card));
    } else if (state_.RoundRunning()) {
        Tell("Сейчас ходит " + SeatName(state_.CurrentPlayer));
    }
    FlashRefused(image);
}

// The suit dialog closed over a jack of the guest's.
void TableWindow::GuestSuitChosen() {
    std::optional<Move> move = std::exchange(guest_->jackAwaitingSuit, std::nullopt);
    if (!move || !GuestToMove()) return;  // the table went on while the dialog was open
    const int suit = suitDialog_->ChosenSuit();
    if (suit >= 1 && suit <= 4) move->suit = suit;
    SendGuestMove(*move);
}

void TableWindow::SendGuestMove(const Move& move) {
    guest_->movedAtStep = guest_->step;
    ClearHints();
    Tell("");
    guest_->guest->SendMove(move);
}

// A guest may leave the table and look at it as it likes; the game and its seats are the host's.
void TableWindow::ApplyGuestMenu() {
    const bool joined = Joined();
    if (joined)
        for (const char* name : {"NewGame", "EndGame", "Advise", "SaveGame", "LoadGame",
                                 "OpenNetworkTable", "ChoosePlayers"})
            SetCommandEnabled(name, false);
    else
        SetCommandEnabled("Advise", true);
    SetCommandEnabled("JoinNetworkTable", !joined && !Hosting());
    SetCommandEnabled("LeaveNetworkTable", joined);
}

bool TableWindow::Confirm(const QString& question) {
    return confirmAbandon ? confirmAbandon() : AskYesNo(this, question);
}

GameState TableWindow::OwnSettings() const {
    GameState own;
    playersBox_->CopyInto(own);
    own.MovePause = state_.MovePause;
    own.BackDesign = state_.BackDesign;
    return Joined() ? own : state_;
}

}  // namespace lumo
