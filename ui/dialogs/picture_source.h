// The dialogs show the game's own pictures ("SUIT1", "BROBOT", "ABOUT", "ICON", ...) through the
// picture cache of the table window, which knows the screen's pixel ratio; the tests hand in
// plain stand-ins and need no embedded pictures.
#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

namespace lumo {

using PictureSource = std::function<QPixmap(const QString& name)>;
// The same, drawn for the size it takes on the screen, for a dialog that grows with the table.
using SizedPictureSource = std::function<QPixmap(const QString& name, QSize logical)>;

}  // namespace lumo
