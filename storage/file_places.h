// Where the game keeps its files. A start folder that holds a "lumo.ini" of its own is a portable
// install and keeps everything; otherwise the settings go to the user's configuration folder and
// the automatic save and the statistics to the user's data folder, as the desktop expects.
#pragma once

#include <string>

namespace lumo {

inline constexpr const char* kExtraSettingsFileName = "lumo-extra.ini";
inline constexpr const char* kStatisticsFileName = "statistics";

// The games left open at closing, one for each window open at the same time: the first window's
// "auto.lsf", and "auto-2.lsf", "auto-3.lsf"... beside it for the others.
inline constexpr int kAutoSaveSlots = 8;

struct FilePlaces {
    std::string configFolder;  // "lumo.ini" and "lumo-extra.ini"
    std::string dataFolder;    // "auto.lsf" and "statistics"
    bool portable = false;

    std::string Settings() const;
    std::string ExtraSettings() const;
    std::string AutoSave(int slot = 1) const;
    // What the window that keeps its game in `slot` holds locked while it runs.
    std::string AutoSaveLock(int slot) const;
    std::string Statistics() const;
};

// $XDG_CONFIG_HOME/lumo and $XDG_DATA_HOME/lumo; a variable that is unset, empty or not an
// absolute path counts as unset and gives ~/.config and ~/.local/share.
std::string UserConfigFolder();
std::string UserDataFolder();

// The folder the program runs in, as the bytes the system names it by ("" when it cannot be
// told): Qt's QDir::currentPath() would spell a name that is not UTF-8 as another.
std::string CurrentFolder();

// The places for a run started in `startFolder` (an absolute path).
FilePlaces PlacesFor(const std::string& startFolder);

// Creates the folder and the folders above it as needed; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace lumo
