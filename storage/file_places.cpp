/*
 * Chooses the folders the game stores in and spells the path of each file kept there. PlacesFor
 * picks the folder pair, and the FilePlaces methods then only join strings without touching the
 * disk, so a path they return may name nothing yet. MakeFolders is the one function here that
 * creates anything.
 */
#include "storage/file_places.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "storage/saved_game.h"
#include "storage/settings_file.h"

namespace lumo {

namespace {

std::string Join(const std::string& folder, const char* name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// A relative HOME is passed over, since paths built on it would shift with the current folder; the
// password database is asked next.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else the default under home.
std::string BaseFolder(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return value;
    return Join(HomeFolder(), underHome);
}

}  // namespace

std::string FilePlaces::Settings() const {
    return Join(configFolder, kSettingsFileName);
}
std::string FilePlaces::ExtraSettings() const {
    return Join(configFolder, kExtraSettingsFileName);
}
std::string FilePlaces::AutoSave(int slot) const {
    if (slot <= 1) return Join(dataFolder, kAutoSaveFileName);
    std::string name = kAutoSaveFileName;
    // The number goes before the last dot, so slot 3 turns "auto.lsf" into "auto-3.lsf". The name
    // must contain a dot, as insert throws when rfind finds none.
    name.insert(name.rfind('.'), "-" + std::to_string(slot));
    return Join(dataFolder, name.c_str());
}
std::string FilePlaces::AutoSaveLock(int slot) const {
    return AutoSave(slot) + ".lock";
}
std::string FilePlaces::Statistics() const {
    return Join(dataFolder, kStatisticsFileName);
}

std::string UserConfigFolder() {
    return Join(BaseFolder("XDG_CONFIG_HOME", ".config"), "lumo");
}

std::string UserDataFolder() {
    return Join(BaseFolder("XDG_DATA_HOME", ".local/share"), "lumo");
}

std::string CurrentFolder() {
    std::string folder(256, '\0');
    for (;;) {
        if (::getcwd(folder.data(), folder.size()) != nullptr) {
            // Cuts the zero padding after the path, which would otherwise stay inside the string.
            folder.resize(std::char_traits<char>::length(folder.c_str()));
            return folder;
        }
        // Only ERANGE means the buffer was too short. Sizes double from 256, and the last try uses
        // 2 MiB.
        if (errno != ERANGE || folder.size() > (1u << 20)) return {};
        folder.resize(folder.size() * 2);
    }
}

FilePlaces PlacesFor(const std::string& startFolder) {
    struct stat info {};
    // Whatever lies there under that name marks the folder as the game's own; a node that is no
    // regular file is refused later, when it is read.
    if (::lstat(Join(startFolder, kSettingsFileName).c_str(), &info) == 0)
        return {startFolder, startFolder, true};
    return {UserConfigFolder(), UserDataFolder(), false};
}

bool MakeFolders(const std::string& folder) {
    // Starting at 1 keeps the leading slash from giving an empty prefix: "/a/b" makes "/a", then
    // "/a/b".
    for (size_t end = 1; end <= folder.size(); ++end) {
        if (end != folder.size() && folder[end] != '/') continue;
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the last part must still
    // prove to be a folder.
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace lumo
