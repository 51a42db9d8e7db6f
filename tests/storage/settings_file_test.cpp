/*
 * Checks the 116-byte settings record from both sides: what EncodeSettings puts at each offset,
 * and what DecodeSettings takes from whole, shortened and altered bytes. Each test starts from
 * FullSetup and encodes it; some then cut or change the bytes before decoding them. DecodeSettings
 * fills a state that the caller hands over, so what that state held beforehand matters: a number
 * or name past the end of the bytes leaves it alone, while a bad value replaces it with a default.
 * GetInt and PutInt reach single words without using the code under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "model/names.h"
#include "storage/settings_file.h"

namespace lumo {
namespace {

// Builds a little-endian word from its highest byte down: BC 02 00 00 gives 0x2BC, which is 700.
// The work is done unsigned, and FF FF FF FF becomes -1 only in the last cast.
int32_t GetInt(const std::vector<uint8_t>& b, size_t offset) {
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = u << 8 | b[offset + static_cast<size_t>(i)];
    return static_cast<int32_t>(u);
}
// The reverse of GetInt, lowest byte first: -2 is stored as FE FF FF FF. The vector must already
// reach offset + 4, since nothing here makes it grow.
void PutInt(std::vector<uint8_t>& b, size_t offset, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[offset + static_cast<size_t>(i)] =
            static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// A setup unlike the defaults in every field.
GameState FullSetup() {
    GameState s;
    s.PlayerCount = 4;
    // Element 0 of these arrays belongs to no seat and is not stored: the record holds 2, 1, -1, 0
    // for seats 1 to 4.
    s.ComputerNameIndex = {0, 2, 1, -1, 0};
    s.PlayerNames = {"", Utf8ToCp1251("Аня").value(), "", "Bob", Utf8ToCp1251("Ёжик").value()};
    s.PlayerKind = {0, 1, 0, 1, 0};
    s.CardsClosed = {0, 1, 1, 0, 1};
    s.MovePause = 700;
    s.BackDesign = 3;
    return s;
}
// Only autoDeal, the word at 108, is checked.
const Options kSetupOptions{false, true, false};

TEST(SettingsRecord, FieldsLieAtTheirOffsets) {
    const auto b = EncodeSettings(FullSetup(), kSetupOptions);
    // ASSERT leaves the test on a wrong size, because the reads below index the vector without a
    // bounds check.
    ASSERT_EQ(b.size(), 116u);
    struct Field {
        size_t offset;
        int32_t value;
    };
    // Words for seats 1 to 4 lie side by side: name indexes from 4, kinds from 64, closed flags
    // from 80. The pause, the back and the three option words follow from 96.
    for (const Field& f :
         {Field{0, 4}, Field{4, 2}, Field{8, 1}, Field{12, -1}, Field{16, 0}, Field{64, 1},
          Field{68, 0}, Field{72, 1}, Field{76, 0}, Field{80, 1}, Field{84, 1}, Field{88, 0},
          Field{92, 1}, Field{96, 700}, Field{100, 3}, Field{104, 0}, Field{108, 1}, Field{112, 0}})
        EXPECT_EQ(GetInt(b, f.offset), f.value) << "offset " << f.offset;
    // Names: a length byte and ten characters, Windows-1251.
    EXPECT_EQ(b[20], 3);
    EXPECT_EQ(b[21], 0xC0);  // А
    // Names start 11 bytes apart, so seat 2 has its length at 31, seat 3 at 42 and seat 4 at 20 +
    // 3 * 11 = 53.
    EXPECT_EQ(b[31], 0);
    EXPECT_EQ(b[42], 3);
    EXPECT_EQ(b[43], 'B');
    EXPECT_EQ(b[53], 4);
    EXPECT_EQ(b[54], 0xA8);  // Ё
}

TEST(SettingsRecord, ReadsBackWhatWasWritten) {
    GameState back;
    Options options;
    DecodeSettings(EncodeSettings(FullSetup(), kSetupOptions), back, options);
    // Comparing the two encodings covers every stored field at once, without comparing GameState
    // objects.
    EXPECT_EQ(EncodeSettings(back, options), EncodeSettings(FullSetup(), kSetupOptions));
    EXPECT_EQ(options, kSetupOptions);
    EXPECT_EQ(Cp1251ToUtf8(back.PlayerNames[4]), "Ёжик");
}

TEST(SettingsRecord, AlwaysOneHundredSixteenBytesAndNamesCutToTen) {
    // An empty name, one of exactly ten letters and one of fourteen: below, at and above the
    // limit.
    for (const char* name : {"", "Константин", "Константинович"}) {
        GameState s = FullSetup();
        s.PlayerNames[1] = Utf8ToCp1251(name).value();
        const auto b = EncodeSettings(s, kSetupOptions);
        EXPECT_EQ(b.size(), 116u);
        GameState back;
        Options options;
        DecodeSettings(b, back, options);
        // Ten Cyrillic letters are ten bytes in the record but twenty in UTF-8, hence substr(0,
        // 20).
        EXPECT_EQ(Cp1251ToUtf8(back.PlayerNames[1]), std::string(name).substr(0, 20));
    }
}

// A short file gives every field that lies wholly inside it; the others keep what the state
// held, except the option words, which count as unchecked.
TEST(SettingsRecord, ShortFileAppliesWholeFieldsOnly) {
    const auto whole = EncodeSettings(FullSetup(), Options{true, true, true});
    const GameState before;  // the dialogs' defaults
    // Sizes on both sides of field ends: the fourth name index ends at 20, the first name at 31,
    // the last name at 64 and the pause at 100.
    for (size_t size : {0u, 3u, 4u, 19u, 20u, 30u, 31u, 63u, 64u, 99u, 100u, 104u, 107u, 108u, 112u,
                        115u, 116u}) {
        GameState s;
        // The options start checked, so an unchecked one afterwards shows that the missing word
        // cleared it.
        Options options{true, true, true};
        DecodeSettings(std::span(whole).first(size), s, options);
        const GameState& file = FullSetup();
        auto expect = [&](size_t end, auto got, auto fromFile, auto old) {
            // `end` is the offset just after the field, so a field ending at 4 counts with 4 bytes
            // but not with 3.
            if (end <= size)
                EXPECT_EQ(got, fromFile) << size << " bytes, field ending at " << end;
            else
                EXPECT_EQ(got, old) << size << " bytes, field ending at " << end;
        };
        expect(4, s.PlayerCount, file.PlayerCount, before.PlayerCount);
        expect(8, s.ComputerNameIndex[1], file.ComputerNameIndex[1], before.ComputerNameIndex[1]);
        expect(20, s.ComputerNameIndex[4], file.ComputerNameIndex[4], before.ComputerNameIndex[4]);
        expect(31, s.PlayerNames[1], file.PlayerNames[1], before.PlayerNames[1]);
        expect(64, s.PlayerNames[4], file.PlayerNames[4], before.PlayerNames[4]);
        expect(68, s.PlayerKind[1], file.PlayerKind[1], before.PlayerKind[1]);
        expect(96, s.CardsClosed[4], file.CardsClosed[4], before.CardsClosed[4]);
        expect(100, s.MovePause, file.MovePause, before.MovePause);
        expect(104, s.BackDesign, file.BackDesign, before.BackDesign);
        EXPECT_EQ(options.autoMove, size >= 108) << size;
        EXPECT_EQ(options.autoDeal, size >= 112) << size;
        EXPECT_EQ(options.autoSave, size >= 116) << size;
    }
}

// Once a field is cut by the end of the file, every field after it is past the end as well: none
// is read from the bytes of the cut one. The last name here holds bytes that would pass for
// "computer" in the two player kinds after a cut at 61 bytes.
TEST(SettingsRecord, NoFieldIsReadFromTheBytesOfACutOne) {
    std::vector<uint8_t> whole = EncodeSettings(FullSetup(), Options{true, true, true});
    const std::vector<uint8_t> lastName = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    // The name's length byte is at 53. With 61 bytes the 11-byte name is cut and 8 bytes of it
    // remain, which read as two words of 1. A reader that stayed at 53 would take them for the
    // kinds of seats 1 and 2.
    std::copy(lastName.begin(), lastName.end(), whole.begin() + 53);
    GameState file;
    Options fileOptions;
    DecodeSettings(whole, file, fileOptions);

    GameState before;  // the dialogs' defaults: every seat a human with open cards
    // Seats must hold 0 here, or a 1 wrongly read from the name would go unnoticed.
    before.PlayerKind = {0, 0, 0, 0, 0};
    // Tries every length from an empty file to the whole record, both ends included.
    for (size_t size = 0; size <= whole.size(); ++size) {
        GameState s = before;
        Options options{false, false, false};
        DecodeSettings(std::span(whole).first(size), s, options);
        auto expect = [&](size_t end, auto got, auto fromFile, auto old) {
            EXPECT_EQ(got, end <= size ? fromFile : old)
                << size << " bytes, field ending at " << end;
        };
        expect(4, s.PlayerCount, file.PlayerCount, before.PlayerCount);
        for (int seat = 1; seat <= kSeats; ++seat) {
            const auto i = static_cast<size_t>(seat - 1);
            // For seat 4, where i is 3, the ends are 20, 64, 80 and 96, each the start of the next
            // group.
            expect(8 + 4 * i, s.ComputerNameIndex[seat], file.ComputerNameIndex[seat],
                   before.ComputerNameIndex[seat]);
            expect(31 + 11 * i, s.PlayerNames[seat], file.PlayerNames[seat],
                   before.PlayerNames[seat]);
            expect(68 + 4 * i, s.PlayerKind[seat], file.PlayerKind[seat], before.PlayerKind[seat]);
            expect(84 + 4 * i, s.CardsClosed[seat], file.CardsClosed[seat],
                   before.CardsClosed[seat]);
        }
        expect(100, s.MovePause, file.MovePause, before.MovePause);
        expect(104, s.BackDesign, file.BackDesign, before.BackDesign);
    }
}

// A value no dialog can produce gives the default the dialogs start with; the rest of the file
// still counts.
TEST(SettingsRecord, OutOfRangeValuesGiveTheDefaults) {
    struct Case {
        const char* name;
        size_t offset;
        int32_t value;
        std::function<bool(const GameState&, const Options&)> holds;
    };
    // Offsets choose the seat as well as the field: 8 is the name index of seat 2, 72 the kind of
    // seat 3 and 84 the closed flag of seat 2. The cases that "stand" mark values which must not
    // be replaced.
    const std::vector<Case> cases = {
        {"player count 1", 0, 1, [](auto& s, auto&) { return s.PlayerCount == 3; }},
        {"player count 5", 0, 5, [](auto& s, auto&) { return s.PlayerCount == 3; }},
        {"name index -2", 8, -2, [](auto& s, auto&) { return s.ComputerNameIndex[2] == 0; }},
        {"name index 3", 8, 3, [](auto& s, auto&) { return s.ComputerNameIndex[2] == 0; }},
        {"name index -1 stands", 8, -1,
         [](auto& s, auto&) { return s.ComputerNameIndex[2] == -1; }},
        {"name length 11", 20, 11, [](auto& s, auto&) { return s.PlayerNames[1].empty(); }},
        {"name length 255", 20, 255, [](auto& s, auto&) { return s.PlayerNames[1].empty(); }},
        {"kind 2", 64, 2, [](auto& s, auto&) { return s.IsPerson(1); }},
        {"kind -1 at seat 3", 72, -1, [](auto& s, auto&) { return s.IsComputer(3); }},
        {"closed 7", 84, 7, [](auto& s, auto&) { return s.HandOpen(2); }},
        {"pause -100", 96, -100, [](auto& s, auto&) { return s.MovePause == 300; }},
        {"pause 10001", 96, 10001, [](auto& s, auto&) { return s.MovePause == 300; }},
        {"pause 350 stands", 96, 350, [](auto& s, auto&) { return s.MovePause == 350; }},
        {"back 0", 100, 0, [](auto& s, auto&) { return s.BackDesign == 1; }},
        {"back 5", 100, 5, [](auto& s, auto&) { return s.BackDesign == 1; }},
        {"option word 2", 104, 2, [](auto&, auto& o) { return !o.autoMove; }},
    };
    for (const Case& c : cases) {
        auto bytes = EncodeSettings(FullSetup(), Options{true, true, true});
        // A name length is a single byte; PutInt at 20 would also overwrite the characters at 21
        // to 23.
        if (c.offset == 20 || c.offset == 31)
            bytes[c.offset] = static_cast<uint8_t>(c.value);
        else
            PutInt(bytes, c.offset, c.value);
        // The state holds 4 players, so the 3 expected for a bad count can only come from the
        // default.
        GameState s = FullSetup();
        s.BackDesign = 2;  // the default replaces a bad value even when the state held another
        Options options;
        DecodeSettings(bytes, s, options);
        EXPECT_TRUE(c.holds(s, options)) << c.name;
        // Falling back to defaults for the whole record would give a pause of 300. Cases at 96
        // change the pause itself and are exempt.
        EXPECT_EQ(s.MovePause == 700 || c.offset == 96, true) << c.name << ": other fields lost";
    }
}

// A 2 in the autoSave word decodes as unchecked, so encoding again gives 0 and the odd value does
// not survive a round trip.
TEST(SettingsRecord, OptionWordOtherThanOneIsWrittenBackAsZero) {
    auto bytes = EncodeSettings(FullSetup(), Options{true, true, true});
    PutInt(bytes, 112, 2);
    GameState s;
    Options options;
    DecodeSettings(bytes, s, options);
    EXPECT_EQ(GetInt(EncodeSettings(s, options), 112), 0);
}

}  // namespace
}  // namespace lumo
