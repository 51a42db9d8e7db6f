// What lumo-cli's serve and join share: the default port and the Qt event loop they run in.
#pragma once

#include <QCoreApplication>
#include <memory>

namespace lumo::cli {

inline constexpr int kDefaultPort = 47036;

// The application object the network commands need for their event loop: the one already made
// (a test that runs the commands in-process), or one of their own.
class QtApplication {
  public:
    QtApplication() {
        if (QCoreApplication::instance() == nullptr) {
            // Qt's own event dispatcher rather than glib's: with many guests glib's loop and the
            // unregistering of socket notifiers took most of a served host's time, and Qt's
            // costs it about half as much a move. A dispatcher asked for by name is kept.
            if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
            static int argc = 1;
            static char name[] = "lumo-cli";
            static char* argv[] = {name, nullptr};
            own_ = std::make_unique<QCoreApplication>(argc, argv);
        }
    }
    QCoreApplication* app() const { return QCoreApplication::instance(); }

  private:
    std::unique_ptr<QCoreApplication> own_;
};

}  // namespace lumo::cli
