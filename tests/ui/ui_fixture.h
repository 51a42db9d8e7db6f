// The real table window with a scripted shuffle, for the UI tests. Pauses are written down with
// what a watched picture showed at that moment, so a flash or a peek can be seen although it
// takes no time; and so is the event loop's depth at each move applied and each event shown.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/timings.h"
#include "recording_view.h"
#include "resources/picture_names.h"
#include "table_fixture.h"
#include "ui/card_picture.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/score_grid.h"
#include "ui/table_layout.h"
#include "ui/table_scene.h"
#include "ui/table_window.h"

namespace lumo::testing {

class WatchedWindow : public TableWindow {
  public:
    explicit WatchedWindow(std::vector<int> positions)
        : TableWindow(MakeSource(std::move(positions))), told_(*this) {
        Game().Subscribe(told_);
    }

    int watched = 0;                    // picture whose content each pause notes
    std::vector<QString> seenAtPauses;  // what it showed
    std::vector<int> pauses;
    std::ptrdiff_t deepestStack = 0;  // bytes below the first pause's frame
    std::function<void()> atPause;    // runs as each pause begins
    // The deepest event loop a move was applied in or an event drawn in, and how many were.
    int deepestLoop = 0;
    int eventsDrawn = 0;
    int eventsTold = 0;

    // The table waits for a person, a deal or nobody: no move under way, nothing left to show.
    bool AtRest() const { return !TableMoving(); }

  protected:
    void EventDrawn(const Event& event) override {
        ++eventsDrawn;
        NoteLoop();
        TableWindow::EventDrawn(event);
    }
    void PauseBegins(int milliseconds, int glideMs) override {
        pauses.push_back(milliseconds);
        if (atPause) atPause();
        if (watched != 0) seenAtPauses.push_back(Picture(watched)->PictureName());
        char marker = 0;
        const auto here = reinterpret_cast<std::intptr_t>(&marker);
        if (firstFrame_ == 0) firstFrame_ = here;
        deepestStack = std::max(deepestStack, firstFrame_ - here);
        TableWindow::PauseBegins(milliseconds, glideMs);
    }

  private:
    // The engine's listener: a move was applied.
    struct Told : TableView {
        explicit Told(WatchedWindow& w) : window(w) {}
        void Show(const Event&) override {
            ++window.eventsTold;
            window.NoteLoop();
        }
        WatchedWindow& window;
    } told_;
    void NoteLoop() { deepestLoop = std::max(deepestLoop, QThread::currentThread()->loopLevel()); }

    static std::unique_ptr<RandomSource> MakeSource(std::vector<int> positions) {
        auto source = std::make_unique<ScriptedSource>();
        source->positions = std::move(positions);
        return source;
    }
    std::intptr_t firstFrame_ = 0;
};

// The table has played out what it was told and rests: it waits for a person, a deal or nobody
// (a dialog it opened may be waiting, too).
inline bool Settle(TableWindow& window, int timeoutMs = 120000) {
    return QTest::qWaitFor([&] { return !window.TableMoving(); }, timeoutMs);
}

// Whether any table window is playing out moves.
inline bool AnyTableMoving() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* table = qobject_cast<TableWindow*>(widget); table && table->TableMoving())
            return true;
    return false;
}

// Every table window has played out what it was told, and no dialog it opened waits (the tests
// answer them).
inline bool SettleAll(int timeoutMs = 120000) {
    return QTest::qWaitFor(
        [] { return QApplication::activeModalWidget() == nullptr && !AnyTableMoving(); },
        timeoutMs);
}

// The event loop's level where the test waits: what a timer of the top level sees.
inline int TopLevel() {
    int level = -1;
    QTimer::singleShot(0, [&level] { level = QThread::currentThread()->loopLevel(); });
    if (!QTest::qWaitFor([&level] { return level >= 0; })) return -1;
    return level;
}

struct Seat {
    int kind = 0;    // 0 human, 1 computer
    int closed = 0;  // 1 face down
};

// A window after its first activation, set up for `players` seats as the players dialog would
// leave it, with the first cards of the stock in the given order.
inline std::unique_ptr<WatchedWindow> OpenTable(int players, std::vector<Seat> seats,
                                                const std::vector<int>& firstStockCards = {}) {
    auto window = std::make_unique<WatchedWindow>(
        firstStockCards.empty() ? std::vector<int>{} : StockOrder(firstStockCards));
    window->show();  // at the design size, where the table's scale is 1
    // A fresh table, whatever game an earlier window of the test left open.
    window->ParametersBox()->SetResumeGame(false);
    window->PrepareFirstGame();
    GameState& s = window->State();
    s.MovePause = 0;
    s.PlayerCount = players;
    for (int seat = 1; seat <= kSeats; ++seat) {
        const Seat setup = seat - 1 < static_cast<int>(seats.size()) ? seats[seat - 1] : Seat{};
        s.PlayerKind[seat] = setup.kind;
        s.CardsClosed[seat] = setup.closed;
    }
    window->PlayersBox()->SetFrom(s);  // the names on the table come from the players dialog
    window->Game().ResetTable();
    Settle(*window);
    return window;
}

// Answers every modal box that opens with the button of the given text (or closes it).
class ModalAnswerer : public QObject {
  public:
    explicit ModalAnswerer(QString button = {}) : button_(std::move(button)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
        timer_.start();
    }
    int answered = 0;
    QString lastText;
    // Runs while the box is still open, before it is answered.
    std::function<void(QWidget*)> beforeAnswer;

  private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) lastText = box->text();
        if (auto* over = qobject_cast<GameOverDialog*>(modal))
            lastText = over->GameOverHeading->text();
        ++answered;
        if (beforeAnswer) beforeAnswer(modal);
        for (auto* b : modal->findChildren<QPushButton*>()) {
            if (!button_.isEmpty() && b->text() == button_) {
                b->click();
                return;
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
    QString button_;
    QTimer timer_;
};

// Seat 2 to move in a three-seat round near its end: two cards in each hand, the rest in the
// stock, and the draw already taken. Saved, it is a game the window can open and play on.
inline void LayTwoCardsEach(Table& t) {
    t.Pile({C(1, 9)});
    t.Hand(1, {C(2, 6), C(4, 10)});
    t.Hand(2, {C(1, 10), C(3, 6)});
    t.Hand(3, {C(1, kQueen), C(2, 7)});
    t.StockRest();
    t.state.phase = Phase::Drawn;
}

// Ends a round as the table sees it: `out` goes out by laying `last` on the pile its dealer
// emptied; every other seat in play holds the cards given for it.
inline void ScoreRoundOn(TableWindow& window, int out, int last,
                         std::map<int, std::vector<int>> hands) {
    GameState& s = window.State();
    for (auto& hand : s.Hands)
        hand.fill(0);
    s.HandCount.fill(0);
    hands[out] = {last};
    for (const auto& [seat, cards] : hands) {
        int slot = 0;
        for (int card : cards)
            s.Hands[seat][slot++] = card;
        s.HandCount[seat] = slot;
    }
    s.Pile.fill(0);
    s.PileCount = 0;
    s.OrderedSuit = 0;
    s.CurrentPlayer = out;
    s.phase = Phase::MustLay;
    QVERIFY(window.Game().Play(Move::Lay(last)));
    SettleAll();
}

// Every card of a seat's hand shows its readable corner (its index): no card in front of it
// (later among the table's children) covers that corner.
inline bool StackingHolds(const TableWindow& window, int seat) {
    const QObjectList order = const_cast<TableWindow&>(window).Felt()->children();
    for (int a = 0; a < kHandSlots; ++a) {
        CardPicture* behind = window.Picture(HandImage(seat, a));
        if (behind->Empty()) continue;
        const QRect corner(
            behind->pos(),
            QSize(static_cast<int>(std::ceil(TableLayout::kReadableAcross * behind->width())),
                  static_cast<int>(std::ceil(TableLayout::kReadableDown * behind->height()))));
        for (int b = 0; b < kHandSlots; ++b) {
            CardPicture* front = window.Picture(HandImage(seat, b));
            if (b == a || front->Empty() || order.indexOf(front) < order.indexOf(behind)) continue;
            if (front->geometry().intersects(corner)) return false;
        }
    }
    return true;
}

// The cards of a seat lie closed up in the order of their slots, at the places the layout
// gives a hand of that many cards.
inline bool HandClosedUp(const TableWindow& window, int seat) {
    std::vector<CardPicture*> shown;
    for (int slot = 0; slot < kHandSlots; ++slot)
        if (!window.Picture(HandImage(seat, slot))->Empty())
            shown.push_back(window.Picture(HandImage(seat, slot)));
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        const QRect at = shown[i]->geometry().translated(0, shown[i]->Lift());
        if (at != window.Layout().CardPlace(seat, i, count)) return false;
    }
    return true;
}

// How many cards a seat's hand shows, and the place among them of a hand picture's card.
inline int HandSize(const TableWindow& window, int seat) {
    int count = 0;
    for (int slot = 0; slot < kHandSlots; ++slot)
        count += window.Picture(HandImage(seat, slot))->Empty() ? 0 : 1;
    return count;
}
inline int SeatIndex(const TableWindow& window, int image) {
    int index = 0;
    for (int slot = 0; slot < SlotOfImage(image); ++slot)
        index += window.Picture(HandImage(SeatOfImage(image), slot))->Empty() ? 0 : 1;
    return index;
}

// What the turn badge by a seat says ("" when it does not show).
inline QString BadgeOf(const TableWindow& window, int seat) {
    const QLabel* badge = window.Scene()->TurnBadge(seat);
    return badge->isHidden() ? QString() : badge->text();
}

inline QString Face(int card) {
    return QString::fromStdString(CardPictureName(card));
}

constexpr int Id(int suit, int value) {
    return CardId(suit, value);
}

// Two players, seat 1 deals: the stock's odd cards go to seat 3, the even ones to seat 1, the
// ninth is turned up and the tenth is the next draw. A plain up-card lets seat 3 move first.
inline std::vector<int> TwoPlayerDeal(std::vector<int> seat3, std::vector<int> seat1, int upCard,
                                      int nextDraw) {
    std::vector<int> order;
    for (size_t i = 0; i < 4; ++i) {
        order.push_back(seat3[i]);
        order.push_back(seat1[i]);
    }
    order.push_back(upCard);
    order.push_back(nextDraw);
    return order;
}

}  // namespace lumo::testing
