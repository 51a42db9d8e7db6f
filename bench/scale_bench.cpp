// The table at a new scale: what laying it out costs the UI thread, and what drawing every
// picture at a new size costs the thread that draws them. Unless QT_QPA_PLATFORM says otherwise,
// it runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "bench/table_app.h"
#include "model/cards.h"
#include "resources/picture_names.h"
#include "resources/pictures.h"
#include "ui/card_decks.h"
#include "ui/table_window.h"

namespace lumo {
namespace {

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
        benchmark::DoNotOptimize(window.Layout().Scale());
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

// The 36 faces, the blank card and a back (and its dimmed one) at the design size, as a window of
// that size asks for them when it starts: the prepared bitmaps, read rather than drawn.
void BM_DesignSizeCards(benchmark::State& state) {
    App();
    QStringList cards;
    for (int id = 1; id <= kPictureBackDimmed; ++id)
        cards << QString::fromStdString(PictureResourceName(id, 1));
    PictureRenderer renderer;
    for (auto _ : state)
        for (const QString& name : cards)
            benchmark::DoNotOptimize(renderer.Render(name, QSize(71, 96)));
}
BENCHMARK(BM_DesignSizeCards)->Unit(benchmark::kMillisecond);

// The 36 faces of an installed deck of the desktop's card games (the first one found, by name)
// at a scale of 2 on a screen of pixel ratio 2, on one thread. With Arg(1) the deck is read
// afresh each time as well, as when the player has just chosen it.
void BM_DeckRenderFaces(benchmark::State& state) {
    App();
    const bool afresh = state.range(0) != 0;
    const std::vector<CardDeck> decks = FindDecks(DeckFolders());
    if (decks.empty()) {
        state.SkipWithError("no deck of the desktop's card games is installed");
        return;
    }
    state.SetLabel(decks.front().name.toStdString());
    constexpr int kFactor = 4;
    auto painter = std::make_unique<DeckPainter>();
    if (!painter->Open(decks.front().path)) state.SkipWithError("the deck does not read");
    for (auto _ : state) {
        if (afresh) {
            painter = std::make_unique<DeckPainter>();
            painter->Open(decks.front().path);
        }
        for (int id = 1; id <= kCardCount; ++id)
            benchmark::DoNotOptimize(painter->Paint(id, QSize(71, 96) * kFactor));
    }
}
BENCHMARK(BM_DeckRenderFaces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Looking through the installed decks for those that hold every card, as «Колода» does off the
// UI thread when the parameters dialog first opens.
void BM_DeckFindInstalled(benchmark::State& state) {
    App();
    size_t found = 0;
    for (auto _ : state)
        found = FindDecks(DeckFolders()).size();
    state.SetLabel(std::to_string(found) + " decks");
}
BENCHMARK(BM_DeckFindInstalled)->Unit(benchmark::kMillisecond);

// A deck chosen for the table of a 1920 x 1080 window: the time until every face, drawn on the
// one worker at the size the table takes, has arrived. The two first decks found take turns,
// so each one is read afresh, as when the player has just chosen it.
void BM_DeckChosenOnTable(benchmark::State& state) {
    App();
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    const std::vector<CardDeck> decks = FindDecks(DeckFolders());
    if (decks.size() < 2) {
        state.SkipWithError("fewer than two decks of the desktop's card games are installed");
        return;
    }
    TableWindow window;
    window.resize(1920, 1080);
    window.show();
    QCoreApplication::processEvents();
    window.FinishPictures();
    size_t next = 0;
    for (auto _ : state) {
        window.UseDeck(decks[next].path);
        next = 1 - next;
        window.FinishPictures();
    }
    state.SetLabel(QStringLiteral("%1 / %2, scale %3")
                       .arg(decks[0].name, decks[1].name)
                       .arg(window.Layout().Scale(), 0, 'f', 2)
                       .toStdString());
}
BENCHMARK(BM_DeckChosenOnTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo
