#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/pictures.h"
#include "ui/command_line.h"
#include "ui/russian.h"
#include "ui/table_window.h"

int main(int argc, char* argv[]) {
    // "--help", "--version" and an unknown option answer on the terminal before anything needs
    // a display.
    const lumo::CommandLine early =
        lumo::ParseCommandLine(lumo::WithoutQtOptions({argv + 1, argv + argc}));
    if (early.action == lumo::CommandLine::Action::Fail) {
        std::fputs(early.text.c_str(), stderr);
        return 2;
    }
    if (early.action != lumo::CommandLine::Action::Play) {
        std::fputs(early.text.c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
    }

    // Qt takes its own options (-platform, -reverse...) only from before "--"; after it every
    // argument is a file name. File names stay bytes as they came: a name in another encoding
    // than the locale's still opens.
    int qtArgc = argc;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--") {
            qtArgc = i;
            break;
        }
    const std::vector<std::string> fromTheDashes(argv + qtArgc, argv + argc);
    QApplication app(qtArgc, argv);
    // Qt has taken its own options out of argv by now and counted the rest in qtArgc.
    std::vector<std::string> args(argv + 1, argv + qtArgc);
    args.insert(args.end(), fromTheDashes.begin(), fromTheDashes.end());
    const lumo::CommandLine line = lumo::ParseCommandLine(args);
    if (line.action != lumo::CommandLine::Action::Play) {
        std::fputs(line.text.c_str(), stderr);
        return 2;
    }

    QApplication::setApplicationName(QStringLiteral("lumo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lumo"));
    lumo::SpeakRussian();
    lumo::TableWindow window;
    if (!line.game.empty()) window.OpenAtStart(line.game);
    window.ShowAtStart();
    // The icon comes in eight sizes to decode; the table is on the screen first, and the desktop
    // shows the menu entry's icon until then.
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(lumo::ProgramIcon()); });
    return QApplication::exec();
}
