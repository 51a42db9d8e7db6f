// Finding and opening the network library. An installed game keeps it in its own folder of
// libraries beside the programs' folder (lib/lumo under the prefix, for games/ and bin/ alike);
// a game run where it was built finds it next to itself.
#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "ui/network_part.h"

namespace lumo {

namespace {

QStringList NetworkLibraryPlaces() {
    const QDir programs(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral(LUMO_NETWORK_LIBRARY_NAME);
    return {QDir::cleanPath(programs.filePath(QStringLiteral(LUMO_NETWORK_LIBRARY_DIR "/") + name)),
            programs.filePath(name)};
}

}  // namespace

std::unique_ptr<NetworkPart> OpenNetworkPart(const NetworkPlace& place, QString& error) {
    auto make = reinterpret_cast<MakeNetworkPart>(dlsym(RTLD_DEFAULT, kMakeNetworkPart));
    for (const QString& path : NetworkLibraryPlaces()) {
        if (make != nullptr) break;
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: the window's objects keep its code until the program ends.
        QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        make = reinterpret_cast<MakeNetworkPart>(library.resolve(kMakeNetworkPart));
        if (make == nullptr) error = library.errorString();
    }
    if (make == nullptr) {
        if (error.isEmpty())
            error = QStringLiteral("не найдена библиотека %1").arg(NetworkLibraryPlaces().first());
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<NetworkPart>(make(place));
}

}  // namespace lumo
