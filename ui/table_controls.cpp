/*
 * Builds the widgets of the table, wires their clicks to signals and keeps them in step with the
 * window's size. Positions and font sizes come from the shared layout_: Fit works them out for a
 * client size, and LayOutTable carries them over to the widgets. A resize reaches LayOutTable
 * through TableArea; a fold or a change of score columns, which may leave the client size as it
 * was, goes through LayOutAgain. Seat names and the steps that belong to the owner are reached
 * through hooks_. The deal button also serves as the new game button, with its full words kept in
 * its accessible name.
 */
#include "ui/table_controls.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>
#include <utility>

#include "model/scoring.h"
#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/suit_order_dialog.h"
#include "ui/felt_pictures.h"
#include "ui/felt_surface.h"
#include "ui/name_fit.h"
#include "ui/score_grid.h"
#include "ui/score_panel.h"

namespace lumo {

namespace {

using Layout = TableLayout;

// The window's client area: it lays the table out whenever its size changes.
class TableArea : public QWidget {
  public:
    // The callback is called unchecked, so it must not be empty. Qt holds back the resize event of
    // a hidden widget until it is shown, which lets the table be built before its first layout.
    TableArea(QWidget* parent, std::function<void(QSize)> layOut)
        : QWidget(parent), layOut_(std::move(layOut)) {}

  protected:
    void resizeEvent(QResizeEvent*) override { layOut_(size()); }

  private:
    std::function<void(QSize)> layOut_;
};

}  // namespace

TableControls::TableControls(QMainWindow& window, const GameState& state, Hooks hooks)
    : QObject(&window), window_(window), state_(state), hooks_(std::move(hooks)) {
    // BuildTable adds its card pictures to this, so it comes first; the motion needs the felt that
    // BuildTable makes, so it comes last.
    pictures_ = new FeltPictures(&window);
    BuildTable();
    motion_ = new CardMotion(felt_);
}

// Keeps the pointers and nothing more: a dialog gets its place and scale at the next LayOutTable
// that changes the layout. Either may be null.
void TableControls::PlaceDialogs(SuitOrderDialog* suit, GameOverDialog* gameOver) {
    suitDialog_ = suit;
    gameOverBox_ = gameOver;
}

CardPicture* TableControls::Picture(int number) const {
    return pictures_->At(number);
}

void TableControls::BuildTable() {
    auto* central = new TableArea(&window_, [this](QSize client) { LayOutTable(client); });
    central->setMinimumSize(std::lround(Layout::kDesignClient.width() * Layout::kSmallestScale),
                            std::lround(Layout::kDesignClient.height() * Layout::kSmallestScale));

    felt_ = new FeltSurface(layout_, central);
    felt_->setObjectName(QStringLiteral("Felt"));
    felt_->setCursor(Qt::PointingHandCursor);

    scorePanel_ = new ScorePanel(central);
    scoreTable_ = scorePanel_->Grid();
    window_.setCentralWidget(central);
    // The layout asks the panel for its width at whatever scale it tries. The answer depends on
    // the names and on the fold, so one client size can give different layouts.
    layout_.SetScoreWidth([this](double scale) { return scorePanel_->WidthAt(scale); });
    connect(scorePanel_, &ScorePanel::FoldClicked, this, &TableControls::FoldClicked);
    // The panel is as wide as the names in it: a new game or another set of players lays the
    // table out again.
    connect(scoreTable_, &ScoreGrid::ColumnsChanged, this, &TableControls::LayOutAgain);
    scorePanel_->SetStandings([this](int column) {
        ScorePanel::Standing standing;
        // Columns count the seats in play, so a column has to be turned into a seat number before
        // its name is asked for.
        const int seat = SeatInPlay(state_.PlayerCount, column);
        standing.name = QString::fromStdString(hooks_.seatName(seat));
        // The last entry gives the score, and the last letter entry gives the letters. Entries of
        // 60, 95, a first letter and 10 leave a score of 10 with one letter: the letter sets the
        // score to 0, and later numbers do not touch the letters. An empty history leaves both at
        // 0.
        for (const ScoreRow& row : state_.ScoreHistory) {
            const int32_t entry = row[static_cast<size_t>(column)];
            if (const int letter = LetterOfEntry(entry); letter != 0) {
                standing.letters = letter;
                standing.score = 0;
            } else {
                standing.score = entry;
            }
        }
        return standing;
    });

    scoreTable_->SetSources({
        [this](int column) {
            return QString::fromStdString(hooks_.seatName(SeatInPlay(state_.PlayerCount, column)));
        },
        [this](int column, int row) {
            // The grid has a blank body row before the first round is scored; a row past the
            // history reads as 0 instead of running off its end.
            return row < static_cast<int>(state_.ScoreHistory.size())
                       ? state_.ScoreHistory[row][column]
                       : 0;
        },
        [this](const QString& name) {
            return pictures_->Get(name, layout_.SizeOf(Layout::kLetterSize));
        },
    });

    auto place = [this](QWidget* widget, QRect design) { layout_.Place(widget, design); };
    // Back to front: the labels, the centre pictures, the hands. The felt draws the rest.

    for (int seat = 1; seat <= kSeats; ++seat) {
        // Among siblings, the widget made later lies on top. Building the labels after the
        // pictures would put the names over the cards.
        auto* label = new QLabel(felt_);
        label->setObjectName(QStringLiteral("NameLabel%1").arg(seat));
        label->setFont(Layout::TableFont(layout_.NameFontSize()));
        label->setStyleSheet(QStringLiteral("color: rgb(0, 255, 255);"));
        label->move(layout_.NameAt(seat));
        labels_[seat] = label;
        auto* point = new QLabel(felt_);
        point->setObjectName(QStringLiteral("PointsLabel%1").arg(seat));
        point->setFont(Layout::TableFont(layout_.PointsFontSize()));
        point->setStyleSheet(QStringLiteral("color: yellow;"));
        point->setAlignment(Qt::AlignCenter);
        point->move(layout_.PointsAt(seat));
        points_[seat] = point;
    }

    for (int image : {kStockImage, kPileImage, kSuitImage}) {
        auto* picture = new CardPicture(image, Layout::DesignRect(image).size(), felt_);
        place(picture, Layout::DesignRect(image));
        pictures_->Add(picture);
    }
    // Of the three centre pictures, the stock alone is connected to clicks.
    CardPicture* stock = pictures_->At(kStockImage);
    connect(stock, &CardPicture::Clicked, this, [this] { emit StockClicked(); });
    connect(stock, &CardPicture::MouseDown, this, &TableControls::PictureMouseDown);

    // The hands lie where their cards are: the felt arranges them as cards come and go.
    for (int number = 1; number <= kLastHandImage; ++number) {
        // The numbers run over the same range that LayOutTable walks without a null check, so each
        // picture must be added before the first layout.
        auto* picture = new CardPicture(number, Layout::kCardSize, felt_);
        picture->setCursor(Qt::PointingHandCursor);
        connect(picture, &CardPicture::Clicked, this, &TableControls::HandCardClicked);
        connect(picture, &CardPicture::MouseDown, this, &TableControls::PictureMouseDown);
        pictures_->Add(picture);
    }

    passButton_ = new QPushButton(QStringLiteral("Пас"), felt_);
    passButton_->setObjectName(QStringLiteral("PassButton"));
    place(passButton_, {162, 227, 55, 80});
    connect(passButton_, &QPushButton::clicked, this, &TableControls::PassClicked);
    dealButton_ = new QPushButton(QStringLiteral("Раздать"), felt_);
    dealButton_->setObjectName(QStringLiteral("DealButton"));
    place(dealButton_, {383, 227, 55, 80});
    connect(dealButton_, &QPushButton::clicked, this, &TableControls::DealClicked);
    for (QPushButton* button : {passButton_, dealButton_}) {
        button->setAutoDefault(true);  // Return and Enter press it when it has the focus
        button->setCursor(Qt::ArrowCursor);
        button->setStyleSheet(QStringLiteral("padding: 0px;"));
    }
    // FitDealText takes the words from here, so the name must be set before the first layout.
    dealButton_->setAccessibleName(dealButton_->text());

    gameEndLine_ = new QLabel(felt_);
    gameEndLine_->setObjectName(QStringLiteral("GameEndLine"));
    gameEndLine_->setAlignment(Qt::AlignCenter);
    // Over whatever cards the game left on the table, it reads on a band of its own.
    gameEndLine_->setStyleSheet(QStringLiteral(
        "color: yellow; background-color: rgba(0, 48, 0, 200); border-radius: 4px;"));
    // Clicks pass through the band to the cards it covers.
    gameEndLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    gameEndLine_->hide();
}

// The line is shown at any table, the button just where the next game is dealt from this screen.
// The flag remembers which, for WithdrawNewGame. The text is set before the line is placed,
// because its size follows the words.
void TableControls::OfferNewGame(const QString& line, bool dealsHere) {
    offersNewGame_ = dealsHere;
    gameEndLine_->setText(line);
    PlaceGameEndLine();
    gameEndLine_->show();
    gameEndLine_->raise();
    if (!dealsHere) return;
    dealButton_->setAccessibleName(QStringLiteral("Новая игра"));
    FitDealText();
    dealButton_->show();
    dealButton_->raise();
    // With the focus here, Return starts the new game.
    dealButton_->setFocus();
}

// Without an offer from this screen the button's words are left alone. With one, they are put
// back, but the button is not hidden here.
void TableControls::WithdrawNewGame() {
    gameEndLine_->hide();
    if (!offersNewGame_) return;
    offersNewGame_ = false;
    dealButton_->setAccessibleName(QStringLiteral("Раздать"));
    FitDealText();
}

// The line stands above the stock and the pile, as wide as its words.
void TableControls::PlaceGameEndLine() {
    // The font goes first, since adjustSize measures the words in it.
    gameEndLine_->setFont(Layout::TableFont(layout_.PointsFontSize()));
    gameEndLine_->adjustSize();
    // The band is wider than its words by 8 design units on either side and taller by 3 above and
    // below.
    const QSize size = gameEndLine_->size() + QSize(layout_.Scaled(16), layout_.Scaled(6));
    const QRect stock = layout_.StockFrame();
    QRect place(QPoint(), size);
    place.moveCenter(
        QPoint(stock.center().x(), stock.top() - layout_.Scaled(4) - size.height() / 2));
    gameEndLine_->setGeometry(place);
}

// A narrow button breaks its words over two lines rather than cutting them.
void TableControls::FitDealText() {
    // Read from the accessible name, not the text, which may already hold a line break from a
    // narrower layout. «Новая игра» can break at its space; «Раздать» has none and stays on one
    // line at any width.
    const QString words = dealButton_->accessibleName();
    const int room = dealButton_->width() - layout_.Scaled(6);
    const bool fits = dealButton_->fontMetrics().horizontalAdvance(words) <= room;
    dealButton_->setText(fits ? words
                              : QString(words).replace(QLatin1Char(' '), QLatin1Char('\n')));
}

void TableControls::FoldScores(bool folded) {
    // The fold comes before the layout, because the panel's width is asked for during the fit and
    // depends on it.
    scorePanel_->SetFolded(folded);
    LayOutAgain();
    felt_->update();
}

void TableControls::RedrawPictures() {
    pictures_->Redraw(layout_, state_.BackDesign);
}

// The felt takes what the score table leaves; the table stands in its middle.
void TableControls::LayOutTable(QSize client) {
    // Kept before Fit changes it, to tell a new scale from a mere shift of the table.
    const double scaleBefore = layout_.Scale();
    // The lifted card is laid back in its place, and lifted again at the new scale.
    for (int image = 1; image <= kLastHandImage; ++image)
        pictures_->At(image)->SetLift(0);
    pictures_->At(kStockImage)->SetLift(0);
    const bool moved = layout_.Fit(client);
    if (moved) pictures_->ArrangeHands(layout_);
    // Called even when nothing moved, because the lifts were undone above in either case. It
    // follows ArrangeHands so that it finds the cards in their new places.
    hooks_.refocus();
    felt_->setGeometry(layout_.Felt());
    scorePanel_->setGeometry(layout_.ScorePanel());
    // An unchanged layout leaves fonts, labels, pictures and dialogs as they are.
    if (!moved) return;
    for (QPushButton* button : {passButton_, dealButton_})
        button->setFont(Layout::TableFont(layout_.ButtonFontSize()));
    // Comes after the button's new font, in which it measures the words.
    FitDealText();
    // Asks for the line's own hidden flag; isVisible would also be false while a parent is hidden.
    if (!gameEndLine_->isHidden()) PlaceGameEndLine();
    for (int seat = 1; seat <= kSeats; ++seat) {
        labels_[seat]->move(layout_.NameAt(seat));
        FitNameLabel(seat);
        QLabel* point = points_[seat];
        point->setFont(Layout::TableFont(layout_.PointsFontSize()));
        point->move(layout_.PointsAt(seat));
        point->adjustSize();
    }
    scorePanel_->SetScale(layout_.Scale());
    // The pictures are redrawn for a new scale; a table that has merely shifted keeps those it
    // has.
    if (layout_.Scale() != scaleBefore) RedrawPictures();
    hooks_.replaced();
    if (suitDialog_ != nullptr) suitDialog_->SetPlacement(layout_.SuitDialogAt(), layout_.Scale());
    if (gameOverBox_ != nullptr) gameOverBox_->SetPlacement(layout_.GameOverAt(), layout_.Scale());
}

// A window not yet shown has no size of its own; it is laid out when it takes one.
void TableControls::LayOutAgain() {
    if (!window_.isVisible()) return;
    // The client size is unchanged here, so no resize event would come; the layout is run with the
    // present size instead.
    LayOutTable(window_.centralWidget()->size());
}

// QFontInfo gives the size in pixels even for a menu font set in points, where the font's own
// pixelSize would be -1.
void TableControls::FitNameLabel(int seat) {
    FitNameToSeat(*labels_.at(seat), seat, layout_,
                  QFontInfo(window_.menuBar()->font()).pixelSize());
}

}  // namespace lumo
