#include "ui/failure_message.h"

#include <QMessageBox>

namespace lumo {

void ReportFailure(QWidget* parent, const QString& what, const std::string& reason) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ЛУМО"), what, QMessageBox::Ok, parent);
    QString detail = QString::fromStdString(reason);
    if (!detail.isEmpty()) detail[0] = detail[0].toUpper();  // it reads as a sentence of its own
    box.setInformativeText(detail);
    box.exec();
}

}  // namespace lumo
