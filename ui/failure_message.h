// The one warning box of the window: what failed, and the reason as a sentence of its own.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace lumo {

void ReportFailure(QWidget* parent, const QString& what, const std::string& reason);

}  // namespace lumo
