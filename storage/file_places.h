// Where the game keeps its files. A start folder that holds a "lumo.ini" of its own is a portable
// install and keeps everything; otherwise the settings go to the user's configuration folder and
// the automatic save and the statistics to the user's data folder, as the desktop expects.
#pragma once

#include <string>

namespace lumo {

inline constexpr const char* kExtraSettingsFileName = "lumo-extra.ini";
inline constexpr const char* kStatisticsFileName = "statistics";

struct FilePlaces {
    std::string configFolder;  // "lumo.ini" and "lumo-extra.ini"
    std::string dataFolder;    // "auto.lsf" and "statistics"
    bool portable = false;

    std::string Settings() const;
    std::string ExtraSettings() const;
    std::string AutoSave() const;
    std::string Statistics() const;
};

// $XDG_CONFIG_HOME/lumo and $XDG_DATA_HOME/lumo; a variable that is unset, empty or not an
// absolute path counts as unset and gives ~/.config and ~/.local/share.
std::string UserConfigFolder();
std::string UserDataFolder();

// The places for a run started in `startFolder` (an absolute path).
FilePlaces PlacesFor(const std::string& startFolder);

// Creates the folder and the folders above it as needed; true when it exists afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace lumo
