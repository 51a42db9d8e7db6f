/*
 * Puts a game into Russian text for the terminal, either as one line after a move or as a full
 * listing. Both forms are built from the same small pieces for seats, hands and counts, and only
 * read the game. Seat names pass through TerminalSafe inside SeatLabel, so callers add labels to
 * their output as they are. TerminalSafe walks the text one UTF-8 character at a time and writes
 * out in hex what PrintableCharacterAt rejects.
 */
#include "cli/describe.h"

#include <iomanip>

#include "model/names.h"
#include "model/scoring.h"
#include "storage/saved_game.h"

namespace lumo::cli {

namespace {

std::string YesNo(bool value) {
    return value ? "да" : "нет";
}

}  // namespace

namespace {

// The length of the valid UTF-8 character at `at` that is no control, or 0.
size_t PrintableCharacterAt(const std::string& text, size_t at) {
    // char may be signed, and then bytes from 0x80 up would be negative and fail the range tests
    // below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    size_t length = 0;
    char32_t code = 0;
    // 0xc0 and 0xc1 are left out because they could only begin an overlong form of an ASCII
    // character.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        // Each following byte adds six bits: for ♠ (e2 99 a0) the code goes 0x2, 0x99, 0x2660.
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    // Indexed by length, the least code that needs that many bytes. The bytes e0 80 af decode to
    // 0x2f, below 0x800, so this second spelling of "/" is refused. Surrogates are no characters
    // in UTF-8 either.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return code <= 0x9f ? 0 : length;  // the C1 controls
}

}  // namespace

// A backslash in the text passes unchanged, so the result is meant for reading and cannot be
// turned back into the original for certain.
std::string TerminalSafe(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string safe;
    for (size_t at = 0; at < text.size();) {
        const size_t length = PrintableCharacterAt(text, at);
        if (length > 0) {
            safe.append(text, at, length);
            at += length;
            continue;
        }
        // A C1 control shows both of its bytes; a stray byte, itself alone.
        const auto lead = static_cast<unsigned char>(text[at]);
        // The mask keeps the top three bits, so it matches second bytes from 0x80 to 0x9f.
        const size_t bytes = lead == 0xc2 && at + 1 < text.size() &&
                                     (static_cast<unsigned char>(text[at + 1]) & 0xe0) == 0x80
                                 ? 2
                                 : 1;
        // `at` moves along with `i`, by at least one byte, so the outer loop always gets on. The
        // byte 0x1b gives the digits 1 and b.
        for (size_t i = 0; i < bytes; ++i, ++at) {
            const auto b = static_cast<unsigned char>(text[at]);
            safe += "\\x";
            safe += kHex[b >> 4];
            safe += kHex[b & 0xf];
        }
    }
    return safe;
}

std::string CountOf(long long count, const char* one, const char* few, const char* many) {
    return std::to_string(count) + " " + RussianPlural(count, one, few, many);
}

// A seat without a name is shown by its number alone, with no empty brackets.
std::string SeatLabel(const GameState& s, int seat) {
    const std::string name = TerminalSafe(StoredSeatName(s, seat));
    return "место " + std::to_string(seat) + (name.empty() ? "" : " (" + name + ")");
}

std::string Letters(int losses) {
    const std::string letters = LettersTaken(losses);
    return letters.empty() ? "—" : letters;
}

// The last round is scored (the game's too, if it ended).
bool RoundOver(const GameState& s) {
    // Both phases count, so a round that also ended the game is reported as over.
    return s.phase == Phase::RoundOver || s.phase == Phase::GameOver;
}

std::string HandText(const GameState& s, int seat) {
    std::string text;
    for (int card : s.Hands[seat]) {
        // A zero is an empty slot in the hand. The space is therefore added when there is text
        // already, not by the slot's position.
        if (card == 0) continue;
        if (!text.empty()) text += ' ';
        text += CardLabel(card) + "(" + std::to_string(card) + ")";
    }
    return text.empty() ? "пусто" : text;
}

std::string TableLine(const GameState& s) {
    std::string line = "ход: " + SeatLabel(s, s.CurrentPlayer) + "; сверху: ";
    // An empty pile has no top card to name, so the count is looked at before TopCard is asked.
    line += s.PileCount == 0 ? "ничего (валет взят)" : CardLabel(s.TopCard());
    if (s.OrderedSuit > 0) line += ", заказана " + SuitSign(s.OrderedSuit);
    line += "; в колоде: " + std::to_string(s.StockLeft()) + "; на руках:";
    for (int i = 0; i < s.PlayerCount; ++i) {
        // Seat numbers come from SeatInPlay, not from `i`: hands, scores and letters are indexed
        // by seat.
        const int seat = SeatInPlay(s.PlayerCount, i);
        line += " " + std::to_string(seat) + ":" + std::to_string(s.HandCount[seat]);
    }
    if (RoundOver(s)) line += "; раунд окончен";
    return line;
}

void DescribeGame(const GameState& s, const Options& options, std::ostream& out) {
    out << "Игроков: " << s.PlayerCount << "\n";
    for (int i = 0; i < s.PlayerCount; ++i) {
        const int seat = SeatInPlay(s.PlayerCount, i);
        out << SeatLabel(s, seat) << ": " << (s.IsComputer(seat) ? "компьютер" : "человек")
            << ", карты " << (s.HandClosed(seat) ? "закрыты" : "открыты") << ", очки "
            << s.Scores[seat] << ", буквы " << Letters(s.Letters[seat]) << "\n";
        out << "  рука (" << s.HandCount[seat] << "): " << HandText(s, seat) << "\n";
    }
    out << "Ход: " << SeatLabel(s, s.CurrentPlayer) << "\n";
    out << "Сброс: " << CountOf(s.PileCount, "карта", "карты", "карт") << ", сверху "
        << (s.PileCount == 0 ? "ничего (валет из-под колоды взят)" : CardLabel(s.TopCard()));
    if (s.OrderedSuit > 0) out << ", заказана масть " << SuitSign(s.OrderedSuit);
    out << "\n";
    out << "Колода: осталось " << s.StockLeft() << "\n";
    out << "Можно брать из колоды (MayDraw): " << YesNo(MayDrawToStore(s))
        << "; раунд окончен: " << YesNo(RoundOver(s)) << "\n";
    out << "Параметры: задержка " << s.MovePause << " мс, рубашка " << s.BackDesign
        << ", автопереход хода " << YesNo(options.autoMove) << ", автораздача "
        << YesNo(options.autoDeal) << ", автосохранение " << YesNo(options.autoSave) << "\n";
    out << "История: "
        << CountOf(static_cast<long long>(s.ScoreHistory.size()), "строка", "строки", "строк")
        << "\n";
    // Rows are numbered from 1. The scores in a row are indexed by place among the seats in play,
    // not by seat number, so the columns follow the order of the seats listed above. setw holds
    // for one output only and is set again for each number.
    for (size_t r = 0; r < s.ScoreHistory.size(); ++r) {
        out << std::setw(4) << r + 1 << ":";
        for (int i = 0; i < s.PlayerCount; ++i)
            out << std::setw(7) << s.ScoreHistory[r][static_cast<size_t>(i)];
        out << "\n";
    }
}

}  // namespace lumo::cli
