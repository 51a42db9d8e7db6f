// Everything the player reads is Russian, whatever the machine's locale: Qt's own texts (the file
// dialogs, the buttons of message boxes) from Qt's translation, when it is installed, and the
// numbers, sizes and dates Qt formats.
#pragma once

#include <QString>
#include <QtGlobal>

class QFileDialog;

namespace lumo {

void SpeakRussian();

// A file's size as the player reads it: "1 байт", "3 байта", "2,0 КБ", "4,8 МБ".
QString RussianFileSize(qint64 bytes);

// Qt's own file list takes sizes and dates from the machine's locale; in a dialog of the game
// they read in Russian whatever that locale is. (A desktop's native dialog speaks the desktop's
// language and is left as it is.)
void ListFilesInRussian(QFileDialog& dialog);

}  // namespace lumo
