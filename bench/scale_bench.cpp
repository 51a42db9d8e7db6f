// The table at a new scale: what laying it out costs the UI thread, and what drawing every
// picture at a new size costs the thread that draws them. Run with QT_QPA_PLATFORM=offscreen
// where there is no display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>

#include "model/cards.h"
#include "resources/picture_names.h"
#include "resources/pictures.h"
#include "ui/table_window.h"

namespace lumo {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "lumo_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Resizing the window between two sizes of another scale each time: the whole table is laid
// out again and painted. The pictures of the new size are drawn off this thread.
void BM_ScaleLayOutTable(benchmark::State& state) {
    App();
    TableWindow window;
    window.show();
    QCoreApplication::processEvents();
    const QSize sizes[] = {{1280, 800}, {1920, 1080}};
    int next = 0;
    for (auto _ : state) {
        window.resize(sizes[next]);
        next = 1 - next;
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.TableScale());
    }
    window.FinishPictures();  // after the timed loop
}
BENCHMARK(BM_ScaleLayOutTable)->Unit(benchmark::kMillisecond);

// The 36 faces, the blank card, the backs of one design (and its dimmed one) and the small
// pictures of the table, at a scale of 2 on a screen of pixel ratio 2, on one thread. With
// Arg(1) the renderer is new each time, so our backs' drawings and the small pictures' bitmaps
// are read afresh as well (the game keeps them from its first drawing on).
void BM_ScaleRenderPictures(benchmark::State& state) {
    App();
    const bool afresh = state.range(0) != 0;
    constexpr int kFactor = 4;  // scale 2 times ratio 2
    QStringList cards;
    for (int id = 1; id <= kPictureBackDimmed; ++id)
        cards << QString::fromStdString(PictureResourceName(id, 1));
    const std::pair<const char*, QSize> small[] = {
        {"YOURMOVE", {49, 49}}, {"ASK1", {33, 33}}, {"ASK2", {33, 33}},
        {"ASK3", {33, 33}},     {"ASK4", {33, 33}}, {"LET1", {45, 20}},
        {"LET2", {45, 20}},     {"LET3", {45, 20}}, {"LET4", {45, 20}}};
    auto renderer = std::make_unique<PictureRenderer>();
    for (auto _ : state) {
        if (afresh) {
            renderer = std::make_unique<PictureRenderer>();
        }
        for (const QString& name : cards)
            benchmark::DoNotOptimize(renderer->Render(name, QSize(71, 96) * kFactor));
        for (const auto& [name, size] : small)
            benchmark::DoNotOptimize(renderer->Render(QString::fromLatin1(name), size * kFactor));
    }
}
BENCHMARK(BM_ScaleRenderPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo
