// Everything the player reads is Russian, whatever the machine's locale: Qt's own texts (the file
// dialogs, the buttons of message boxes) from Qt's translation, when it is installed, and the
// numbers, sizes and dates Qt formats.
#pragma once

namespace lumo {

void SpeakRussian();

}  // namespace lumo
