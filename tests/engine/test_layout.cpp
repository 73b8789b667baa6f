#include "engine/layout.h"

#include <gtest/gtest.h>

using namespace tanko;

namespace {
std::string blanks(std::size_t n)
{
    return std::string(n, ' ');
}
} // namespace

struct PadCase {
    const char* name;
    std::string result;
    std::string expected;
};

TEST(LayoutHelpers, PaddingTable)
{
    const std::string long300(300, 'x');
    const PadCase cases[] = {
        {"blank right-aligns", MakeNDigit_Blank("8.900", 11), blanks(6) + "8.900"},
        {"blank never shortens", MakeNDigit_Blank("12345", 3), "12345"},
        {"blank of empty", MakeNDigit_Blank("", 4), blanks(4)},
        {"centre odd padding goes right", MakeNDigit_Custom("AB", " ", insJustify, 7), blanks(2) + "AB" + blanks(3)},
        {"centre even padding", MakeNDigit_Custom("AB", " ", insJustify, 6), blanks(2) + "AB" + blanks(2)},
        {"left width 1", MakeNDigit_Custom("X", "-", insJustifyLeft, 1), "X"},
        {"right width 0", MakeNDigit_Custom("X", "-", insJustifyRight, 0), "X"},
        {"insJustifyLeft right-aligns", MakeNDigit_Custom("10,5", " ", insJustifyLeft, 10), blanks(6) + "10,5"},
        {"insJustifyRight left-aligns", MakeNDigit_Custom("10,5", " ", insJustifyRight, 10), "10,5" + blanks(6)},
        {"width 266 wraps to 10", MakeNDigit_Blank("ab", low8(266)), blanks(8) + "ab"},
        {"width -1 wraps to 255", MakeNDigit_Blank("ab", low8(-1)), blanks(253) + "ab"},
        {"long text kept by blank", MakeNDigit_Blank(long300, 255), long300},
        {"long text kept by custom", MakeNDigit_Custom(long300, "*", insJustify, 255), long300},
        {"unknown code leaves text", MakeNDigit_Custom("AB", " ", 7, 9), "AB"},
        {"spaces", Tambah_Spasi(3), blanks(3)},
        {"no spaces", Tambah_Spasi(0), ""},
        {"spaces from 300", Tambah_Spasi(low8(300)), blanks(44)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(LayoutHelpers, SeparatorLines)
{
    EXPECT_EQ(separatorLine('\xc4', 32), std::string(32, '\xc4') + "\r\n");
    EXPECT_EQ(separatorLine('\xcd', 35), std::string(35, '\xcd') + "\r\n");
    EXPECT_EQ(separatorLine('-', 0), "-\r\n");
    EXPECT_EQ(separatorLine('-', 1), "-\r\n");
    EXPECT_EQ(separatorLine('=', 257), "=\r\n");
    EXPECT_EQ(separatorLine('=', 300), std::string(44, '=') + "\r\n");
    EXPECT_EQ(separatorLine('-', -1), std::string(255, '-') + "\r\n");
}

TEST(Conversions, TolerantAndStrict)
{
    struct Case {
        const char* text;
        bool valid;
        std::int32_t value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"32", true, 32},
        {"-1", true, -1},
        {"+7", true, 7},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"e", false, 0},
        {"1 ", false, 0},
        {" 1", false, 0},
        {"1.5", false, 0},
        {"3a", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
        if (c.valid) {
            EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        } else {
            try {
                StrToInt(c.text);
                ADD_FAILURE() << "no error for \"" << c.text << "\"";
            } catch (const ConversionError& e) {
                EXPECT_EQ(std::string(e.what()), "\"" + std::string(c.text) + "\" is an invalid integer");
            }
        }
    }
}

TEST(Conversions, EmptyTextMessage)
{
    try {
        StrToInt("");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "\"\" is an invalid integer");
    }
}
