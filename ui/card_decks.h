// The card decks installed on the machine for the desktop's card games: the SVG decks of
// gnome-cards-data (elements named "club_1", "heart_king") and the KDE card decks (a folder with
// an index.desktop naming its SVG, elements named "1_club", "king_heart"). The game takes its 36
// cards from a deck by suit and value; a deck that lacks one of them, does not read, or draws a
// card as a blank plate (it leans on what Qt's SVG renderer does not draw) is not offered. The
// embedded «Атласные» stays the game's own and is no entry here.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QSvgRenderer;

namespace lumo {

// The name of the embedded deck, and of the file it was made from, which is not offered twice.
inline const QString kEmbeddedDeckName = QStringLiteral("Атласные");
// The largest deck read, unpacked; the largest installed deck is a few megabytes.
inline constexpr qsizetype kMaxDeckSize = 64 * 1024 * 1024;

enum class DeckNaming { SuitFirst, ValueFirst };

struct CardDeck {
    QString name;  // as the player reads it
    QString path;  // the SVG or SVGZ file
    DeckNaming naming = DeckNaming::SuitFirst;
};

// The folders the desktop's decks are installed in: "aisleriot/cards" and "carddecks" under
// the user's data folder and every data folder of the system ($XDG_DATA_DIRS).
QStringList DeckFolders();
// Every complete deck in these folders that draws each of its faces, by name. Drawing every
// face takes a while: a `stop` set meanwhile ends the search at the next deck.
std::vector<CardDeck> FindDecks(const QStringList& folders,
                                const std::atomic<bool>* stop = nullptr);
// The deck in this file, when it reads and holds all 36 cards; `name` is what the player sees.
std::optional<CardDeck> ReadDeck(const QString& path, const QString& name);
// The element that draws card `id` (1..36) in a deck of this naming.
QString DeckElement(DeckNaming naming, int id);
// The file's SVG text, unpacked when it is SVGZ; nothing when it cannot be read, does not unpack
// or is larger than kMaxDeckSize.
std::optional<QByteArray> ReadSvgText(const QString& path);

// Keeps Qt's SVG reader from telling the terminal of the faults of installed decks; once is
// enough, best on the UI thread before any deck is read.
void QuietenDeckWarnings();

// Draws the faces of one deck. Opening reads the whole drawing, which takes a while: it belongs
// off the UI thread, and an object belongs to the thread that uses it.
class DeckPainter {
  public:
    DeckPainter();
    ~DeckPainter();
    DeckPainter(const DeckPainter&) = delete;
    DeckPainter& operator=(const DeckPainter&) = delete;

    // False when the file does not read or lacks a card; the painter is then closed.
    bool Open(const QString& path);
    const QString& Path() const { return path_; }
    // Card `id` standing in a card-sized picture of `pixels`, as the game's own faces stand.
    QImage Paint(int id, QSize pixels);

  private:
    std::unique_ptr<QSvgRenderer> renderer_;
    DeckNaming naming_ = DeckNaming::SuitFirst;
    QString path_;
};

}  // namespace lumo
