// The dialogs are laid out to the pixel for a small sans-serif face of 11 pixels; a larger
// desktop font would cut their captions short.
#pragma once

#include <QWidget>

namespace lumo {

inline void UseDialogFont(QWidget* dialog) {
    QFont font = dialog->font();
    font.setPixelSize(11);
    dialog->setFont(font);
}

}  // namespace lumo
