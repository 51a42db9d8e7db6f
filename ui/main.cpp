#include <QApplication>

#include "ui/table_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumo"));
    QApplication::setWindowIcon(lumo::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("lumo"));
    lumo::TForm1 form;
    form.ShowAtStart();
    return QApplication::exec();
}
