/*
 * Carries settings between the dialogs, which hold them while the program runs, the files object,
 * which stores them, and the state, engine and scene that act on them. Open comes first, since it
 * settles the folders and fills the dialogs from the extra options; ReadSettings then lays the
 * stored record over those, and WriteSettings gathers the dialogs' values before saving. Seat
 * levels reach the engine through PlayAtChosenLevels, so it follows each step here that changes
 * them.
 */
#include "ui/table_settings.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QWidget>

#include "engine/engine.h"
#include "ui/card_decks.h"
#include "ui/deck_shelf.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/felt_pictures.h"
#include "ui/table_files.h"
#include "ui/table_scene.h"

namespace lumo {

// Everything passed in is kept by reference and must outlive this object.
TableSettings::TableSettings(QWidget& window, GameState& state, TableFiles& files,
                             PlayersDialog& players, ParametersDialog& parameters, Engine& engine,
                             TableScene& scene)
    : QObject(&window),
      window_(window),
      state_(state),
      files_(files),
      players_(players),
      parameters_(parameters),
      engine_(engine),
      scene_(scene) {}

void TableSettings::Open() {
    // The folders are settled once, by the folder the game was started in.
    files_.Open(CurrentFolder());
    parameters_.SetStrongComputer(files_.Extra().strongComputer);
    parameters_.SetHintMoves(files_.Extra().hintMoves);
    parameters_.SetResumeGame(files_.Extra().resumeGame);
    // Connected before a deck is set, so that a failure reported while it loads already reaches
    // DeckGone.
    connect(&scene_.Controls().Pictures(), &FeltPictures::DeckFailed, this,
            &TableSettings::DeckGone);
    // A copy, because DeckGone empties the stored path and still needs the old one for its notice.
    if (const QString deck = files_.Extra().deck; !deck.isEmpty()) {
        if (QFileInfo(deck).isFile())
            scene_.Controls().Pictures().SetDeck(deck);
        else
            DeckGone(deck);
    }
    // The dialog's own computer seats are as new as any: they start at the default level.
    players_.SetDefaultLevel(DefaultLevel());
    for (int seat = 1; seat <= kSeats; ++seat)
        if (players_.PlayerKind(seat) == 1) players_.SetLevel(seat, DefaultLevel());
    PlayAtChosenLevels();
}

bool TableSettings::StrongComputer() const {
    return parameters_.StrongComputer();
}

ComputerLevel TableSettings::DefaultLevel() const {
    return StrongComputer() ? ComputerLevel::Strong : ComputerLevel::Classic;
}

void TableSettings::PlayAtChosenLevels() {
    engine_.SetSeatLevels(players_.Levels());
}

Options TableSettings::CurrentOptions() const {
    return parameters_.CheckedOptions();
}

// A setup read from a file goes into the dialogs as clicks would put it there.
void TableSettings::PushIntoDialogs(const Options& options) {
    // The seats go in first: the levels sent to the engine next are read back from this dialog.
    players_.SetFrom(state_);
    PlayAtChosenLevels();
    parameters_.SetSliderPosition(SliderPositionOf(state_.MovePause));
    parameters_.SetOptions(options);
}

DeckShelf* TableSettings::Decks() {
    if (decks_ != nullptr) return decks_;
    decks_ = new DeckShelf(DeckFolders(), window_.devicePixelRatioF(), this);
    // Both connections are made before Scan, so no result can be missed. List rows are shelf
    // indices plus one: index 2 stands in row 3, and row 0 is left for the built-in deck, whose
    // path is empty.
    connect(decks_, &DeckShelf::Found, this, [this] {
        QStringList names;
        for (const CardDeck& deck : decks_->Decks())
            names << deck.name;
        parameters_.SetDecks(names, decks_->IndexOf(ChosenDeck()) + 1);
    });
    connect(decks_, &DeckShelf::Previewed, this, [this](int index, const QImage& preview) {
        parameters_.SetDeckPreview(index + 1, QPixmap::fromImage(preview));
    });
    decks_->Scan();
    return decks_;
}

void TableSettings::UseDeck(const QString& path) {
    // Both must match to skip the work. When a stored deck's file is missing, the pictures may
    // already have no deck, yet the stored path must still be cleared and written.
    if (path == scene_.Controls().Pictures().Deck() && path == files_.Extra().deck) return;
    files_.Extra().deck = path;
    scene_.Controls().Pictures().SetDeck(path);
    scene_.Controls().RedrawPictures();
    files_.WriteExtra();
}

void TableSettings::DeckGone(const QString& path) {
    // Only the deck in use counts. A second failure of the same deck no longer matches the emptied
    // path, so the player is told once.
    if (path.isEmpty() || path != files_.Extra().deck) return;
    UseDeck(QString());
    const std::string notice = "Колода «" + QFileInfo(path).completeBaseName().toStdString() +
                               "» недоступна, карты показаны в колоде «Атласные»";
    emit DeckMissing(notice);
}

// At start-up, over the dialogs' defaults. A missing or unreadable file leaves them; values out
// of range are replaced by the defaults as the file is decoded.
void TableSettings::ReadSettings() {
    Options options = CurrentOptions();
    if (files_.ReadSettings(state_, options)) PushIntoDialogs(options);
    // The levels after the seats: a seat the file made the computer's took the default level.
    for (int seat = 1; seat <= kSeats; ++seat)
        if (const auto level = files_.Extra().levels[static_cast<size_t>(seat)])
            players_.SetLevel(seat, *level);
    for (int seat = 1; seat <= kSeats; ++seat)
        if (state_.IsComputer(seat) && files_.Extra().networkSeats[static_cast<size_t>(seat)])
            players_.SetNetworkSeat(seat, true);
    // Sent again, because PushIntoDialogs gave the engine its levels before the stored ones were
    // applied.
    PlayAtChosenLevels();
}

// "lumo.ini" and, beside it, the options it has no room for.
bool TableSettings::WriteSettings(const GameState& own, bool tellFailure) {
    TakeOwnOptions();
    return files_.WriteSettings(own, CurrentOptions(), tellFailure);
}

// The deck is not gathered here, as UseDeck stores and writes its path at once.
void TableSettings::TakeOwnOptions() {
    ExtraSettings& extra = files_.Extra();
    extra.strongComputer = parameters_.StrongComputer();
    for (int seat = 1; seat <= kSeats; ++seat)
        extra.levels[static_cast<size_t>(seat)] = players_.Level(seat);
    for (int seat = 1; seat <= kSeats; ++seat)
        extra.networkSeats[static_cast<size_t>(seat)] = players_.NetworkSeat(seat);
    extra.hintMoves = parameters_.HintMoves();
    extra.resumeGame = parameters_.ResumeGame();
}

bool TableSettings::ReadGameFrom(const std::string& path) {
    Options options = CurrentOptions();
    // On failure the dialogs and the engine's levels stay as they were.
    if (!files_.LoadGame(path, state_, options)) return false;
    PushIntoDialogs(options);
    return true;
}

const QString& TableSettings::ChosenDeck() const {
    return files_.Extra().deck;
}

void TableSettings::OfferDecks() {
    // While the first scan still runs nothing is marked here; the Found handler fills the list and
    // marks the row.
    if (Decks()->Scanned()) parameters_.DeckList->setCurrentRow(decks_->IndexOf(ChosenDeck()) + 1);
}

void TableSettings::TakeChosenDeck() {
    // OfferDecks must have run, as it creates the shelf. Until the scan ends the deck in use is
    // kept.
    if (!decks_->Scanned()) return;
    const int row = parameters_.ChosenDeck();
    const auto& decks = decks_->Decks();
    // With three decks, row 3 takes index 2, while row 0, a negative row or row 4 gives the empty
    // path.
    UseDeck(row >= 1 && row <= static_cast<int>(decks.size())
                ? decks[static_cast<size_t>(row - 1)].path
                : QString());
}

void TableSettings::ApplyParameters() {
    state_.MovePause = parameters_.Delay();
    players_.SetDefaultLevel(DefaultLevel());
}

}  // namespace lumo
