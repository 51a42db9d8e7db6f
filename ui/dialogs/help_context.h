// Help topics of the windows. F1 opens the topic of the focused control or of the nearest
// window around it that has one; a window without a topic (0) has no help.
#pragma once

class QWidget;

namespace lumo {

void SetHelpContext(QWidget* widget, int context);
// The topic of the widget or of its nearest ancestor within the same window; 0 when none has.
int HelpContextOf(QWidget* widget);

}  // namespace lumo
