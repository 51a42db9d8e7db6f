#include "ui/dialogs/help_context.h"

#include <QVariant>
#include <QWidget>

namespace lumo {

namespace {
constexpr const char* kProperty = "lumoHelpContext";
}

void SetHelpContext(QWidget* widget, int context) {
    widget->setProperty(kProperty, context);
}

int HelpContextOf(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(kProperty);
        if (v.isValid() && v.toInt() != 0) return v.toInt();
        // A dialog without a topic has no help: the window behind it does not lend its own.
        if (w->isWindow()) break;
    }
    return 0;
}

}  // namespace lumo
