#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/command_line.h"
#include "ui/table_window.h"

int main(int argc, char* argv[]) {
    // "--help" and "--version" answer on the terminal before anything needs a display.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            const lumo::CommandLine line = lumo::ParseCommandLine({arg});
            std::fputs(line.text.c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
        }
    }

    QApplication app(argc, argv);
    // Qt has taken its own options out of the list by now.
    std::vector<std::string> args;
    for (const QString& arg : QCoreApplication::arguments().mid(1))
        args.push_back(arg.toLocal8Bit().toStdString());
    const lumo::CommandLine line = lumo::ParseCommandLine(args);
    if (line.action != lumo::CommandLine::Action::Play) {
        std::fputs(line.text.c_str(), stderr);
        return 2;
    }

    QApplication::setApplicationName(QStringLiteral("lumo"));
    QApplication::setWindowIcon(lumo::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("lumo"));
    // Qt's own dialogs (the file dialogs, the buttons of message boxes) speak Russian like the
    // rest of the game; without the translation package they stay in English.
    QTranslator qtTranslation;
    if (qtTranslation.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);
    lumo::TableWindow window;
    if (!line.game.empty()) window.OpenAtStart(QString::fromLocal8Bit(line.game.c_str()));
    window.ShowAtStart();
    return QApplication::exec();
}
