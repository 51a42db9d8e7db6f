// The three options of the parameters dialog that change how the table plays. They have no field
// in the game state but are kept with the settings and with every saved game.
#pragma once

namespace lumo {

struct Options {
    bool autoMove = true;  // "Автоматический переход хода": pass for a person who drew in vain
    bool autoDeal = true;  // "Автоматическая раздача карт": a table of computers deals by itself
    bool autoSave = true;  // "Автоматическое сохранение": the game is saved when the window closes
    bool operator==(const Options&) const = default;
};

}  // namespace lumo
