/*
 * Joins the table's controls, marks and pace, and lays out each seat's name line: name, level tag,
 * turn badge, points. Events wait in the pace behind the pauses before them, then are drawn and
 * reported in one step. The pace calls back when a pause or a chain of moves ends, and the badge
 * then goes to the seat waiting in turnAfterGlide_. On a name line the order matters: the name is
 * fitted first, then ShowLevel settles the tag, then PlaceNameLine measures what room is left.
 */
#include "ui/table_scene.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <utility>

#include "ui/card_picture.h"
#include "ui/felt_pictures.h"
#include "ui/score_grid.h"
#include "ui/table_layout.h"

namespace lumo {

namespace {

// The levels by the words of the players dialog.
const char* LevelName(ComputerLevel level) {
    switch (level) {
        case ComputerLevel::Easy:
            return "Лёгкий";
        case ComputerLevel::Strong:
            return "Сильный";
        case ComputerLevel::Expert:
            return "Эксперт";
        // Classic leaves the switch for the return below, which also gives a word for a value
        // outside the enum. Without a default, compilers can warn when a new level has no case.
        case ComputerLevel::Classic:
            break;
    }
    return "Классический";
}

}  // namespace

TableScene::TableScene(QMainWindow& window, const GameState& state, Hooks hooks)
    : QObject(&window), window_(window), state_(state), hooks_(std::move(hooks)) {
    // These callbacks use marks_, which is made further down, so they must not be called before
    // the constructor has got that far.
    controls_ = new TableControls(window, state,
                                  {hooks_.seatName, [this] { marks_->ShowFocus(); },
                                   [this] {
                                       marks_->PlacePassAdvice();
                                       PlaceNameLines();
                                   }});
    pictures_ = &controls_->Pictures();
    felt_ = controls_->Felt();
    // Seats count from 1, so element 0 of the arrays stays null.
    for (int seat = 1; seat <= kSeats; ++seat) {
        auto* badge = new QLabel(felt_);
        badge->setObjectName(QStringLiteral("TurnBadge%1").arg(seat));
        // Mouse events pass through the badge to what lies under it. The level mark below does not
        // get this attribute, because it has a tooltip to show.
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setAlignment(Qt::AlignCenter);
        badge->hide();
        badges_[seat] = badge;
        auto* mark = new QLabel(felt_);
        mark->setObjectName(QStringLiteral("LevelMark%1").arg(seat));
        mark->setAlignment(Qt::AlignCenter);
        mark->hide();
        levelMarks_[seat] = mark;
    }
    passButton_ = controls_->PassButton();
    dealButton_ = controls_->DealButton();
    scoreTable_ = controls_->ScoreTable();
    scoreTable_->setAccessibleName(QStringLiteral("Таблица очков"));
    // The focus the window hands on by itself goes to the hand, not to the scores; a click
    // still gives it to them.
    scoreTable_->setFocusPolicy(Qt::ClickFocus);
    scorePanel_ = controls_->ScoreSide();
    // Made after the controls, whose pictures, layout and pass button it works on, and before the
    // pace, whose callbacks use it.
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
        // The badge moves first, then the hints are worked out for the turn it shows.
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
    // The event is captured by value, since the step may run long after the caller's event is
    // gone. The hook comes after the drawing, so its listener finds the event already on the
    // table.
    pace_->Then([this, event] {
        DrawEvent(event);
        hooks_.eventDrawn(event);
    });
}

void TableScene::ShowTurnAfterGlide() {
    // Runs at the end of each pause as well as of a chain; 0 means that no seat is waiting and the
    // badge stays where it is.
    if (turnAfterGlide_ != 0) ShowTurn(turnAfterGlide_);
}

void TableScene::NoteLeaving(int image) {
    // Forgetting the waiting seat keeps the next pause end from putting a badge on a cleared
    // table.
    if (image == 0) turnAfterGlide_ = 0;  // the whole table is cleared
    pace_->Leaving(image);
}

void TableScene::NoteArrival(int image, bool wasEmpty, const QPixmap& before) {
    pace_->Arrived(image, wasEmpty, before);
}

// ---------------------------------------------------------------------------------------------
// The pictures and the names

void TableScene::BringFront(int, int seat) {
    // The picture's number is not needed: the whole hand is arranged anew, whichever card came or
    // went. SendBack does the same.
    pictures_->ArrangeHand(seat, controls_->Layout());
}

void TableScene::SendBack(int, int seat) {
    pictures_->ArrangeHand(seat, controls_->Layout());
}

void TableScene::StackHand(int seat) {
    pictures_->ArrangeHand(seat, controls_->Layout());
    // repaint() draws at once instead of waiting for the event loop.
    felt_->repaint();
}

void TableScene::SetNameLabel(int seat, const std::string& text) {
    QLabel* label = controls_->NameLabel(seat);
    // ShowLevel and the badge read the seat's name from the accessible name, not from the label's
    // text.
    label->setAccessibleName(QString::fromStdString(text));
    label->setText(label->accessibleName());
    controls_->FitNameLabel(seat);
    // Before PlaceNameLine, which needs levelKnown_ and the tag's word to share out the line.
    ShowLevel(seat);
    PlaceNameLine(seat);
    label->repaint();
}

bool TableScene::PersonHere(int seat) const {
    // The range is tested first, so seat 0 or one past the last answers false without reaching the
    // state or the hook.
    return seat >= 1 && seat <= kSeats && state_.IsPerson(seat) && !hooks_.remoteSeat(seat);
}

// Gives 0 when the round is dealt elsewhere or CurrentPlayer is not in play. Otherwise the search
// starts at CurrentPlayer and goes round the table: if a computer is there and the seat after it
// is a person here, k = 1 returns that person.
int TableScene::SeatToDeal() const {
    if (!hooks_.dealsHere()) return 0;
    const int next = state_.CurrentPlayer;
    if (!IsSeatInPlay(state_.PlayerCount, next)) return 0;
    for (int k = 0; k < state_.PlayerCount; ++k)
        if (const int seat = SeatAfter(state_.PlayerCount, next, k); PersonHere(seat)) return seat;
    return next;  // computers only: the round is dealt for them
}

// A computer's level, as the players dialog calls it, in a small pale tag after its name; the
// tag and the name tell it again in their tooltip.
void TableScene::ShowLevel(int seat) {
    QLabel* mark = levelMarks_[seat];
    QLabel* name = controls_->NameLabel(seat);
    // The level is asked for only when the hook is set, the seat has a name and a computer plays
    // it; the hook may still answer that it is not known.
    const std::optional<ComputerLevel> level =
        hooks_.seatLevel && !name->accessibleName().isEmpty() && state_.IsComputer(seat)
            ? hooks_.seatLevel(seat)
            : std::nullopt;
    // Kept for PlaceNameLine, which alone makes the tag visible; this method only hides it.
    levelKnown_[seat] = level.has_value();
    if (!level) {
        mark->hide();
        mark->setToolTip({});
        name->setToolTip({});
        return;
    }
    const QString word = QString::fromUtf8(LevelName(*level));
    mark->setText(word);
    const QString tip = QStringLiteral("Уровень игры компьютера: %1").arg(word);
    mark->setToolTip(tip);
    name->setToolTip(tip);
}

void TableScene::PlaceNameLines() {
    for (int seat = 1; seat <= kSeats; ++seat)
        PlaceNameLine(seat);
}

void TableScene::PlaceNameLine(int seat) {
    const TableLayout& layout = controls_->Layout();
    const QRect line = layout.NameLine(seat);
    const int gap = layout.LineGap();
    QLabel* name = controls_->NameLabel(seat);
    // `left` is the next free x on the line and moves right as things are placed. QRect::right()
    // is the last pixel inside, hence the + 1: a name at 10, 50 wide, has right() 59, so with a
    // gap of 4 the next item starts at 64.
    int left = name->text().isEmpty() ? line.left() : name->geometry().right() + 1 + gap;
    // The badge may run up to the points of the round, or to the line's end while there are none.
    QLabel* points = controls_->PointsLabel(seat);
    const int end = points->text().isEmpty() ? line.right() + 1 : points->x() - gap;

    QLabel* badge = badges_[seat];
    const bool here = PersonHere(seat);
    QFont face = TableLayout::TableFont(layout.BadgeFontSize());
    face.setBold(true);
    badge->setFont(face);
    // At least 2 pixels, so a small table scale does not take the padding away.
    const int pad = std::max(2, layout.Scaled(6));
    badge->setStyleSheet(
        here ? QStringLiteral("color: rgb(20, 60, 20); background: rgb(255, 214, 64); "
                              "border-radius: %1px; padding: 1px %2px;")
                   .arg(pad)
                   .arg(pad)
             : QStringLiteral("color: rgb(255, 236, 160); background: rgba(0, 0, 0, 90); "
                              "border: 1px solid rgba(255, 214, 64, 170); border-radius: %1px; "
                              "padding: 1px %2px;")
                   .arg(pad)
                   .arg(pad));
    const QString text =
        here ? QStringLiteral("ВАШ ХОД") : QStringLiteral("Ходит %1").arg(name->accessibleName());
    // Font and style are set before this, as adjustSize() measures the text together with its
    // padding and border.
    badge->setText(text);
    badge->adjustSize();

    // The level's tag gives way to a badge that needs its room; the name's tooltip still tells.
    QLabel* mark = levelMarks_[seat];
    if (levelKnown_[seat]) {
        // Five sixths in whole numbers: 13 gives 10. A size of 1 would give 0, so it is held at 1.
        QFont small = TableLayout::TableFont(std::max(1, layout.BadgeFontSize() * 5 / 6));
        mark->setFont(small);
        const int rim = std::max(2, layout.Scaled(4));
        mark->setStyleSheet(QStringLiteral("color: rgba(200, 240, 240, 210); border: 1px solid "
                                           "rgba(190, 236, 236, 110); border-radius: %1px; "
                                           "padding: 0px %2px;")
                                .arg(rim)
                                .arg(rim));
        mark->adjustSize();
    }
    // A seat not on turn shows its tag regardless of room. For the seat on turn both must fit:
    // left 64, tag 40, gap 4 and badge 90 make 198, so the tag shows when end is 198 or more.
    const bool marked = levelKnown_[seat] &&
                        (seat != turnSeat_ || left + mark->width() + gap + badge->width() <= end);
    mark->setVisible(marked);
    if (marked) {
        mark->move(left, line.center().y() - mark->height() / 2);
        // Moves on only when the tag shows; otherwise the badge takes its place right after the
        // name.
        left = mark->geometry().right() + 1 + gap;
    }

    // A long name is shortened rather than let the badge run over the points.
    if (badge->width() > end - left && end - left > pad * 4) {
        // What the badge adds around its text is taken off the free space. A badge 120 wide with
        // 100 of text has 20 around it, so 90 free pixels leave 70 for the text.
        const int room = end - left - (badge->width() - QFontMetrics(face).horizontalAdvance(text));
        badge->setText(QFontMetrics(face).elidedText(text, Qt::ElideRight, std::max(room, 1)));
        badge->adjustSize();
    }
    badge->move(left, line.center().y() - badge->height() / 2);
    // turnSeat_ 0 matches no seat, so every badge is hidden then.
    badge->setVisible(seat == turnSeat_);
}

void TableScene::RepaintTable() {
    felt_->repaint();
}

// The status bar paints its message itself; a screen reader hears it as the bar's new name.
void TableScene::Tell(const std::string& text) {
    QStatusBar* bar = window_.statusBar();
    if (text.empty())
        bar->clearMessage();
    else
        bar->showMessage(QString::fromStdString(text));
    // Read back from the bar, so a cleared message clears the accessible name too.
    bar->setAccessibleName(bar->currentMessage());
}

}  // namespace lumo
