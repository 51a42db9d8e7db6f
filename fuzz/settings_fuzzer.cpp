// Any bytes at all as "lumo.ini": the reader never fails, and what it leaves in the state is
// always a setup the rest of the program can live with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "storage/settings_file.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "settings reader: %s\n", what);
    std::abort();
}

void CheckSetup(const lumo::GameState& s) {
    Check(s.PlayerCount >= 2 && s.PlayerCount <= 4, "player count");
    for (int seat = 1; seat <= lumo::kSeats; ++seat) {
        Check(s.ComputerNameIndex[seat] >= -1 && s.ComputerNameIndex[seat] <= 2, "name index");
        Check(s.PlayerNames[seat].size() <= 10, "name length");
        Check(s.IsPerson(seat) || s.IsComputer(seat), "player kind");
        Check(s.HandOpen(seat) || s.HandClosed(seat), "closed flag");
    }
    Check(s.MovePause >= 0 && s.MovePause <= lumo::kMaxAnimDelay, "pause");
    Check(s.BackDesign >= 1 && s.BackDesign <= 4, "back design");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    lumo::GameState s;
    lumo::Options options;
    lumo::DecodeSettings(bytes, s, options);
    CheckSetup(s);

    // What was taken writes back as a record that reads to the same setup.
    const auto written = lumo::EncodeSettings(s, options);
    Check(written.size() == lumo::kSettingsRecordSize, "record size");
    lumo::GameState again;
    lumo::Options againOptions;
    lumo::DecodeSettings(written, again, againOptions);
    Check(lumo::EncodeSettings(again, againOptions) == written, "settings round trip");

    // The strict reader of saved games accepts a whole record only when every value is in range,
    // and then agrees with the forgiving one.
    lumo::ByteReader in(bytes);
    lumo::GameState strict;
    lumo::Options strictOptions;
    if (lumo::ReadSettingsRecordStrict(in, strict, strictOptions).empty()) {
        CheckSetup(strict);
        Check(lumo::EncodeSettings(strict, strictOptions) == written,
              "strict and forgiving differ");
    }
    return 0;
}
