// The events of the game drawn on the table: which picture shows what, the stock's look, the
// buttons and the score table. The state may be a move ahead while the events of that move play
// out, so what changes is taken from the event.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>

#include "model/cards.h"
#include "model/names.h"
#include "model/scoring.h"
#include "resources/picture_names.h"
#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/felt_pictures.h"
#include "ui/guest_table.h"
#include "ui/score_grid.h"
#include "ui/score_panel.h"
#include "ui/table_scene.h"
#include "ui/table_status.h"

namespace lumo {

namespace {

// A card as a person says it: «Семёрка червей».
QString SpokenCard(int card) {
    static const char* const kRanks[] = {"Шестёрка", "Семёрка", "Восьмёрка", "Девятка", "Десятка",
                                         "Валет",    "Дама",    "Король",    "Туз"};
    static const char* const kSuits[] = {"пик", "треф", "бубён", "червей"};
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kRanks[(card - 1) % 9]),
                                       QString::fromUtf8(kSuits[CardSuit(card) - 1]));
}

QString SpokenSuit(int suit) {
    static const char* const kSuits[] = {"пики", "трефы", "бубны", "червы"};
    return suit >= 1 && suit <= 4
               ? QStringLiteral("Заказана масть: %1").arg(QString::fromUtf8(kSuits[suit - 1]))
               : QString();
}

QString SpokenStock(int left) {
    return QStringLiteral("Колода, %1 %2")
        .arg(left)
        .arg(QString::fromUtf8(RussianPlural(left, "карта", "карты", "карт")));
}

// What a screen reader says of a picture showing `pictureId`.
QString SpokenPicture(int image, int pictureId, const GameState& state) {
    if (image == kStockImage) return SpokenStock(state.StockLeft());
    if (pictureId >= 1 && pictureId <= kCardCount)
        return image == kPileImage ? QStringLiteral("Сброс: %1").arg(SpokenCard(pictureId))
                                   : SpokenCard(pictureId);
    if (pictureId == kPictureBack || pictureId == kPictureBackDimmed)
        return QStringLiteral("Закрытая карта");
    return {};
}

// The window's focus, and a screen reader with it, rests in the hand of the person to move,
// unless a control of the window holds it.
void FocusHand(QWidget& window, FeltPictures& pictures, int seat) {
    const QWidget* now = window.focusWidget();
    if (now != nullptr && now->isVisible() && now->isEnabled() &&
        qobject_cast<const CardPicture*>(now) == nullptr)
        return;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        if (!pictures.ShowsCard(HandImage(seat, slot))) continue;
        pictures.At(HandImage(seat, slot))->setFocus(Qt::OtherFocusReason);
        return;
    }
}

}  // namespace

void TableScene::DrawEvent(const Event& e) {
    using Kind = Event::Kind;
    if (e.kind == Kind::NewGame) TakeStoryTable();
    switch (e.kind) {
        case Kind::NewGame:
            ShowNewGame();
            Tell("");
            break;
        case Kind::NewRound:
            ShowNewRound(e.seat);
            Tell("");
            break;
        case Kind::CardDealt:
        case Kind::CardDrawn:
            if (e.card == 0) break;  // nothing to draw
            ShowHandCard(e.seat, e.slot, e.card);
            BringFront(HandImage(e.seat, e.slot), e.seat);
            break;
        case Kind::UpCardTurned:
            ShowPicture(kPileImage, e.card);
            break;
        case Kind::UpJackTaken:
            ClearPicture(kPileImage);
            ShowHandCard(e.seat, e.slot, e.card);
            BringFront(HandImage(e.seat, e.slot), e.seat);
            dealerMustLay_ = true;
            CloseStock();
            SetPassButton(true, false);  // shown, but not before a card is laid
            break;
        case Kind::StockClosed:
            // A computer's own draw leaves the stock as it was; it passes or lays at once. A seat
            // played from another screen has its «Пас» there.
            if (hooks_.remoteSeat(e.seat))
                SetStockLook(StockLook::Dimmed);
            else if (state_.IsPerson(e.seat))
                CloseStock();
            break;
        case Kind::StockRanOut:
            SetStockLook(StockLook::Gone);
            break;
        case Kind::StockRefilled:
            ShowPicture(kStockImage, kPictureBack);
            if (stockLook_ == StockLook::Gone) stockLook_ = StockLook::Offered;
            break;
        case Kind::CardLaid: {
            const int image = HandImage(e.seat, e.slot);
            ClearPicture(image);
            if (!e.onEmptyPile && !e.automatic) SendBack(image, e.seat);
            ShowPicture(kPileImage, e.card);
            if (e.answersOrder) ClearPicture(kSuitImage);
            dealerMustLay_ = false;
            Tell(WhatCardDoes(e.card, state_.PlayerCount));
            break;
        }
        case Kind::CardShown:
            ShowPicture(HandImage(e.seat, e.slot), e.card);
            break;
        case Kind::SuitOrdered:
            ShowPicture(kSuitImage, "ASK" + std::to_string(e.suit));
            pictures_->At(kSuitImage)->SetSpokenName(SpokenSuit(e.suit));
            Tell(SuitOrderedText(e.suit));
            break;
        case Kind::MovesAgain:
            OfferStock();
            break;
        case Kind::TurnPassed:
            // The marker moves once the card that passed the turn has landed.
            if (controls_->Motion()->Planned())
                turnAfterGlide_ = e.seat;
            else
                ShowTurn(e.seat);
            // The dealer who took the up-card jack has no stock to draw from before laying.
            if (!dealerMustLay_) OfferStock();
            break;
        case Kind::RoundScored:
            ShowRoundScored(e);
            break;
        case Kind::GameOver:
            ShowGameOver();
            break;
        case Kind::GameAbandoned:
            ShowAbandonedGame();
            break;
        case Kind::TableRestored:
            ShowRestoredTable();
            break;
    }
    // The log reads what the table shows now, never what was painted.
    story_.Tell(e);
    scorePanel_->ShowLog(story_.Lines());
    // A screen reader hears the log's newest line as the log's description.
    const QString newest =
        story_.Lines().empty() ? QString() : QString::fromStdString(story_.Lines().back());
    if (scorePanel_->Log()->accessibleDescription() != newest)
        scorePanel_->Log()->setAccessibleDescription(newest);
}

// ---------------------------------------------------------------------------------------------
// Pictures

void TableScene::ShowPicture(int image, int pictureId) {
    ShowPicture(image, PictureResourceName(pictureId, state_.BackDesign));
    pictures_->At(image)->SetSpokenName(SpokenPicture(image, pictureId, state_));
}

void TableScene::ShowPicture(int image, const std::string& resourceName) {
    const QString name = QString::fromStdString(resourceName);
    const bool wasEmpty = !pictures_->ShowsCard(image);
    const QPixmap before = pictures_->At(image)->Pixmap();
    pictures_->Show(image, name);
    if (wasEmpty && IsHandImage(image))
        pictures_->ArrangeHand(SeatOfImage(image), controls_->Layout());
    NoteArrival(image, wasEmpty, before);
}

// The hand closes up at once; the card that left glides from where it lay.
void TableScene::ClearPicture(int image) {
    NoteLeaving(image);
    const bool handCard = IsHandImage(image) && pictures_->ShowsCard(image);
    pictures_->Clear(image);
    if (handCard) pictures_->ArrangeHand(SeatOfImage(image), controls_->Layout());
}

void TableScene::ClearAllPictures() {
    controls_->WithdrawNewGame();  // the table is laid for something else than the game that ended
    NoteLeaving(0);
    pictures_->ClearAll();
    ShowTurn(0);
}

bool TableScene::ShowsCard(int image) const {
    return pictures_->ShowsCard(image);
}

// A closed hand shows backs while the round runs; once it is scored every hand lies face up
// (but for the cards of a table hosted elsewhere that never came here).
void TableScene::ShowHandCard(int seat, int slot, int card) {
    const bool faceDown = card == kHiddenCard || (state_.HandClosed(seat) && !handsOpen_);
    ShowPicture(HandImage(seat, slot), faceDown ? kPictureBack : card);
}

// The stock keeps its look when the back design changes, so that a new back never promises a
// draw that is not there; face-down cards take the new back, face-up ones stay.
void TableScene::ShowBackDesign() {
    if (ShowsCard(kStockImage)) SetStockLook(stockLook_);
    if (handsOpen_ || !state_.GameRunning()) return;
    for (int i = 0; i < state_.PlayerCount; ++i) {
        const int seat = SeatInPlay(state_.PlayerCount, i);
        if (state_.HandOpen(seat)) continue;
        for (int slot = 0; slot < kHandSlots; ++slot)
            if (ShowsCard(HandImage(seat, slot))) ShowPicture(HandImage(seat, slot), kPictureBack);
    }
}

// ---------------------------------------------------------------------------------------------
// The stock, the buttons, the turn

void TableScene::SetStockLook(StockLook look) {
    stockLook_ = look;
    if (look == StockLook::Gone)
        ClearPicture(kStockImage);
    else
        ShowPicture(kStockImage, look == StockLook::Dimmed ? kPictureBackDimmed : kPictureBack);
}

// The seat to move may draw: the stock shows its back, and "Пас" waits until it has drawn.
void TableScene::OfferStock() {
    SetPassButton(false, false);
    SetStockLook(StockLook::Offered);
}

// The seat drew: the stock dims and "Пас" is there.
void TableScene::CloseStock() {
    SetPassButton(true, true);
    SetStockLook(StockLook::Dimmed);
}

void TableScene::ShowTurn(int seat) {
    turnAfterGlide_ = 0;
    turnSeat_ = seat >= 1 && seat <= kSeats ? seat : 0;
    // A draw leaves the stock's picture as it was; its count is told anew with each turn.
    if (ShowsCard(kStockImage))
        pictures_->At(kStockImage)->SetSpokenName(SpokenStock(state_.StockLeft()));
    if (PersonHere(turnSeat_)) FocusHand(window_, *pictures_, turnSeat_);
    for (int badged = 1; badged <= kSeats; ++badged) {
        if (badged == turnSeat_)
            PlaceNameLine(badged);
        else
            badges_[badged]->hide();
    }
}

void TableScene::SetPassButton(bool visible, bool enabled) {
    passButton_->setEnabled(enabled);
    passButton_->setVisible(visible);
    if (visible) passButton_->repaint();
}

void TableScene::SetDealButton(bool visible) {
    dealButton_->setVisible(visible);
    if (visible) dealButton_->repaint();
}

void TableScene::ScoreTableSetColour(ScoreColour colour) {
    const QPalette& palette = QApplication::palette();
    scoreTable_->SetBodyColour(colour == ScoreColour::Menu ? palette.color(QPalette::Window)
                                                           : palette.color(QPalette::Base));
}

void TableScene::TakeStoryTable() {
    SeatNames names;
    for (int i = 0; i < state_.PlayerCount; ++i) {
        const int seat = SeatInPlay(state_.PlayerCount, i);
        names[seat] = hooks_.seatName(seat);
    }
    story_.SetTable(state_, names);
}

// Empty points labels, and the names of the seats in play beside them.
void TableScene::ShowSeatNames() {
    for (int seat = 1; seat <= kSeats; ++seat) {
        SetPointsLabel(seat, "");
        SetNameLabel(seat, "");
    }
    for (int i = 0; i < state_.PlayerCount; ++i) {
        const int seat = SeatInPlay(state_.PlayerCount, i);
        SetNameLabel(seat, hooks_.seatName(seat));
    }
    scoreTable_->NamesChanged();
    scorePanel_->update();
}

void TableScene::SetPointsLabel(int seat, const std::string& text) {
    QLabel* point = controls_->PointsLabel(seat);
    point->setText(QString::fromStdString(text));
    point->adjustSize();
    point->repaint();
    PlaceNameLine(seat);  // the badge keeps clear of the points
}

// ---------------------------------------------------------------------------------------------
// Games and rounds

void TableScene::ShowNewGame() {
    roundsWon_ = {};
    scoreTable_->Reset(state_.PlayerCount);
    ClearAllPictures();
    handsOpen_ = dealerMustLay_ = false;
    SetStockLook(StockLook::Offered);
    ShowSeatNames();
    SetPassButton(false, false);
}

void TableScene::ShowNewRound(int dealer) {
    ScoreTableSetColour(ScoreColour::Window);
    hooks_.applyMenu(MenuSet::InGame);
    SetDealButton(false);
    ClearAllPictures();
    handsOpen_ = dealerMustLay_ = false;
    for (int seat = 1; seat <= kSeats; ++seat)
        SetPointsLabel(seat, "");
    ShowTurn(dealer);
    SetStockLook(StockLook::Offered);
}

void TableScene::ShowRoundScored(const Event& e) {
    CloseStock();
    SetPassButton(false, false);
    handsOpen_ = true;
    if (e.seat >= 1 && e.seat <= kSeats) ++roundsWon_[e.seat];
    const size_t rows = state_.ScoreHistory.size();
    if (rows <= 1) {
        scoreTable_->FillFirstRow();
    } else {
        if (rows == kScoreRowsBeforeNarrowing) scoreTable_->Narrow();
        scoreTable_->AddRow();
    }
    bool gameOver = false;
    for (int column = 0; column < state_.PlayerCount; ++column) {
        const int seat = SeatInPlay(state_.PlayerCount, column);
        if (state_.HandClosed(seat))
            for (int slot = 0; slot < kHandSlots; ++slot)
                if (const int card = state_.Hands[seat][slot]; card > 0)
                    ShowPicture(HandImage(seat, slot), card);
        SetPointsLabel(seat, std::to_string(e.points[seat]));
        if (e.letters[seat] >= kLettersToLose) {
            gameOver = true;
            hooks_.applyMenu(MenuSet::FourthLetter);
        }
        scoreTable_->viewport()->repaint();
    }
    scorePanel_->update();
    if (gameOver) return;
    ShowTurn(SeatToDeal());
    if (!hooks_.dealsHere()) return;  // a table hosted elsewhere is dealt by its host
    SetDealButton(true);
    dealButton_->setFocus();
}

void TableScene::ShowAbandonedGame() {
    hooks_.applyMenu(MenuSet::NoGame);
    SetPassButton(false, false);
    ScoreTableSetColour(ScoreColour::Menu);
    ClearAllPictures();
    handsOpen_ = dealerMustLay_ = false;
    SetStockLook(StockLook::Dimmed);
    RepaintTable();
}

// Everything the table shows is built again from the state alone.
void TableScene::ShowRestoredTable() {
    TakeStoryTable();
    ClearAllPictures();
    const bool roundOver = state_.phase == Phase::RoundOver;
    handsOpen_ = roundOver;
    dealerMustLay_ = state_.phase == Phase::MustLay;
    ShowSeatNames();
    for (int i = 0; i < state_.PlayerCount; ++i) {
        const int seat = SeatInPlay(state_.PlayerCount, i);
        for (int slot = 0; slot < kHandSlots; ++slot)
            if (const int card = state_.Hands[seat][slot]; card != 0)
                ShowHandCard(seat, slot, card);
        StackHand(seat);
    }
    if (state_.PileCount > 0) ShowPicture(kPileImage, state_.TopCard());
    if (state_.OrderedSuit > 0) {
        ShowPicture(kSuitImage, "ASK" + std::to_string(state_.OrderedSuit));
        pictures_->At(kSuitImage)->SetSpokenName(SpokenSuit(state_.OrderedSuit));
    }

    roundsWon_ = {};  // the rounds before the save are not known
    scoreTable_->Restore(state_.PlayerCount, static_cast<int>(state_.ScoreHistory.size()));
    ScoreTableSetColour(ScoreColour::Window);
    scoreTable_->viewport()->repaint();
    ShowTurn(state_.CurrentPlayer);

    if (roundOver) {
        ShowTurn(SeatToDeal());
        CloseStock();
        SetPassButton(false, false);
        SetDealButton(hooks_.dealsHere());
        if (hooks_.dealsHere()) dealButton_->setFocus();
    } else if (state_.phase == Phase::GameOver) {
        ShowTurn(0);
        CloseStock();
        SetPassButton(false, false);
        SetDealButton(false);
    } else {
        SetDealButton(false);
        if (state_.phase == Phase::MustLay) {
            // The dealer took the up-card jack and must lay a card before anything else.
            CloseStock();
            SetPassButton(true, false);
        } else if (state_.phase == Phase::ToMove) {
            OfferStock();
        } else {
            CloseStock();
        }
    }
    hooks_.applyMenu(MenuSet::InGame);
}

// ---------------------------------------------------------------------------------------------
// The game over box, a refused card, a peek

void TableScene::ShowGameOver() {
    hooks_.gameOverShown();
    // Nobody moves any more.
    ShowTurn(0);
    gameOverBox_->Offer(state_,
                        [this](int seat) { return QString::fromStdString(hooks_.seatName(seat)); });
    RepaintTable();
}

void TableScene::ShowEmptyTable() {
    scoreTable_->Reset(state_.PlayerCount);
    ClearAllPictures();
    SetStockLook(StockLook::Offered);
    SetPassButton(false, false);
    SetDealButton(false);
    ShowSeatNames();
    ShowTurn(0);
}

void TableScene::FlashRefused(int image) {
    const int seat = SeatOfImage(image);
    const int slot = SlotOfImage(image);
    const int card = state_.Hands[seat][slot];
    ShowPicture(image, kPictureEmpty);
    pace_->Pause(kFlashMs);
    pace_->Then([this, image, seat, slot, card] {
        // Unless the table was drawn anew meanwhile.
        if (pictures_->At(image)->PictureName() ==
            QString::fromStdString(PictureResourceName(kPictureEmpty, state_.BackDesign)))
            ShowHandCard(seat, slot, card);
    });
}

void TableScene::Peek(int image) {
    int card = 0;
    if (image == kStockImage) {
        card = state_.NextStockCard();
    } else if (IsHandImage(image) && ShowsCard(image)) {
        const int seat = SeatOfImage(image);
        if (state_.HandClosed(seat) && !handsOpen_) card = state_.Hands[seat][SlotOfImage(image)];
    }
    if (card == 0) return;
    ShowPicture(image, card);
    pace_->Pause(kPeekMs);
    pace_->Then([this, image] {
        if (image == kStockImage)
            SetStockLook(stockLook_);
        else
            ShowPicture(image, kPictureBack);
    });
}

}  // namespace lumo
