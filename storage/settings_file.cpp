/*
 * Converts the player setup and options to and from a fixed binary record, used alone as the
 * settings file and as the opening of a saved game. Reading has two stages: ReadRaw splits the
 * bytes into optional fields without judging them, then one of two policies applies them.
 * DecodeSettings repairs field by field, while ReadSettingsRecordStrict accepts the whole record
 * or changes nothing. Both share the same range checks, so a new limit affects both. The field
 * order in WriteSettingsRecord and ReadRaw must stay identical, because the record carries no
 * tags.
 */
#include "storage/settings_file.h"

#include <algorithm>
#include <array>
#include <optional>

#include "model/names.h"

namespace lumo {

namespace {

using NameField = std::array<uint8_t, kNameFieldSize>;

// The record as the bytes give it, before any value is judged; a field the end of the buffer
// cuts is absent.
struct RawSettings {
    std::optional<int32_t> playerCount;
    // The per-seat arrays here count from 0 while the game state counts seats from 1, so seat 1 is
    // found at index 0.
    std::array<std::optional<int32_t>, kSeats> compNameIndex;
    std::array<std::optional<NameField>, kSeats> names;
    std::array<std::optional<int32_t>, kSeats> playerKind;
    std::array<std::optional<int32_t>, kSeats> cardsClosed;
    std::optional<int32_t> animDelay;
    std::optional<int32_t> backDesign;
    std::array<std::optional<int32_t>, 3> options;
};

std::optional<int32_t> ReadInt(ByteReader& in) {
    int32_t v = 0;
    if (!in.Int32(v)) return std::nullopt;
    return v;
}

// The sizes add up to the record: 4 for the player count, 16 for name indexes, 44 for names, 16
// each for kinds and closed flags, 4 each for delay and back, and 12 for options, 116 in all.
RawSettings ReadRaw(ByteReader& in) {
    RawSettings raw;
    raw.playerCount = ReadInt(in);
    for (auto& v : raw.compNameIndex)
        v = ReadInt(in);
    for (auto& name : raw.names) {
        NameField field{};
        if (in.Bytes(field)) name = field;
    }
    for (auto& v : raw.playerKind)
        v = ReadInt(in);
    for (auto& v : raw.cardsClosed)
        v = ReadInt(in);
    raw.animDelay = ReadInt(in);
    raw.backDesign = ReadInt(in);
    for (auto& v : raw.options)
        v = ReadInt(in);
    return raw;
}

bool ValidPlayerCount(int32_t v) {
    return v >= 2 && v <= 4;
}
bool ValidNameIndex(int32_t v) {
    return v >= -1 && v <= 2;
}
bool ValidFlag(int32_t v) {
    return v == 0 || v == 1;
}
bool ValidAnimDelay(int32_t v) {
    return v >= 0 && v <= kMaxAnimDelay;
}
bool ValidBackDesign(int32_t v) {
    return v >= 1 && v <= 4;
}
// Only the length byte is judged; the characters may be any bytes.
bool ValidName(const NameField& f) {
    return f[0] <= kNameLength;
}

// Needs a field that passed ValidName, since a larger length byte would read past the array. A
// length of 3 takes bytes 1 to 3 and ignores the rest.
std::string NameOf(const NameField& f) {
    return std::string(reinterpret_cast<const char*>(f.data()) + 1, f[0]);
}

// Only 1 ticks a box; any other word leaves it clear.
bool Ticked(const std::optional<int32_t>& word) {
    return word.has_value() && *word == 1;
}

// An absent word clears its option instead of keeping the old value. In a 110-byte record the
// first option, at bytes 104 to 107, is read, but the second is cut at 108 and comes out clear.
void ApplyOptions(const RawSettings& raw, Options& options) {
    options.autoMove = Ticked(raw.options[0]);
    options.autoDeal = Ticked(raw.options[1]);
    options.autoSave = Ticked(raw.options[2]);
}

std::string SeatText(int seat) {
    return "место " + std::to_string(seat) + ": ";
}

}  // namespace

void WriteSettingsRecord(ByteWriter& out, const GameState& s, const Options& options) {
    out.Int32(s.PlayerCount);
    for (int seat = 1; seat <= kSeats; ++seat)
        out.Int32(s.ComputerNameIndex[seat]);
    for (int seat = 1; seat <= kSeats; ++seat) {
        // Zeroed so that the bytes behind a short name are the same on every save: "Ann" is stored
        // as 3, its three letters and seven zeros.
        NameField field{};
        const std::string& name = s.PlayerNames[seat];
        // The cut counts bytes, not characters, so it can split a multibyte character. It also
        // keeps the length within its single byte and the copy within the field.
        const size_t length = std::min(name.size(), static_cast<size_t>(kNameLength));
        field[0] = static_cast<uint8_t>(length);
        std::copy_n(name.begin(), length, field.begin() + 1);
        out.Bytes(field);
    }
    for (int seat = 1; seat <= kSeats; ++seat)
        out.Int32(s.PlayerKind[seat]);
    for (int seat = 1; seat <= kSeats; ++seat)
        out.Int32(s.CardsClosed[seat]);
    out.Int32(s.MovePause);
    out.Int32(s.BackDesign);
    out.Int32(options.autoMove ? 1 : 0);
    out.Int32(options.autoDeal ? 1 : 0);
    out.Int32(options.autoSave ? 1 : 0);
}

std::vector<uint8_t> EncodeSettings(const GameState& state, const Options& options) {
    ByteWriter out;
    WriteSettingsRecord(out, state, options);
    return out.Take();
}

void DecodeSettings(std::span<const uint8_t> bytes, GameState& s, Options& options) {
    // Bytes past the record are left out of the reader, so they can't influence any field.
    ByteReader in(bytes.first(std::min(bytes.size(), kSettingsRecordSize)));
    const RawSettings raw = ReadRaw(in);
    // A fresh state supplies the fallbacks, so a bad value returns to the built-in setting and not
    // to what the caller had. A stored pause of 20000 exceeds 10000 and becomes the default pause.
    const GameState defaults;

    // Takes a present value, or the default when it is out of range; an absent one changes nothing.
    auto take = [](const std::optional<int32_t>& v, bool (*valid)(int32_t), int32_t fallback,
                   int32_t& field) {
        if (v) field = valid(*v) ? *v : fallback;
    };
    take(raw.playerCount, ValidPlayerCount, defaults.PlayerCount, s.PlayerCount);
    for (int seat = 1; seat <= kSeats; ++seat) {
        const size_t i = static_cast<size_t>(seat - 1);
        take(raw.compNameIndex[i], ValidNameIndex, defaults.ComputerNameIndex[seat],
             s.ComputerNameIndex[seat]);
        // A bad length byte empties the name, as no part of the field can then be relied on; an
        // absent name keeps the caller's.
        if (raw.names[i])
            s.PlayerNames[seat] = ValidName(*raw.names[i]) ? NameOf(*raw.names[i]) : std::string();
        take(raw.playerKind[i], ValidFlag, defaults.PlayerKind[seat], s.PlayerKind[seat]);
        take(raw.cardsClosed[i], ValidFlag, defaults.CardsClosed[seat], s.CardsClosed[seat]);
    }
    take(raw.animDelay, ValidAnimDelay, defaults.MovePause, s.MovePause);
    take(raw.backDesign, ValidBackDesign, defaults.BackDesign, s.BackDesign);
    ApplyOptions(raw, options);
}

std::string ReadSettingsRecordStrict(ByteReader& in, GameState& s, Options& options) {
    // With this many bytes left every field is present, which is what allows the optionals below
    // to be dereferenced unchecked. On success the reader has moved past the record, and
    // DecodeSavedGame goes on reading the game from there.
    if (in.Left() < kSettingsRecordSize) return "файл обрывается в записи настроек";
    const RawSettings raw = ReadRaw(in);

    if (!ValidPlayerCount(*raw.playerCount))
        return "число игроков " + std::to_string(*raw.playerCount) + " вне 2..4";
    for (int seat = 1; seat <= kSeats; ++seat) {
        const size_t i = static_cast<size_t>(seat - 1);
        if (!ValidNameIndex(*raw.compNameIndex[i]))
            return SeatText(seat) + "номер имени компьютера " +
                   std::to_string(*raw.compNameIndex[i]) + " вне −1..2";
        if (!ValidName(*raw.names[i]))
            return SeatText(seat) + "длина имени " + std::to_string((*raw.names[i])[0]) +
                   " больше 10";
        if (!ValidFlag(*raw.playerKind[i]))
            return SeatText(seat) + "вид игрока " + std::to_string(*raw.playerKind[i]) +
                   " не 0 и не 1";
        if (!ValidFlag(*raw.cardsClosed[i]))
            return SeatText(seat) + "признак закрытых карт " + std::to_string(*raw.cardsClosed[i]) +
                   " не 0 и не 1";
    }
    if (!ValidAnimDelay(*raw.animDelay))
        return "задержка анимации " + std::to_string(*raw.animDelay) + " мс вне 0..10000";
    if (!ValidBackDesign(*raw.backDesign))
        return "рубашка " + std::to_string(*raw.backDesign) + " вне 1..4";

    // Assignments start only after the last check, so a refused record leaves the state and
    // options as they were. Option words are not range-checked even here: anything but 1 means
    // clear.
    s.PlayerCount = *raw.playerCount;
    for (int seat = 1; seat <= kSeats; ++seat) {
        const size_t i = static_cast<size_t>(seat - 1);
        s.ComputerNameIndex[seat] = *raw.compNameIndex[i];
        s.PlayerNames[seat] = NameOf(*raw.names[i]);
        s.PlayerKind[seat] = *raw.playerKind[i];
        s.CardsClosed[seat] = *raw.cardsClosed[i];
    }
    s.MovePause = *raw.animDelay;
    s.BackDesign = *raw.backDesign;
    ApplyOptions(raw, options);
    return {};
}

FileResult ReadSettingsFile(const std::string& path, GameState& state, Options& options) {
    std::vector<uint8_t> bytes;
    bool longer = false;
    FileResult result = ReadFileBytes(path, kSettingsRecordSize, bytes, longer);
    if (!result) return result;
    DecodeSettings(bytes, state, options);
    return result;
}

// The record is complete in memory before the file is touched, and the default readers argument
// leaves the access rights to follow the old file.
FileResult WriteSettingsFile(const std::string& path, const GameState& state,
                             const Options& options) {
    return ReplaceFile(path, EncodeSettings(state, options));
}

}  // namespace lumo
