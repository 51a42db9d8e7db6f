/*
 * Checks the saved-game format from both ends: states from real play must survive encoding and
 * decoding, and spoiled bytes must be refused without touching the target. The round-trip tests
 * take moments from PlayedMoments, decode them, restore the table and encode again. The format and
 * damage tests start from one moment found by MidRound and work on raw byte offsets, so a change
 * of layout has to be carried into those numbers too. DecodeSavedGame reports through a string
 * that is empty on success and otherwise holds the reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/engine.h"
#include "engine/headless_view.h"
#include "model/names.h"
#include "played_games.h"
#include "recording_view.h"
#include "storage/saved_game.h"

namespace lumo {
namespace {

using testing::PlayedMoments;
using testing::SavedMoment;

// Compares a freshly decoded state with the one that was saved, field by field. It has to run
// before RestoreTable, so that it judges the decoder alone. The phase is not compared here, only
// the round-over flag that is stored for it.
void ExpectSameStoredGame(const GameState& back, const GameState& s) {
    EXPECT_EQ(back.PlayerCount, s.PlayerCount);
    EXPECT_EQ(back.PlayerKind, s.PlayerKind);
    EXPECT_EQ(back.CardsClosed, s.CardsClosed);
    EXPECT_EQ(back.ComputerNameIndex, s.ComputerNameIndex);
    // Seats count from 1. The file keeps only the first kNameLength characters, so a longer name
    // comes back cut and is compared with its cut form.
    for (int seat = 1; seat <= kSeats; ++seat)
        EXPECT_EQ(back.PlayerNames[seat], s.PlayerNames[seat].substr(0, kNameLength));
    EXPECT_EQ(back.MovePause, s.MovePause);
    EXPECT_EQ(back.BackDesign, s.BackDesign);
    EXPECT_EQ(back.CurrentPlayer, s.CurrentPlayer);
    EXPECT_EQ(back.Pile, s.Pile);
    EXPECT_EQ(back.Stock, s.Stock);
    EXPECT_EQ(back.PileCount, s.PileCount);
    EXPECT_EQ(back.StockPos, s.StockPos);
    EXPECT_EQ(back.StockSize, s.StockSize);
    EXPECT_EQ(back.Hands, s.Hands);
    EXPECT_EQ(back.HandCount, s.HandCount);
    EXPECT_EQ(back.Scores, s.Scores);
    EXPECT_EQ(back.Letters, s.Letters);
    // The file holds a value worked out from the whole state, not the raw field, so the live
    // `s.ComputerMayDraw` may differ from what comes back.
    EXPECT_EQ(back.ComputerMayDraw, MayDrawToStore(s));
    EXPECT_EQ(RoundOverToStore(back), RoundOverToStore(s));
    EXPECT_EQ(back.OrderedSuit, s.OrderedSuit);
    EXPECT_EQ(back.ScoreHistory, s.ScoreHistory);
}

// Reads a saved moment back, restores the table and saves again: the same game, the same table,
// the same bytes.
void ExpectRoundTrip(const SavedMoment& m) {
    const std::vector<uint8_t> bytes = EncodeSavedGame(m.state, m.options);
    ASSERT_EQ(bytes.size(), kSavedGameFixedSize + kHistoryRowSize * m.state.ScoreHistory.size());

    GameState back;
    // Decoding has to overwrite these starting values; the next comparison is with the options
    // that were saved.
    Options options{false, true, false};
    ASSERT_EQ(DecodeSavedGame(bytes, back, options), "");
    EXPECT_EQ(options, m.options);
    ExpectSameStoredGame(back, m.state);

    testing::RecordingView view;
    GeneratorSource random(1);
    Engine engine(back, view, random);
    engine.RestoreTable();
    EXPECT_EQ(CheckRoundInvariants(back), "");
    EXPECT_EQ(view.Kinds(), std::vector<Event::Kind>{Event::Kind::TableRestored});
    // The turn comes back as it was: a scored round, the dealer's empty pile, or a person to move
    // with or without the stock offered. A computer's turn starts with the stock offered anyway.
    EXPECT_EQ(back.RoundRunning(), m.state.RoundRunning());
    EXPECT_EQ(back.phase == Phase::MustLay, m.state.phase == Phase::MustLay);
    const bool humanToMove = m.state.IsPerson(m.state.CurrentPlayer);
    if (humanToMove || !m.state.RoundRunning()) {
        EXPECT_EQ(back.phase, m.state.phase);
    }
    // Encoding after RestoreTable shows that restoring changes nothing that is stored, so loading
    // and saving again without a move gives an identical file.
    EXPECT_EQ(EncodeSavedGame(back, options), bytes);
}

// Twelve games: three table sizes, with and without a human, two seeds each. The generator seed
// mixes in the table size, so seed 11 with 2 players gives 11 * 31 + 2 = 343. One moment in seven
// is kept.
TEST(SavedGame, EveryMomentOfPlayedGamesComesBackWhole) {
    int kept = 0;
    for (int players = 2; players <= 4; ++players) {
        for (bool human : {false, true}) {
            for (uint64_t seed : {11u, 12u}) {
                for (const SavedMoment& m : PlayedMoments(players, human, seed * 31 + players, 7)) {
                    // A finished game has a seat with four letters, which the decoder refuses, so
                    // this moment cannot make the round trip.
                    if (m.state.phase == Phase::GameOver) continue;
                    ExpectRoundTrip(m);
                    ++kept;
                    // A failed ASSERT inside ExpectRoundTrip only leaves that helper, so the loop
                    // looks for failures itself and stops at the first bad moment, naming the game
                    // it came from.
                    if (::testing::Test::HasFailure()) {
                        FAIL() << players << " players, human " << human << ", seed " << seed;
                    }
                }
            }
        }
    }
    // Guards against a test that passes because the games yielded hardly any moments.
    EXPECT_GT(kept, 500);
}

// The bounds on letters and scores refuse nothing that real play writes: many games of computer
// seats, saved at every move boundary, all load again.
class EveryMomentView : public HeadlessView {
  public:
    // The counter belongs to the test and is shared by the views of all its games; both references
    // must outlive the view.
    EveryMomentView(const GameState& s, int& refused) : s_(s), refused_(refused) {}
    bool StopRequested() {
        // The finished game is left out because its fourth letter would be refused.
        if (s_.phase == Phase::GameOver) return false;
        GameState back;
        lumo::Options backOptions;
        const std::string problem =
            DecodeSavedGame(EncodeSavedGame(s_, {true, true, true}), back, backOptions);
        // The counter grows only when there is a problem, and only the first one prints its
        // reason; later refusals show up in the total that the test checks.
        if (!problem.empty() && refused_++ == 0) ADD_FAILURE() << problem;
        return false;
    }

  private:
    const GameState& s_;
    int& refused_;
};

// Plays 3 * 60 = 180 games. The factor 7919 keeps the generator seeds apart: seed 1 with 2 players
// gives 7921, and no other pair gives the same number.
TEST(SavedGame, NothingRealPlayWritesIsRefused) {
    int refused = 0;
    for (int players = 2; players <= 4; ++players) {
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            GameState s;
            s.PlayerCount = players;
            s.PlayerKind = {0, 1, 1, 1, 1};
            s.MovePause = 0;
            EveryMomentView view(s, refused);
            GeneratorSource random(seed * 7919 + static_cast<uint64_t>(players));
            Engine engine(s, view, random);
            engine.Play(Move::Deal());
            testing::RunOnWith(engine, view);
            // A game that halted early would have saved fewer moments, so reaching the end is
            // checked as well.
            EXPECT_EQ(s.phase, Phase::GameOver) << players << " players, seed " << seed;
        }
    }
    EXPECT_EQ(refused, 0);
}

// Finds the first kept moment that suits the tests below: a running round, some stock already
// used, and at least two history rows, because they read and spoil row 2. The game has three
// seats, so seat 4 is not in play, which several damages rely on. With nothing found it records a
// failure and returns an empty moment, as a fatal ASSERT cannot be used in a function that returns
// a value.
SavedMoment MidRound() {
    for (const SavedMoment& m : PlayedMoments(3, true, 5, 3))
        if (m.state.RoundRunning() && m.state.ScoreHistory.size() >= 2 && m.state.StockPos > 0)
            return m;
    ADD_FAILURE() << "no moment in the middle of a round";
    return {};
}

// The boundaries of the format: no history at all, and histories about the size where the score
// table narrows its columns.
TEST(SavedGame, HistoryLengthsAtTheBoundaries) {
    for (size_t rows : {0u, 1u, 24u, 25u, 30u}) {
        SavedMoment m = MidRound();
        // Changing the history alone would make the file inconsistent, so the letters and scores
        // are brought into line with it below.
        m.state.ScoreHistory.resize(rows);
        // Each column at an edge of what play writes: letters, the lowest score, the highest.
        for (size_t r = 0; r < rows; ++r) {
            const auto row = static_cast<int32_t>(r);
            // The nth letter of a column is written as -1000 * n. Row 0 becomes {-1000, -20, 99,
            // 0}, row 2 {-3000, -60, 99, 0} and row 3 {3, -80, 99, 0}; the second column falls by
            // 20 a round, the lowest that is accepted.
            m.state.ScoreHistory[r] = {r < 3 ? -1000 * (row + 1) : row, -20 * (row + 1), 99, 0};
        }
        // Letters must equal the letter entries in the seat's column: 0 rows give 0, 1 row gives
        // 1, 24 rows give 3. Three is the most a game still going on can have.
        m.state.Letters = {0, static_cast<int32_t>(std::min<size_t>(rows, 3)), 0, 0, 0};
        // The lowest score allowed depends on the number of rows, so scores from the played game
        // may be too low for a shorter history. With 1 row the floor is -20, with none it is 0.
        for (int32_t& score : m.state.Scores)
            score = std::max(score, -20 * static_cast<int32_t>(rows));
        const auto bytes = EncodeSavedGame(m.state, m.options);
        EXPECT_EQ(bytes.size(), 734 + 16 * rows);
        ExpectRoundTrip(m);
    }
}

TEST(SavedGame, NamesOfZeroTenAndFourteenCharacters) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    for (const Case& c :
         {Case{"", ""}, Case{"Константин", "Константин"}, Case{"Константинович", "Константин"}}) {
        SavedMoment m = MidRound();
        m.state.PlayerNames[1] = Utf8ToCp1251(c.typed).value();
        GameState back;
        Options options;
        ASSERT_EQ(DecodeSavedGame(EncodeSavedGame(m.state, m.options), back, options), "");
        EXPECT_EQ(Cp1251ToUtf8(back.PlayerNames[1]), c.stored);
        // Byte 20 is the length of the first name. The expected names are Cyrillic, two bytes a
        // letter in UTF-8 but one in CP1251, so 20 bytes become 10; the halving would be wrong for
        // Latin letters.
        EXPECT_EQ(EncodeSavedGame(m.state, m.options)[20], std::string(c.stored).size() / 2);
    }
}

// Little-endian fields at the offsets of the format.
TEST(SavedGame, FieldsLieAtTheirOffsets) {
    SavedMoment m = MidRound();
    GameState& s = m.state;
    const auto b = EncodeSavedGame(s, m.options);
    // Puts the number together by hand instead of using the codec, so that a mistake shared by
    // encoder and decoder would still show. The top byte is widened to unsigned first, since
    // shifting a byte of 0x80 or more by 24 would not fit an int.
    auto at = [&](size_t offset) {
        return static_cast<int32_t>(b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 |
                                    static_cast<uint32_t>(b[offset + 3]) << 24);
    };
    EXPECT_EQ(at(116), s.CurrentPlayer);
    EXPECT_EQ(at(120), s.Pile[0]);
    // The stock is indexed from 1 and the pile from 0: the pile's 36 entries fill 120 to 263, and
    // Stock[36] lies at 264 + 4 * 35 = 404.
    EXPECT_EQ(at(264), s.Stock[1]);
    EXPECT_EQ(at(404), s.Stock[36]);
    EXPECT_EQ(at(408), s.PileCount);
    EXPECT_EQ(at(412), s.StockPos);
    EXPECT_EQ(at(416), s.StockSize);
    EXPECT_EQ(at(420), s.Hands[1][0]);
    // Sixteen slots a seat, so entry 17 is seat 2, slot 1.
    EXPECT_EQ(at(420 + 4 * 17), s.Hands[2][1]);
    EXPECT_EQ(at(676), s.HandCount[1]);
    EXPECT_EQ(at(692 + 12), s.Scores[4]);
    EXPECT_EQ(at(708 + 8), s.Letters[3]);
    EXPECT_EQ(b[724], MayDrawToStore(s) ? 1 : 0);
    EXPECT_EQ(b[725], RoundOverToStore(s) ? 1 : 0);
    EXPECT_EQ(at(726), s.OrderedSuit);
    EXPECT_EQ(at(730), static_cast<int32_t>(s.ScoreHistory.size()));
    // Rows take 16 bytes, one four-byte column per seat: this is row 2, column 2. It needs the two
    // rows that MidRound promises.
    EXPECT_EQ(at(734 + 16 + 4), s.ScoreHistory[1][1]);
}

// ---------------------------------------------------------------------------------------------
// Damage: each kind is refused whole, with its own reason, before the state changes.

void PutInt(std::vector<uint8_t>& b, size_t offset, int32_t v) {
    // Lowest byte first. Going through unsigned keeps the bit pattern of negative numbers: -5 is
    // written as FB FF FF FF.
    for (int i = 0; i < 4; ++i)
        b[offset + static_cast<size_t>(i)] =
            static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
int32_t GetInt(const std::vector<uint8_t>& b, size_t offset) {
    uint32_t u = 0;
    // Starts at the highest byte and shifts it up, the reverse of PutInt. The offset is not
    // checked against the size.
    for (int i = 3; i >= 0; --i)
        u = u << 8 | b[offset + static_cast<size_t>(i)];
    return static_cast<int32_t>(u);
}
size_t HandOffset(int seat, int slot) {
    // Seats count from 1, slots from 0: seat 3, slot 2 lies at 420 + 4 * 34 = 556. Seat 4, slot 15
    // is the last, at 672, just before the hand counts.
    return 420 + 4 * static_cast<size_t>(16 * (seat - 1) + slot);
}

// The first slot of a seat that holds a card.
int FirstHeld(const std::vector<uint8_t>& b, int seat) {
    for (int slot = 0; slot < 16; ++slot)
        if (GetInt(b, HandOffset(seat, slot)) != 0) return slot;
    // The slot returned after this failure is still a valid offset, so the caller's edit stays
    // inside the buffer.
    ADD_FAILURE() << "seat " << seat << " holds nothing";
    return 0;
}

// One way to spoil a good file. `apply` edits the encoded bytes in place, and `reason` needs to be
// only a part of the decoder's message.
struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* reason;  // a piece of the reason given
};

TEST(SavedGame, DamagedFilesAreRefusedWholeAndChangeNothing) {
    const SavedMoment m = MidRound();
    // Each edit aims at a single rule, so that the reason given is the one expected. Where a limit
    // depends on the moment, the edit reads it from the bytes: with 2 history rows the score just
    // below the floor is -20 * 2 - 1 = -41.
    const std::vector<Damage> damages = {
        {"shorter than its fields", [](auto& b) { b.resize(733); }, "короче"},
        {"shorter than its history", [](auto& b) { b.pop_back(); }, "должна быть"},
        {"longer than its history", [](auto& b) { b.push_back(0); }, "должна быть"},
        {"negative row count", [](auto& b) { PutInt(b, 730, -1); }, "отрицательно"},
        {"row count beyond the rows", [](auto& b) { PutInt(b, 730, GetInt(b, 730) + 1); },
         "должна быть"},
        {"huge row count", [](auto& b) { PutInt(b, 730, 0x7fffffff); }, "больше"},
        {"card id above 36", [](auto& b) { PutInt(b, HandOffset(1, FirstHeld(b, 1)), 37); },
         "вне 0..36"},
        {"negative card id", [](auto& b) { PutInt(b, 264, -5); }, "вне 0..36"},
        {"card in two places",
         [](auto& b) {
             PutInt(b, HandOffset(1, 15), GetInt(b, HandOffset(3, FirstHeld(b, 3))));
             // The count goes up with the added card; otherwise the hand count would disagree and
             // hide the duplicate.
             PutInt(b, 676, GetInt(b, 676) + 1);
         },
         "в двух местах"},
        {"card missing",
         [](auto& b) {
             PutInt(b, HandOffset(1, FirstHeld(b, 1)), 0);
             // Lowered to match the emptied slot, so that the missing card is the only fault left.
             PutInt(b, 676, GetInt(b, 676) - 1);
         },
         "пропала"},
        {"hand count disagrees", [](auto& b) { PutInt(b, 676 + 4, GetInt(b, 676 + 4) + 1); },
         "число карт"},
        {"hand count above 16", [](auto& b) { PutInt(b, 676, 17); }, "число карт"},
        {"pile count above 36", [](auto& b) { PutInt(b, 408, 37); }, "вне 0..36"},
        {"pile count negative", [](auto& b) { PutInt(b, 408, -1); }, "вне 0..36"},
        {"stock position above 36", [](auto& b) { PutInt(b, 412, 37); }, "вне 0..36"},
        {"stock size above 36", [](auto& b) { PutInt(b, 416, 40); }, "вне 0..36"},
        {"stock position past its end", [](auto& b) { PutInt(b, 412, GetInt(b, 416) + 1); },
         "колоды"},
        {"current player not in play", [](auto& b) { PutInt(b, 116, 4); }, "не играет"},
        {"current player zero", [](auto& b) { PutInt(b, 116, 0); }, "не играет"},
        {"cards in a seat not in play",
         [](auto& b) {
             const int slot = FirstHeld(b, 1);
             // The card must be copied before its old slot is cleared. Both hand counts follow, at
             // 676 for seat 1 and 676 + 12 for seat 4, so the deck stays complete and only the
             // seat is wrong.
             PutInt(b, HandOffset(4, 0), GetInt(b, HandOffset(1, slot)));
             PutInt(b, HandOffset(1, slot), 0);
             PutInt(b, 676, GetInt(b, 676) - 1);
             PutInt(b, 676 + 12, 1);
         },
         "не играет"},
        {"five letters", [](auto& b) { PutInt(b, 708, 5); }, "букв"},
        {"four letters: the game would be over", [](auto& b) { PutInt(b, 708 + 4, 4); }, "букв"},
        {"largest score", [](auto& b) { PutInt(b, 692, 0x7fffffff); }, "очки"},
        {"score 100", [](auto& b) { PutInt(b, 692 + 4, 100); }, "очки"},
        {"score below 20 a round", [](auto& b) { PutInt(b, 692 + 8, -20 * GetInt(b, 730) - 1); },
         "очки"},
        {"smallest score", [](auto& b) { PutInt(b, 692 + 12, INT32_MIN); }, "очки"},
        {"history score 100", [](auto& b) { PutInt(b, 734 + 16, 100); }, "история, строка 2"},
        {"history score below 20 a round", [](auto& b) { PutInt(b, 734 + 4, -21); },
         "история, строка 1, столбец 2"},
        {"history second letter first", [](auto& b) { PutInt(b, 734, -2000); }, "история"},
        {"history letter twice",
         [](auto& b) {
             // Writes a first letter into rows 1 and 2 of column 3; a second letter would have to
             // be -2000.
             PutInt(b, 734 + 8, -1000);
             PutInt(b, 734 + 16 + 8, -1000);
         },
         "история, строка"},
        {"history fourth letter", [](auto& b) { PutInt(b, 734 + 8, -4000); }, "история"},
        {"more letters than the history holds",
         [](auto& b) { PutInt(b, 708, GetInt(b, 708) == 3 ? 2 : GetInt(b, 708) + 1); },
         "история, столбец 1: букв"},
        {"history largest entry", [](auto& b) { PutInt(b, 734 + 16 + 12, 0x7fffffff); }, "история"},
        {"negative letters", [](auto& b) { PutInt(b, 712, -1); }, "букв"},
        {"ordered suit above 4", [](auto& b) { PutInt(b, 726, 5); }, "масть"},
        {"MayDraw byte 2", [](auto& b) { b[724] = 2; }, "MayDraw"},
        {"RoundOver byte 7", [](auto& b) { b[725] = 7; }, "RoundOver"},
        {"player count 5", [](auto& b) { PutInt(b, 0, 5); }, "число игроков"},
        {"name longer than 10", [](auto& b) { b[20 + 11] = 11; }, "длина имени"},
        {"player kind 2", [](auto& b) { PutInt(b, 64 + 4, 2); }, "вид игрока"},
        {"back design 0", [](auto& b) { PutInt(b, 100, 0); }, "рубашка"},
        {"endless pause", [](auto& b) { PutInt(b, 96, 1 << 30); }, "задержка"},
    };

    // Holds recognisable values in the names, scores and history, so that a decoder which wrote
    // some fields before refusing would be noticed.
    GameState sentinel;
    sentinel.PlayerNames[2] = "keep";
    sentinel.Scores = {0, 7, 7, 7, 7};
    sentinel.ScoreHistory = {{1, 2, 3, 4}};
    for (const Damage& d : damages) {
        // Encoded anew for each damage, so that the damages do not add up.
        std::vector<uint8_t> bytes = EncodeSavedGame(m.state, m.options);
        d.apply(bytes);
        GameState s = sentinel;
        Options options{true, false, true};
        const std::string reason = DecodeSavedGame(bytes, s, options);
        EXPECT_NE(reason, "") << d.name;
        EXPECT_NE(reason.find(d.reason), std::string::npos) << d.name << ": " << reason;
        // Comparing the encodings covers the stored fields and the options in one step.
        EXPECT_EQ(EncodeSavedGame(s, options),
                  EncodeSavedGame(sentinel, Options{true, false, true}))
            << d.name << ": the state changed";
    }
}

// Tries each prefix from 0 bytes to one short of the whole. A cut at the end of a row is refused
// too, because the row count at 730 still promises the rows that are gone.
TEST(SavedGame, EveryTruncationIsRefused) {
    SavedMoment m = MidRound();
    const auto whole = EncodeSavedGame(m.state, m.options);
    for (size_t size = 0; size < whole.size(); ++size) {
        GameState s;
        Options options;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_NE(DecodeSavedGame(cut, s, options), "") << size << " bytes";
    }
}

// A file written elsewhere may leave old cards above the top of the pile; they mean nothing.
TEST(SavedGame, EntriesAboveThePileTopAreIgnored) {
    SavedMoment m = MidRound();
    auto bytes = EncodeSavedGame(m.state, m.options);
    // Entry 35 is the last of the pile, at offset 260. Card 12 is a valid id that already lies
    // elsewhere in the full deck, so it would count as a duplicate if the decoder looked above the
    // top.
    PutInt(bytes, 120 + 4 * 35, 12);
    GameState s;
    Options options;
    ASSERT_EQ(DecodeSavedGame(bytes, s, options), "");
    // The old entry is not merely tolerated: it comes back as 0, an empty place.
    EXPECT_EQ(s.Pile[35], 0);
}

}  // namespace
}  // namespace lumo
