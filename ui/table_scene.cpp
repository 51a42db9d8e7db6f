#include "ui/table_scene.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <utility>

#include "ui/card_picture.h"
#include "ui/felt_pictures.h"

namespace lumo {

TableScene::TableScene(QMainWindow& window, const GameState& state, Hooks hooks)
    : QObject(&window), window_(window), state_(state), hooks_(std::move(hooks)) {
    controls_ = new TableControls(
        window, state,
        {hooks_.seatName, [this] { marks_->ShowFocus(); }, [this] { marks_->PlacePassAdvice(); }});
    pictures_ = &controls_->Pictures();
    felt_ = controls_->Felt();
    passButton_ = controls_->PassButton();
    dealButton_ = controls_->DealButton();
    scoreTable_ = controls_->ScoreTable();
    scorePanel_ = controls_->ScoreSide();
    marks_ =
        std::make_unique<TableMarks>(state_, *pictures_, controls_->Layout(), passButton_, felt_,
                                     TableMarks::Hooks{hooks_.hinted, hooks_.remoteSeat});
    TablePace::Hooks pace;
    pace.pauseBegins = hooks_.pauseBegins;
    pace.pauseEnds = [this] { ShowTurnAfterGlide(); };
    pace.chainStarts = [this] {
        marks_->ClearHints();
        marks_->ClearAdvice();
    };
    // The marks of the turn that waits, once a glide that no pause followed has been dropped.
    pace.chainEnds = [this] {
        ShowTurnAfterGlide();
        marks_->RefreshHints();
    };
    pace.drained = hooks_.drained;
    pace_ = new TablePace(*pictures_, *controls_->Motion(), std::move(pace), this);
}

TableScene::~TableScene() = default;

void TableScene::PlaceDialogs(SuitOrderDialog* suit, GameOverDialog* gameOver) {
    gameOverBox_ = gameOver;
    controls_->PlaceDialogs(suit, gameOver);
}

void TableScene::QueueEvent(const Event& event) {
    pace_->Then([this, event] {
        DrawEvent(event);
        hooks_.eventDrawn(event);
    });
}

void TableScene::ShowTurnAfterGlide() {
    if (turnAfterGlide_ != 0) ShowTurn(turnAfterGlide_);
}

void TableScene::NoteLeaving(int image) {
    if (image == 0) turnAfterGlide_ = 0;  // the whole table is cleared
    pace_->Leaving(image);
}

void TableScene::NoteArrival(int image, bool wasEmpty, const QPixmap& before) {
    pace_->Arrived(image, wasEmpty, before);
}

// ---------------------------------------------------------------------------------------------
// The pictures and the names

void TableScene::BringFront(int image, int seat) {
    pictures_->BringFront(image, seat);
}

void TableScene::SendBack(int image, int seat) {
    pictures_->SendBack(image, seat);
}

void TableScene::StackHand(int seat) {
    pictures_->StackHand(seat);
    felt_->repaint();
}

void TableScene::SetNameLabel(int seat, const std::string& text) {
    QLabel* label = controls_->NameLabel(seat);
    label->setAccessibleName(QString::fromStdString(text));
    label->setText(label->accessibleName());
    controls_->FitNameLabel(seat);
    label->repaint();
}

void TableScene::RepaintTable() {
    felt_->repaint();
}

void TableScene::Tell(const std::string& text) {
    if (text.empty())
        window_.statusBar()->clearMessage();
    else
        window_.statusBar()->showMessage(QString::fromStdString(text));
}

}  // namespace lumo
