/*
 * Checks conversion between UTF-8 and Windows-1251, one byte per character, and the names of
 * computer players, where index 7 gives the same name as index 0.
 */
#include <gtest/gtest.h>

#include "model/names.h"

namespace lumo {
namespace {

TEST(Names, CyrillicRoundTripsThroughWindows1251) {
    const auto bytes = Utf8ToCp1251("Ёжик Вася");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 9u);
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0xA8);  // Ё
    EXPECT_EQ(Cp1251ToUtf8(*bytes), "Ёжик Вася");
}

TEST(Names, CharactersOutsideWindows1251AreRefused) {
    EXPECT_FALSE(Utf8ToCp1251("日本").has_value());
    // Byte 0x98 has no character assigned in Windows-1251, so it becomes a question mark.
    EXPECT_EQ(Cp1251ToUtf8(std::string("\x98", 1)), "?");
}

TEST(Names, ComputerNamesByIndex) {
    EXPECT_EQ(ComputerName(0), "Лумик");
    EXPECT_EQ(ComputerName(2), "Лумоний");
    EXPECT_EQ(ComputerName(7), "Лумик");
}

}  // namespace
}  // namespace lumo
