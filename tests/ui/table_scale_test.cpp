// The table at the sizes of today's screens: one scale for everything on it, the score table
// beside it, clicks where the cards are seen, pictures drawn at the pixels they take; and the
// game over dialog and the score table's letters as they look at the end of a game.
#include <QLabel>
#include <QMenuBar>
#include <QtTest>

#include "ui/score_panel.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// Two players, seat 1 deals: seat 3 (a person, cards open) gets the odd cards of the stock and
// moves first; the ten of hearts in its second slot fits the ten of spades turned up.
std::unique_ptr<WatchedWindow> DealtTwoPlayerTable(QSize windowSize) {
    const std::vector<int> seat3 = {Id(kDiamonds, kKing), Id(kHearts, 10), Id(kClubs, 7),
                                    Id(kClubs, kQueen)};
    const std::vector<int> seat1 = {Id(kSpades, 6), Id(kDiamonds, 8), Id(kClubs, kAce),
                                    Id(kHearts, 9)};
    std::vector<int> order;
    for (size_t i = 0; i < 4; ++i) {
        order.push_back(seat3[i]);
        order.push_back(seat1[i]);
    }
    order.push_back(Id(kSpades, 10));
    order.push_back(Id(kDiamonds, 10));
    auto window = OpenTable(2, {{0, 1}, {}, {0, 0}}, order);
    window->resize(windowSize);
    QCoreApplication::processEvents();
    QTest::mouseClick(window->DealButton(), Qt::LeftButton);
    SettleAll();
    return window;
}

// Where the pictures of the table's centre lie at the design size.
const std::vector<std::pair<int, QRect>> kDesignPlaces = {
    {kStockImage, {225, 218, 71, 96}},
    {kPileImage, {303, 218, 71, 96}},
    {kSuitImage, {381, 251, 33, 33}},
};

bool Near(QRect actual, QRect expected) {
    return std::abs(actual.left() - expected.left()) <= 1 &&
           std::abs(actual.top() - expected.top()) <= 1 &&
           std::abs(actual.right() - expected.right()) <= 1 &&
           std::abs(actual.bottom() - expected.bottom()) <= 1;
}

QRect Times(QRect design, double scale, QPoint origin) {
    return QRectF(QPointF(origin) + QPointF(design.topLeft()) * scale,
                  QSizeF(design.size()) * scale)
        .toRect();
}

}  // namespace

class TableScaleTest : public QObject {
    Q_OBJECT
  private slots:
    void TableScalesWithTheWindow_data();
    void TableScalesWithTheWindow();
    void DesignSizeKeepsTheDesign();
    void CardsGrowWithTheScreen_data();
    void CardsGrowWithTheScreen();
    void AResizeIsPaintedOnceInTheNewLayout();
    void GameOverDialogHasABorderAndNoMarkerBesideIt();
    void LettersTakeTheScoreTablesColour();
};

void TableScaleTest::TableScalesWithTheWindow_data() {
    QTest::addColumn<QSize>("screen");  // in the screen's own pixels
    QTest::addColumn<int>("ratio");
    QTest::newRow("800 x 600") << QSize(800, 600) << 1;
    QTest::newRow("1280 x 800") << QSize(1280, 800) << 1;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1;
    QTest::newRow("2560 x 1440") << QSize(2560, 1440) << 1;
    QTest::newRow("1920 x 1080 at a pixel ratio of 2") << QSize(1920, 1080) << 2;
}

// The centre lies at its design rectangles times the scale, the hands closed up with every
// face readable, everything inside the felt and clear of the score table; a click on a card's
// corner lays it; faces are drawn at their own pixel size.
void TableScaleTest::TableScalesWithTheWindow() {
    QFETCH(QSize, screen);
    QFETCH(int, ratio);
    if (qRound(qApp->devicePixelRatio()) != ratio)
        QSKIP("runs where the screen has this pixel ratio (ctest runs both)");
    auto window = DealtTwoPlayerTable(screen / ratio);
    QWidget* client = window->centralWidget();
    const double scale = window->Layout().Scale();
    auto* panel = static_cast<ScorePanel*>(window->ScoreTable()->parentWidget());
    QCOMPARE(scale, TableLayout::ScaleFor(client->size(),
                                          [panel](double at) { return panel->WidthAt(at); }));
    QVERIFY(scale >= TableLayout::kSmallestScale);
    if (screen.width() / ratio > 1000) QVERIFY(scale > 1.0);

    const QRect felt = window->Felt()->geometry();
    const QRect score = panel->geometry();
    QVERIFY(client->rect().contains(felt));
    QVERIFY(client->rect().contains(score));
    QVERIFY(!felt.intersects(score));
    // The score table is its own size, not the rest of the window.
    const double panelScale = ScorePanel::PanelScale(scale);
    QVERIFY(score.width() <= qRound(195 * panelScale) + 1);
    QCOMPARE(window->ScoreTable()->RowHeight(), qRound(ScoreGrid::kRowHeight * panelScale));
    for (int seat : {1, 3}) {
        QVERIFY(HandClosedUp(*window, seat));
        QVERIFY(StackingHolds(*window, seat));
    }

    for (const auto& [image, place] : kDesignPlaces) {
        const QRect expected = Times(place, scale, window->Layout().Origin());
        const QRect actual = window->Picture(image)->geometry();
        QVERIFY2(Near(actual, expected), qPrintable(QStringLiteral("picture %1").arg(image)));
    }
    for (int image = 1; image <= kLastImage; ++image)
        QVERIFY(window->Felt()->rect().contains(window->Picture(image)->geometry()));
    for (QWidget* control :
         {static_cast<QWidget*>(window->PassButton()), static_cast<QWidget*>(window->DealButton())})
        QVERIFY(window->Felt()->rect().contains(control->geometry()));

    const int image = HandImage(3, 1);
    const QRect card = window->Picture(image)->geometry();
    const QPoint centre = card.topLeft() + QPoint(card.width() / 8, card.height() / 6);
    QWidget* hit = window->Felt()->childAt(centre);
    QCOMPARE(hit, window->Picture(image));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window->Felt(), centre));
    SettleAll();
    QCOMPARE(window->Picture(kPileImage)->PictureName(), Face(Id(kHearts, 10)));

    window->FinishPictures();
    for (int shown : {kPileImage, HandImage(1, 0), kStockImage}) {
        CardPicture* picture = window->Picture(shown);
        QVERIFY(!picture->Empty());
        QCOMPARE(picture->Pixmap().size(), picture->size() * ratio);
        QCOMPARE(picture->Pixmap().deviceIndependentSize().toSize(), picture->size());
    }
}

// Paints of the names beside the seats, and where each name stood when it was painted.
class PaintWatch : public QObject {
  public:
    std::vector<std::pair<QObject*, QPoint>> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints.emplace_back(watched, static_cast<QWidget*>(watched)->pos());
        return false;
    }
};

// Nothing is painted while the table is laid out again, so the old layout never shows mixed
// with pieces of the new: each name is painted once, in its new place.
void TableScaleTest::AResizeIsPaintedOnceInTheNewLayout() {
    auto window = DealtTwoPlayerTable(QSize(1000, 700));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    PaintWatch watch;
    for (int seat : {1, 3})
        window->NameLabel(seat)->installEventFilter(&watch);
    window->resize(QSize(2400, 1500));
    // On a screen of 1920 x 1080 (ratio 2) the table reaches a scale of 1.99 with its margin.
    QTRY_VERIFY(window->Layout().Scale() > 1.9);
    QTest::qWait(50);
    for (int seat : {1, 3}) {
        QLabel* label = window->NameLabel(seat);
        int count = 0;
        for (const auto& [painted, at] : watch.paints) {
            if (painted != label) continue;
            ++count;
            QCOMPARE(at, label->pos());
        }
        QCOMPARE(count, 1);
    }
}

// At the design size the cards are no smaller than the design's 71 x 96, and the centre lies at
// its design places times the scale.
void TableScaleTest::DesignSizeKeepsTheDesign() {
    auto window = OpenTable(4, {});
    QCOMPARE(window->centralWidget()->size(), QSize(792, 531));
    QVERIFY(window->Layout().Scale() >= 1.0);
    for (const auto& [image, place] : kDesignPlaces) {
        const QRect expected = Times(place, window->Layout().Scale(), window->Layout().Origin());
        QVERIFY(Near(window->Picture(image)->geometry(), expected));
    }
}

void TableScaleTest::CardsGrowWithTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("height");  // the least height of a face
    QTest::addColumn<int>("panel");   // the most width of the score panel
    QTest::newRow("1280 x 800") << QSize(1280, 800) << 150 << 260;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 220 << 300;
    QTest::newRow("2560 x 1440") << QSize(2560, 1440) << 300 << 360;
}

// The cards take the room a screen gives, as long as the longest hand a seat may hold still
// lies with every face readable; the score panel keeps to what it shows.
void TableScaleTest::CardsGrowWithTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(int, height);
    QFETCH(int, panel);
    if (qRound(qApp->devicePixelRatio()) != 1) QSKIP("measured in the screen's own pixels");
    auto window = OpenTable(4, {});
    window->resize(screen);
    QTRY_COMPARE(window->size(), screen);
    QCoreApplication::processEvents();
    const QSize face = window->Picture(kStockImage)->size();
    qInfo("%dx%d: faces %dx%d, score panel %d", screen.width(), screen.height(), face.width(),
          face.height(), window->Layout().ScorePanel().width());
    QVERIFY(face.height() >= height);
    QVERIFY(window->Layout().ScorePanel().width() <= panel);

    GameState& s = window->State();
    for (int seat = 1; seat <= kSeats; ++seat)
        for (int slot = 0; slot < kHandSlots; ++slot) {
            s.Hands[seat][slot] = (seat - 1) * 9 + slot % 9 + 1;
            window->Scene()->ShowPicture(HandImage(seat, slot),
                                         CardPictureName(s.Hands[seat][slot]));
        }
    for (int seat = 1; seat <= kSeats; ++seat) {
        QVERIFY(HandClosedUp(*window, seat));
        QVERIFY(StackingHolds(*window, seat));
        for (int slot = 0; slot < kHandSlots; ++slot) {
            const QRect card = window->Picture(HandImage(seat, slot))->geometry();
            QVERIFY(window->Layout().HandRoom(seat).contains(card));
            QCOMPARE(card.size(), face);
        }
    }
}

// The dialog draws a border of its own, and no turn badge stays on the table beside it.
void TableScaleTest::GameOverDialogHasABorderAndNoMarkerBesideIt() {
    auto window = OpenTable(4, {});
    window->Scene()->ShowTurn(2);
    ModalAnswerer answerer(QStringLiteral("Закрыть"));
    bool seen = false;
    answerer.beforeAnswer = [&](QWidget* modal) {
        auto* dialog = qobject_cast<GameOverDialog*>(modal);
        if (dialog == nullptr) return;
        seen = true;
        const QImage shot = dialog->grab().toImage();
        const QColor ground = dialog->palette().color(QPalette::Window);
        for (QPoint edge : {QPoint(0, shot.height() / 2), QPoint(shot.width() - 1, 10),
                            QPoint(shot.width() / 2, shot.height() - 1)})
            QVERIFY(QColor(shot.pixel(edge)) != ground);
        for (int seat = 1; seat <= kSeats; ++seat)
            QCOMPARE(BadgeOf(*window, seat), QString());
    };
    window->ShowGameOver();
    QTRY_VERIFY(seen);
}

// Once the game is over the score table turns grey; its letters show the row's own ground.
void TableScaleTest::LettersTakeTheScoreTablesColour() {
    auto window = OpenTable(4, {});
    GameState& s = window->State();
    s.ScoreHistory = {{-1000, 50, 60, 70}};
    window->ScoreTable()->Restore(4, 1);
    window->Scene()->ScoreTableSetColour(ScoreColour::Menu);
    ScoreGrid* grid = window->ScoreTable();
    QCOMPARE(grid->CellPicture(0, 1), QStringLiteral("LET1"));
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect cell = grid->CellRect(0, 1);
    const QPoint centre((cell.left() + cell.right() + 1) / 2, (cell.top() + cell.bottom() + 1) / 2);
    // Corners of the letter's 45 x 20 picture as drawn in its cell, where no letter is drawn.
    const QSize letter = QSize(45, 20)
                             .scaled(cell.size(), Qt::KeepAspectRatio)
                             .boundedTo(window->Layout().SizeOf(TableLayout::kLetterSize));
    const qreal ratio = shot.devicePixelRatio();
    const QPoint reach(letter.width() / 2 - 2, letter.height() / 2 - 2);
    for (QPoint corner : {centre - reach, centre + reach - QPoint(1, 1)})
        QCOMPARE(QColor(shot.pixel((QPointF(corner) * ratio).toPoint())), grid->RowColour(1));
}

QTEST_MAIN(TableScaleTest)
#include "table_scale_test.moc"
