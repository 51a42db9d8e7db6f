// "lumo-extra.ini": the options that the fixed "lumo.ini" record has no room for, in a small
// key-value file beside it. A missing file, a missing key, an unknown key or a value that does
// not parse gives the default of that value only.
#pragma once

#include <QRect>
#include <QString>
#include <string>

#include "storage/file_io.h"

namespace lumo {

struct ExtraSettings {
    bool strongComputer = false;  // "Сильная игра компьютера"
    bool hintMoves = true;        // "Подсказывать ходы"
    QString lastFolder;           // where the file dialogs were last; "" for the data folder
    QRect normalGeometry;         // the window when not maximised; null for the centre
    bool maximized = true;
    bool operator==(const ExtraSettings&) const = default;
};

// The values the file holds, over the defaults. Never fails: a missing or damaged file gives the
// defaults.
ExtraSettings ReadExtraSettings(const std::string& path);
// The whole file, replaced at once as every file of the game is.
FileResult WriteExtraSettings(const std::string& path, const ExtraSettings& extra);

}  // namespace lumo
