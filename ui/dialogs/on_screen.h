// Dialogs that open whole: a title bar wide enough for its title, and a frame within the
// screen's free area, wherever the window they belong to stands.
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace lumo {

// The width a window needs for the desktop to show its title whole beside the title bar's
// icon and buttons.
int TitleBarWidth(const QString& title);

// A message box at least as wide as its title needs.
void WidenForTitle(QMessageBox& box);

// Asks a question with «Да» and «Нет»; true for «Да». `noByDefault` makes «Нет» the button Enter
// presses.
bool AskYesNo(QWidget* parent, const QString& question, bool noByDefault = false);

// Moves a window that is about to open, placed already, the least that puts its frame within
// the free area of the screen it opens on.
void KeepWithinScreen(QWidget* window);

}  // namespace lumo
