// A card gliding across a table of 1920 x 1080: how many pixels of the table Qt repaints for it.
// The felt under the cards is what a repaint costs, so the pixels of every paint the felt is
// asked for are counted: per frame of the glide, and for the start and the end of it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineF>
#include <QPaintEvent>
#include <QRegion>
#include <QTemporaryDir>

#include "bench/table_app.h"
#include "model/game_state.h"
#include "model/timings.h"
#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui/table_pictures.h"
#include "ui/table_window.h"

namespace lumo {
namespace {

// Adds up the pixels of the paints a widget is asked for.
class PaintedPixels : public QObject {
  public:
    explicit PaintedPixels(QWidget* widget) { widget->installEventFilter(this); }
    double pixels = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<double>(rect.width()) * rect.height();
        return false;
    }
};

void PaintNow() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The hand picture farthest from the stock: the longest glide the table has.
CardPicture* FarthestHand(const TableWindow& window) {
    const QPointF stock = window.Picture(kStockImage)->geometry().center();
    CardPicture* farthest = nullptr;
    qreal longest = -1;
    for (int image = 1; image <= kLastHandImage; ++image) {
        CardPicture* picture = window.Picture(image);
        const qreal length = QLineF(stock, picture->geometry().center()).length();
        if (length > longest) {
            longest = length;
            farthest = picture;
        }
    }
    return farthest;
}

// The stock's card glides to the farthest hand at the default pause, frame by frame as the
// frame timer would step it.
void BM_GlidePaintedPixels(benchmark::State& state) {
    App();
    static QTemporaryDir home;  // the window's settings are none of the user's
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    TableWindow window;
    window.resize(1920, 1080);
    window.show();
    PaintNow();
    window.PrepareFirstGame();
    window.FinishPictures();
    PaintNow();
    CardMotion& motion = *window.Motion();
    CardPicture* stock = window.Picture(kStockImage);
    CardPicture* hand = FarthestHand(window);
    hand->Show(stock->PictureName(), stock->Pixmap());
    PaintNow();
    const int glideMs = GlideMs(GameState().MovePause);
    const int frames = glideMs / kGlideFrameMs;
    PaintedPixels felt(window.Felt());
    double framePixels = 0;
    double startEndPixels = 0;
    for (auto _ : state) {
        motion.Plan(stock, hand, QPixmap());
        double before = felt.pixels;
        if (!motion.Start(glideMs)) {
            state.SkipWithError("the card did not glide");
            return;
        }
        PaintNow();
        startEndPixels += felt.pixels - before;
        before = felt.pixels;
        for (int frame = 1; frame < frames; ++frame) {
            motion.StepTo(static_cast<double>(frame) / frames);
            PaintNow();
        }
        framePixels += felt.pixels - before;
        before = felt.pixels;
        motion.StepTo(1.0);
        PaintNow();
        startEndPixels += felt.pixels - before;
    }
    const QSize table = window.Felt()->size();
    state.counters["table_px"] = static_cast<double>(table.width()) * table.height();
    state.counters["frame_px"] =
        benchmark::Counter(framePixels / (frames - 1), benchmark::Counter::kAvgIterations);
    state.counters["start_end_px"] =
        benchmark::Counter(startEndPixels, benchmark::Counter::kAvgIterations);
    state.counters["glide_px"] =
        benchmark::Counter(framePixels + startEndPixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GlidePaintedPixels)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo
