// Every picture of the game, embedded in the executable and found by name.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <map>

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

// The program's icon at 16 to 256 pixels.
QIcon ProgramIcon();

}  // namespace lumo
