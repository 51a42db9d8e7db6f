// A seat's name on the table, fitted into the room beside its seat.
#pragma once

#include "ui/table_layout.h"

class QLabel;

namespace lumo {

// Fits the name `label` holds as its accessible name beside `seat`, at the layout's scale; the
// menu's face (`menuFontPixels`) is the smallest a name takes before it is broken in two lines.
void FitNameToSeat(QLabel& label, int seat, const TableLayout& layout, int menuFontPixels);

}  // namespace lumo
