// Every picture of the game, embedded in the executable and found by name.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QSvgRenderer;

namespace lumo {

// Embedded pictures by name ("CARD310", "EMPTY", "BROBOT2", "ASK1", "YOURMOVE", "LET3",
// "SUIT1".."SUIT4" for the suit order dialog, "ABOUT", "ICON"), cached; the pixmap carries the
// right device pixel ratio (an @2x variant exists for each). A missing name is a programming
// error: qFatal naming it.
class Pictures {
  public:
    // A ratio above 1 gets the double-size picture with a ratio of 2, so that it takes the same
    // layout size and Qt only ever scales it down. The reference stays valid as long as this
    // object lives.
    const QPixmap& Get(const QString& name, qreal devicePixelRatio = 1.0);
    static bool Exists(const QString& name);
    static QStringList Names();  // every name there is

  private:
    // A node-based map, so that references handed out survive later insertions.
    std::map<QString, QPixmap> cache_;
};

// Draws any picture of the game at the pixel size it occupies on the screen: the card-sized ones
// (faces, EMPTY, the backs and their dimmed variants) from the embedded shapes of the deck's
// cards and the vector drawings of our backs (at the two sizes the build drew them, the prepared
// bitmaps), the small ones from their prepared eight-fold bitmaps, scaled down smoothly. Drawings
// are read on first use and kept. An object belongs to one thread; a thread that renders makes its
// own.
class PictureRenderer {
  public:
    PictureRenderer();
    ~PictureRenderer();
    PictureRenderer(const PictureRenderer&) = delete;
    PictureRenderer& operator=(const PictureRenderer&) = delete;

    // The card-sized pictures, which take their time to draw; the rest is quick.
    static bool IsCardSized(const QString& name);
    // A missing name is a programming error, as with Pictures::Get.
    QImage Render(const QString& name, QSize pixels);

  private:
    static QImage PaintDeckCard(const QString& element, QSize pixels);
    QSvgRenderer& Back(const QString& name);

    std::map<QString, std::unique_ptr<QSvgRenderer>> backs_;
    struct {
        QString file;
        QImage image;
    } lastBack_;
    std::map<QString, QImage> masters_;
};

// The program's icon at 16 to 256 pixels.
QIcon ProgramIcon();

}  // namespace lumo
