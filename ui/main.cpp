#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/table_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumo"));
    QApplication::setWindowIcon(lumo::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("lumo"));
    // Qt's own dialogs (the file dialogs, the buttons of message boxes) speak Russian like the
    // rest of the game; without the translation package they stay in English.
    QTranslator qtTranslation;
    if (qtTranslation.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);
    lumo::TableWindow form;
    form.ShowAtStart();
    return QApplication::exec();
}
