/*
 * Checks reading numbers from text, writing them and rounding them, mostly through tables in which
 * a row is an input with its expected results. CaseName turns the input into the test's name, and
 * GoogleTest wants those names unique, so the inputs within a table must differ in their spelled
 * form. Two readers are covered: ReadNumber takes what it can from the start of the text and gives
 * 0 for the rest, while ReadDecimal accepts the whole text or gives nothing. A last group ties
 * writing to reading and to RoundSignificant15.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "common/NumberText.h"
#include "tests/common/CaseNames.h"

namespace tonalux {
namespace {

struct ReadCase {
    const char* text;
    double value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << test::CaseName(c.text); }

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsTheLeadingNumber)
{
    const ReadCase c = GetParam();
    // Passes within four units in the last place, which leaves room for rounding while digits and
    // exponent are combined.
    EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << "text: \"" << c.text << "\"";
}

// Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2 at the
// second point, and "&H1.5" gives 1 because hexadecimal has no fraction. An exponent mark without
// digits is dropped, so "7E" is 7, but without digits before it, as in "E5", there is no number.
INSTANTIATE_TEST_SUITE_P(Table, ReadNumberTest,
    ::testing::Values(
        ReadCase{"1.00000", 1.0}, ReadCase{"0.5", 0.5}, ReadCase{".25", 0.25}, ReadCase{"442", 442.0},
        // signs
        ReadCase{"-1", -1.0}, ReadCase{"+3.5", 3.5}, ReadCase{"- 2", -2.0}, ReadCase{"--2", 0.0},
        // blanks are skipped wherever they stand
        ReadCase{" 1.5", 1.5}, ReadCase{"1 2 3", 123.0}, ReadCase{"\t4\n2", 42.0}, ReadCase{"1 . 5", 1.5},
        // exponents
        ReadCase{"1E3", 1000.0}, ReadCase{"2.5e-2", 0.025}, ReadCase{"1E+2", 100.0}, ReadCase{"7E", 7.0},
        ReadCase{"3E-", 3.0}, ReadCase{"1 E 2", 100.0}, ReadCase{"E5", 0.0},
        // hexadecimal whole numbers
        ReadCase{"&H10", 16.0}, ReadCase{"&hff", 255.0}, ReadCase{"&H 1A", 26.0}, ReadCase{"&H", 0.0},
        ReadCase{"&Q7", 0.0}, ReadCase{"&H1.5", 1.0},
        // only a point separates decimals; anything else ends the number
        ReadCase{"1,5", 1.0}, ReadCase{"0,99", 0.0}, ReadCase{"12abc", 12.0}, ReadCase{"1.2.3", 1.2},
        // no number
        ReadCase{"", 0.0}, ReadCase{"abc", 0.0}, ReadCase{".", 0.0}, ReadCase{"-", 0.0}, ReadCase{" ", 0.0},
        // beyond a double reads as 0 rather than infinity; tiny ones underflow to 0
        ReadCase{"1E400", 0.0}, ReadCase{"1E-400", 0.0}, ReadCase{"1E99999999999999999999", 0.0},
        // long digit strings keep their magnitude
        ReadCase{"000000000000000000000000000000000000000000000012.5", 12.5},
        ReadCase{"123456789012345678901234567890123456789012345678901234567890", 1.2345678901234568e59},
        ReadCase{"0.000000000000000000000000000000000000000000000000001", 1e-51}),
    [](const auto& info) { return test::CaseName(info.param.text); });

// An empty value means the text is refused, which stays distinct from a text that reads as 0.
struct DecimalCase {
    const char* text;
    std::optional<double> value;
};

void PrintTo(const DecimalCase& c, std::ostream* out) { *out << test::CaseName(c.text); }

class ReadDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ReadDecimalTest, ReadsTheWholeTextOrNothing)
{
    const DecimalCase c = GetParam();
    EXPECT_EQ(ReadDecimal(c.text), c.value) << "text: \"" << c.text << "\"";
}

// Several refused rows are ones ReadNumber would accept, such as "4.4E2", "&H10" and "- 2". Spaces
// and tabs may surround the number, but a line feed may not. The long digit string is refused
// although its size is well within a double's range.
INSTANTIATE_TEST_SUITE_P(Table, ReadDecimalTest,
    ::testing::Values(
        // either separator, as a field shows it
        DecimalCase{"442,5", 442.5}, DecimalCase{"442.5", 442.5}, DecimalCase{"442", 442.0},
        DecimalCase{",25", 0.25}, DecimalCase{"7.", 7.0}, DecimalCase{"0,1", 0.1},
        // blanks around it and a sign
        DecimalCase{" 415 ", 415.0}, DecimalCase{"\t-3,5", -3.5}, DecimalCase{"+2", 2.0},
        // anything else is refused whole, not read in part
        DecimalCase{"442,5 Hz", std::nullopt}, DecimalCase{"1,5.2", std::nullopt}, DecimalCase{"1..2", std::nullopt},
        DecimalCase{"4 42", std::nullopt}, DecimalCase{"4.4E2", std::nullopt}, DecimalCase{"&H10", std::nullopt},
        DecimalCase{"- 2", std::nullopt}, DecimalCase{"", std::nullopt}, DecimalCase{",", std::nullopt},
        DecimalCase{"-", std::nullopt}, DecimalCase{"LA", std::nullopt}, DecimalCase{"1\n", std::nullopt},
        DecimalCase{"1234567890123456789012345678901234567890123456789012345678901234567890", std::nullopt}),
    [](const auto& info) { return test::CaseName(info.param.text); });

struct TextCase {
    double value;
    const char* point;
    const char* comma;
};

// Names come from the shortest exact form, so 0 and -0.0 stay apart as 0 and minus_0 although both
// are written "0".
void PrintTo(const TextCase& c, std::ostream* out) { *out << test::CaseName(c.value); }

class NumberTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, WritesInTheLocaleForm)
{
    const TextCase c = GetParam();
    EXPECT_EQ(NumberText(c.value, '.'), c.point);
    EXPECT_EQ(NumberText(c.value, ','), c.comma);
}

// Values are cut to 15 significant digits before the notation is chosen: 999999999999999.9 rounds
// up to 1E+15 and so takes the exponent form, while 123456789012345 just fits and is written out.
// On the small side 0.0001 is still plain and 0.00001 is not. Exponents have at least two digits.
INSTANTIATE_TEST_SUITE_P(Table, NumberTextTest,
    ::testing::Values(TextCase{4096, "4096", "4096"}, TextCase{0.5, "0.5", "0,5"}, TextCase{0, "0", "0"},
        TextCase{-0.0, "0", "0"}, TextCase{-2.25, "-2.25", "-2,25"}, TextCase{442.00000000000006, "442", "442"},
        TextCase{0.1 + 0.2, "0.3", "0,3"}, TextCase{1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        TextCase{0.0001, "0.0001", "0,0001"}, TextCase{0.00001, "1E-05", "1E-05"},
        TextCase{0.000015, "1.5E-05", "1,5E-05"}, TextCase{123456789012345, "123456789012345", "123456789012345"},
        TextCase{1e15, "1E+15", "1E+15"}, TextCase{999999999999999.9, "1E+15", "1E+15"},
        TextCase{2.5e100, "2.5E+100", "2,5E+100"}, TextCase{100, "100", "100"}),
    [](const auto& info) { return test::CaseName(info.param.value); });

TEST(NumberTextTest, ReadsBackWhatItWritesWithAPoint)
{
    // The comparison is with the rounded value because writing drops digits: 1.0 / 7.0 comes back
    // as 0.142857142857143, about five units in the last place from x, too far for this check. The
    // point is needed too, since ReadNumber would stop at a comma.
    for (double x : {442.123456789, 0.000123, 1e-7, 32768.0, 1.0 / 7.0, 6.02e23})
        EXPECT_DOUBLE_EQ(ReadNumber(NumberText(x, '.')), RoundSignificant15(x)) << x;
}

// One input with the results of two rules: whole is the text with halves going away from zero,
// even the number with halves going to the even neighbour.
struct RoundCase {
    double x;
    const char* whole;
    double even;
};

void PrintTo(const RoundCase& c, std::ostream* out) { *out << test::CaseName(c.x); }

class RoundingTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundingTest, HalvesGoAwayFromZeroOrToEven)
{
    const RoundCase c = GetParam();
    EXPECT_EQ(WholeText(c.x), c.whole) << c.x;
    // Compares by value, so an expected -0.0 is also met by 0.0.
    EXPECT_EQ(RoundEven(c.x), c.even) << c.x;
}

// 2.5 shows the rules apart, "3" against 2, while 1.5 gives 2 under both. -0.4 is written "0",
// without a sign. 1e20 is beyond a 64-bit integer and must still come out with all its digits.
INSTANTIATE_TEST_SUITE_P(Table, RoundingTest,
    ::testing::Values(RoundCase{0.5, "1", 0}, RoundCase{1.5, "2", 2}, RoundCase{2.5, "3", 2},
        RoundCase{-0.5, "-1", -0.0}, RoundCase{-2.5, "-3", -2}, RoundCase{7.8125, "8", 8},
        RoundCase{1234.5, "1235", 1234}, RoundCase{-0.4, "0", -0.0}, RoundCase{442.0, "442", 442},
        RoundCase{14.5, "15", 14}, RoundCase{0.25, "0", 0}, RoundCase{1e20, "100000000000000000000", 1e20}),
    [](const auto& info) { return test::CaseName(info.param.x); });

TEST(RoundSignificant15Test, KeepsFifteenDigits)
{
    EXPECT_EQ(RoundSignificant15(442.0), 442.0);
    // This input is the next double above 442; its difference lies past the fifteenth digit, so
    // the result must be exactly 442.
    EXPECT_EQ(RoundSignificant15(442.00000000000006), 442.0);
    EXPECT_DOUBLE_EQ(RoundSignificant15(1.0 / 3.0), 0.333333333333333);
    // Zero has no leading digit to count fifteen from, so it is checked on its own.
    EXPECT_EQ(RoundSignificant15(0.0), 0.0);
}

} // namespace
} // namespace tonalux
