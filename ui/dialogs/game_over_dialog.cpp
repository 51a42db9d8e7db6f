#include "ui/dialogs/game_over_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

#include "ui/dialogs/players_dialog.h"

namespace lumo {

namespace {

constexpr int kWidth = 292;
constexpr int kHeight = 188;
constexpr int kHeadingRight = 113;  // both headings end here
constexpr int kNamesLeft = 146;     // both names start here

QLabel* MakeLabel(const QString& name, QWidget* parent, int pixelSize, bool bold = false,
                  QColor colour = QColor()) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

QFrame* Line(const QString& name, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

int WinnerSeat(const GameState& s) {
    int winner = 1, bestLosses = 4, bestScore = 400;
    for (int i = 0; i < s.PlayerCount; ++i) {
        const int seat = SeatInPlay(s.PlayerCount, i);
        const int losses = s.Losses[static_cast<size_t>(seat)];
        const int score = s.Scores[static_cast<size_t>(seat)];
        const bool better = losses < bestLosses || (losses == bestLosses && score < bestScore) ||
                            (losses == bestLosses && score == bestScore && seat == s.CurrentPlayer);
        if (better) {
            winner = seat;
            bestLosses = losses;
            bestScore = score;
        }
    }
    return winner;
}

std::vector<int> LoserSeats(const GameState& s) {
    std::vector<int> seats;
    for (int i = 0; i < s.PlayerCount; ++i) {
        const int seat = SeatInPlay(s.PlayerCount, i);
        if (s.Losses[static_cast<size_t>(seat)] == 4) seats.push_back(seat);
    }
    return seats;
}

GameOverDialog::GameOverDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("GameOverDialog");
    // A frame without a title or title-bar buttons: the dialog is closed with "OK".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setFixedSize(kWidth, kHeight);

    endLabel = MakeLabel("endLabel", this, 19);
    endLabel->setText("Игра окончена!");
    winLabel = MakeLabel("winLabel", this, 13);
    winLabel->setText("ПОБЕДИЛ:");
    Winner = MakeLabel("Winner", this, 13, true, QColor(255, 0, 255));
    loosLabel = MakeLabel("loosLabel", this, 13);
    loosLabel->setText("ПРОИГРАЛ:");
    Loser = MakeLabel("Loser", this, 13, true, QColor(255, 0, 0));
    TopRule = Line("TopRule", this);
    BottomRule = Line("BottomRule", this);
    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    Arrange();
}

// The labels take the size of their text: the headings keep a common right edge, the names a
// common left edge. Names longer than the dialog widen it rather than being cut off.
void GameOverDialog::Arrange() {
    for (QLabel* l : {endLabel, winLabel, Winner, loosLabel, Loser})
        l->adjustSize();
    const int width = std::max(kWidth, kNamesLeft + std::max(Winner->width(), Loser->width()) + 12);
    setFixedSize(width, kHeight);
    endLabel->move((width - endLabel->width()) / 2, 13);
    winLabel->move(kHeadingRight - winLabel->width(), 74);
    loosLabel->move(kHeadingRight - loosLabel->width(), 107);
    Winner->move(kNamesLeft, 74);
    Loser->move(kNamesLeft, 107);
    OkButton->setGeometry((width - 75) / 2, 154, 75, 25);
    TopRule->setGeometry(-3, 50, width + 8, 2);
    BottomRule->setGeometry(-3, 140, width + 8, 2);
}

void GameOverDialog::Fill(const GameState& state, const PlayersDialog& players) {
    Winner->setText(players.ShownName(WinnerSeat(state)));
    const std::vector<int> losers = LoserSeats(state);
    loosLabel->setText(losers.size() > 1 ? "ПРОИГРАЛИ:" : "ПРОИГРАЛ:");
    QStringList names;
    for (int seat : losers)
        names << players.ShownName(seat);
    Loser->setText(names.join(", "));
    Arrange();
}

void GameOverDialog::ShowResult(const GameState& state, const PlayersDialog& players) {
    Fill(state, players);
    if (parentWidget() != nullptr) move(parentWidget()->geometry().topLeft() + QPoint(177, 182));
    OkButton->setFocus();
    exec();
}

}  // namespace lumo
