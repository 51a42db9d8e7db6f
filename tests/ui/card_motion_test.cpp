// The glide of a card repaints the table only where the card was and where it is now, and the
// screen shows at every frame, and after the card has landed, just what a fresh drawing of the
// table shows: no trail of the card or of its shadow, nothing torn.
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QtTest>
#include <cstdlib>

#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// The regions the felt is asked to repaint, in its own coordinates, which are the glide's.
class FeltPaints : public QObject {
  public:
    explicit FeltPaints(QWidget* felt) { felt->installEventFilter(this); }
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

bool Covers(const QRegion& region, const QRect& rect) {
    return (QRegion(rect) - region).isEmpty();
}

void PaintNow() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The felt as the window's backing store holds it, which is what reaches the screen.
QImage FeltOnScreen(TableWindow& window) {
    const QRect felt(window.Felt()->mapTo(&window, QPoint(0, 0)), window.Felt()->size());
    const QPixmap shown = window.screen()->grabWindow(window.winId());
    return shown.toImage().copy(felt).convertToFormat(QImage::Format_RGB32);
}

// The felt drawn afresh, the gliding card with it.
QImage FeltDrawnAfresh(TableWindow& window) {
    return window.Felt()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The felt drawn in parts may differ from the felt drawn whole by a step of rounding here and
// there; a card or its shadow left behind differs by far more.
int PixelsApart(const QImage& a, const QImage& b) {
    constexpr int kRounding = 6;
    if (a.size() != b.size()) return a.width() * a.height();
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = lineA[x];
            const QRgb pb = lineB[x];
            apart += std::abs(qRed(pa) - qRed(pb)) > kRounding ||
                     std::abs(qGreen(pa) - qGreen(pb)) > kRounding ||
                     std::abs(qBlue(pa) - qBlue(pb)) > kRounding;
        }
    }
    return apart;
}

constexpr int kFrames = 16;

}  // namespace

class CardMotionTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup() { window_.reset(); }
    void FramesRepaintWhereTheCardWasAndIs();
    void NoTrailAtAnyFrame();

  private:
    // A hand card glides to the pile, over what the pile showed before.
    bool StartGlide();

    std::unique_ptr<WatchedWindow> window_;
    CardPicture* from_ = nullptr;
    CardPicture* to_ = nullptr;
};

void CardMotionTest::init() {
    window_ = OpenTable(2, {{0, 0}, {}, {0, 0}});
    QTest::mouseClick(window_->DealButton(), Qt::LeftButton);
    QVERIFY(SettleAll());
    from_ = window_->Picture(HandImage(3, 0));
    to_ = window_->Picture(kPileImage);
    QVERIFY(!from_->Empty());
    QVERIFY(!to_->Empty());
    PaintNow();
}

bool CardMotionTest::StartGlide() {
    CardMotion* motion = window_->Motion();
    motion->Plan(from_, to_, window_->Picture(HandImage(1, 0))->Pixmap());
    return motion->Start(kFrames * kGlideFrameMs);
}

void CardMotionTest::FramesRepaintWhereTheCardWasAndIs() {
    CardMotion* motion = window_->Motion();
    FeltPaints paints(window_->Felt());
    const int room = from_->width() / 2;  // for the shadows and the edges
    const QRect stretch = (from_->geometry() | to_->geometry()).adjusted(-room, -room, room, room);
    QVERIFY(StartGlide());
    PaintNow();
    QVERIFY(Covers(paints.painted, from_->geometry()));
    QVERIFY(stretch.contains(paints.painted.boundingRect()));

    for (int frame = 1; frame < kFrames; ++frame) {
        const double before = motion->Progress();
        const double now = static_cast<double>(frame) / kFrames;
        paints.painted = QRegion();
        motion->StepTo(now);
        PaintNow();
        const QRect was = motion->CardAt(before).toAlignedRect();
        const QRect is = motion->CardAt(now).toAlignedRect();
        QVERIFY2(Covers(paints.painted, was), qPrintable(QString("frame %1").arg(frame)));
        QVERIFY2(Covers(paints.painted, is), qPrintable(QString("frame %1").arg(frame)));
        const QRegion near =
            QRegion(was.adjusted(-room, -room, room, room)) + is.adjusted(-room, -room, room, room);
        QVERIFY2((paints.painted - near).isEmpty(), qPrintable(QString("frame %1").arg(frame)));
    }

    paints.painted = QRegion();
    const QRect last = motion->CardAt(motion->Progress()).toAlignedRect();
    motion->StepTo(1.0);
    PaintNow();
    QVERIFY(!motion->Running());
    QVERIFY(!motion->isVisible());
    QVERIFY(Covers(paints.painted, last));
    QVERIFY(Covers(paints.painted, to_->geometry()));
    QVERIFY(stretch.contains(paints.painted.boundingRect()));
}

void CardMotionTest::NoTrailAtAnyFrame() {
    CardMotion* motion = window_->Motion();
    const QImage atRest = FeltOnScreen(*window_);
    QCOMPARE(PixelsApart(atRest, FeltDrawnAfresh(*window_)), 0);
    QVERIFY(StartGlide());
    PaintNow();
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame > 0) motion->StepTo(static_cast<double>(frame) / kFrames);
        PaintNow();
        const QImage shown = FeltOnScreen(*window_);
        QVERIFY2(PixelsApart(shown, FeltDrawnAfresh(*window_)) == 0,
                 qPrintable(QString("frame %1").arg(frame)));
        // The card glides over the table, and the pile shows what it held before.
        QVERIFY2(PixelsApart(shown, atRest) > 0, qPrintable(QString("frame %1").arg(frame)));
    }
    motion->StepTo(1.0);
    PaintNow();
    QVERIFY(!motion->isVisible());
    QCOMPARE(PixelsApart(FeltOnScreen(*window_), atRest), 0);
    QCOMPARE(PixelsApart(FeltOnScreen(*window_), FeltDrawnAfresh(*window_)), 0);
}

QTEST_MAIN(CardMotionTest)
#include "card_motion_test.moc"
