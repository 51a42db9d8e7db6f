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
