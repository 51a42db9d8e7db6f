// The one application of the benchmarks that need the window. Unless QT_QPA_PLATFORM says
// otherwise, it runs on the offscreen platform.
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace lumo {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "lumo_bench";
    static char* argv[] = {name, nullptr};
    // The table is drawn no larger than the largest screen takes: without a display, the
    // offscreen platform is given one screen of 3840 x 2160 pixels.
    static QTemporaryDir folder;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && folder.isValid()) {
        QFile screens(folder.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly))
            screens.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 3840,
                "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    static QApplication app(argc, argv);
    return app;
}

}  // namespace lumo
