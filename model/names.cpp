/*
 * Converts text between Windows-1251 and UTF-8 through iconv and picks the words shown for seats
 * and counts. Both directions share Convert, whose empty optional means failure: Utf8ToCp1251
 * hands that on to its caller, while Cp1251ToUtf8 turns it into an empty string.
 */
#include "model/names.h"

#include "model/game_state.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace lumo {

namespace {

std::optional<std::string> Convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string input(in);
    // A Windows-1251 character takes at most 3 bytes in UTF-8, so four per input byte are enough.
    std::vector<char> out(input.size() * 4 + 4);
    char* src = input.data();
    size_t srcLeft = input.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // A failure drops the part already converted, so no caller gets a cut name.
    if (rc == static_cast<size_t>(-1)) return std::nullopt;
    return std::string(out.data(), out.size() - dstLeft);
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    // Every byte but 0x98 has a character in Windows-1251; a stray one is shown as '?'.
    std::string clean(bytes);
    for (char& c : clean)
        if (static_cast<unsigned char>(c) == 0x98) c = '?';
    return Convert("UTF-8", "WINDOWS-1251", clean).value_or(std::string());
}

std::optional<std::string> Utf8ToCp1251(std::string_view text) {
    return Convert("WINDOWS-1251", "UTF-8", text);
}

std::string StoredSeatName(const GameState& state, int seat) {
    if (state.IsComputer(seat)) return ComputerName(state.ComputerNameIndex[seat]);
    return Cp1251ToUtf8(state.PlayerNames[seat]);
}

std::string ComputerName(int index) {
    return kComputerNames[index >= 0 && index < 3 ? static_cast<size_t>(index) : 0];
}

const char* RussianPlural(long long count, const char* one, const char* few, const char* many) {
    const long long n = count < 0 ? -count : count;
    const long long tens = n % 100, units = n % 10;
    // Tested before the last digit: 112 has tens 12 and gives many, while 22 falls through to few.
    if (tens >= 11 && tens <= 14) return many;
    if (units == 1) return one;
    return units >= 2 && units <= 4 ? few : many;
}

}  // namespace lumo
