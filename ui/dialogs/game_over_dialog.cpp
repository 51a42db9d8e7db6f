#include "ui/dialogs/game_over_dialog.h"

#include <qdrawutil.h>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "model/scoring.h"
#include "ui/dialogs/on_screen.h"

namespace lumo {

namespace {

constexpr int kWidth = 292;
constexpr int kHeight = 188;
constexpr int kHeadingRight = 113;  // both headings end here
constexpr int kNamesLeft = 146;     // both names start here
constexpr int kEndFont = 19;
constexpr int kTextFont = 13;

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

GameOverDialog::GameOverDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("GameOverDialog");
    // A frame without a title or title-bar buttons: the dialog is closed by its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    // Named all the same: a window manager, a taskbar or a switcher shows the name, not the
    // program's lower-case one.
    setWindowTitle(QStringLiteral("Игра окончена"));
    GameOverHeading = MakeLabel("GameOverHeading", this, 19);
    GameOverHeading->setText("Игра окончена!");
    WinnerHeading = MakeLabel("WinnerHeading", this, 13);
    WinnerHeading->setText("ПОБЕДИЛ:");
    Winner = MakeLabel("Winner", this, 13, true, QColor(255, 0, 255));
    LoserHeading = MakeLabel("LoserHeading", this, 13);
    LoserHeading->setText("ПРОИГРАЛ:");
    Loser = MakeLabel("Loser", this, 13, true, QColor(255, 0, 0));
    TopRule = Line("TopRule", this);
    BottomRule = Line("BottomRule", this);
    NewGameButton = new QPushButton("Новая игра", this);
    NewGameButton->setObjectName("NewGameButton");
    NewGameButton->setDefault(true);
    connect(NewGameButton, &QPushButton::clicked, this, &QDialog::accept);
    CloseButton = new QPushButton("Закрыть", this);
    CloseButton->setObjectName("CloseButton");
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    Arrange();
}

// The labels take the size of their text: the headings keep a common right edge, the names a
// common left edge. Names longer than the dialog widen it rather than being cut off.
void GameOverDialog::Arrange() {
    for (QLabel* l : {GameOverHeading, WinnerHeading, Winner, LoserHeading, Loser}) {
        QFont face = l->font();
        face.setPixelSize(std::max(1, Scaled(l == GameOverHeading ? kEndFont : kTextFont)));
        l->setFont(face);
        l->adjustSize();
    }
    QFont face = NewGameButton->font();
    face.setPixelSize(std::max(1, Scaled(11)));
    // Each button as wide as its text needs, and both alike, side by side in the middle.
    int buttonWidth = Scaled(75);
    for (QPushButton* button : {NewGameButton, CloseButton}) {
        button->setFont(face);
        buttonWidth = std::max(buttonWidth,
                               QFontMetrics(face).horizontalAdvance(button->text()) + Scaled(16));
    }
    const int width =
        std::max(Scaled(kWidth),
                 Scaled(kNamesLeft) + std::max(Winner->width(), Loser->width()) + Scaled(12));
    setFixedSize(width, Scaled(kHeight));
    GameOverHeading->move((width - GameOverHeading->width()) / 2, Scaled(13));
    WinnerHeading->move(Scaled(kHeadingRight) - WinnerHeading->width(), Scaled(74));
    LoserHeading->move(Scaled(kHeadingRight) - LoserHeading->width(), Scaled(107));
    Winner->move(Scaled(kNamesLeft), Scaled(74));
    Loser->move(Scaled(kNamesLeft), Scaled(107));
    const int gap = Scaled(10);
    const int buttonsLeft = (width - 2 * buttonWidth - gap) / 2;
    NewGameButton->setGeometry(buttonsLeft, Scaled(154), buttonWidth, Scaled(25));
    CloseButton->setGeometry(buttonsLeft + buttonWidth + gap, Scaled(154), buttonWidth, Scaled(25));
    // The rules end inside the border.
    TopRule->setGeometry(kBorder, Scaled(50), width - 2 * kBorder, 2);
    BottomRule->setGeometry(kBorder, Scaled(140), width - 2 * kBorder, 2);
}

int GameOverDialog::Scaled(int design) const {
    return static_cast<int>(std::lround(design * scale_));
}

void GameOverDialog::SetPlacement(QPoint at, double scale) {
    at_ = at;
    if (scale == scale_) return;
    scale_ = scale;
    Arrange();
}

// A raised panel's edge, as a dialog's border looks.
void GameOverDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false);
}

void GameOverDialog::Fill(const GameState& state, const SeatNames& nameOf) {
    const GameResult result = ResultOfGame(state);
    Winner->setText(nameOf(result.winner));
    LoserHeading->setText(result.LoserCount() > 1 ? "ПРОИГРАЛИ:" : "ПРОИГРАЛ:");
    QStringList names;
    for (int i = 0; i < state.PlayerCount; ++i)
        if (const int seat = SeatInPlay(state.PlayerCount, i); result.lost[seat])
            names << nameOf(seat);
    Loser->setText(names.join(", "));
    Arrange();
}

void GameOverDialog::ShowResult(const GameState& state, const SeatNames& names) {
    Prepare(state, names);
    exec();
}

void GameOverDialog::Offer(const GameState& state, const SeatNames& names) {
    Prepare(state, names);
    open();
}

void GameOverDialog::Prepare(const GameState& state, const SeatNames& names) {
    Fill(state, names);
    if (parentWidget() != nullptr) move(parentWidget()->geometry().topLeft() + at_);
    KeepWithinScreen(this);
    NewGameButton->setFocus();
}

}  // namespace lumo
