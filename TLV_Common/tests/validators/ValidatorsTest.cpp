/*
 * Checks the validators for decimal and 64-bit integer input, in absolute mode and in relative
 * mode, where a doubled sign marks an increment. Tables of cases go through two template helpers,
 * one for validate and one for fixup. The two methods belong together: fixup changes text that
 * validate calls Intermediate and leaves Invalid text as it is. The validators differ for numbers
 * outside the range, which are Intermediate for decimals but Invalid for integers.
 */
#include "TLV_Common/validators/DoubleValidator.h"
#include "TLV_Common/validators/Int64Validator.h"

#include <gtest/gtest.h>

#include <limits>

using TLV_Common::CDoubleValidator;
using TLV_Common::CInt64Validator;

namespace {

struct ValidateCase
{
    const char* input;
    QValidator::State state;
    const char* textAfter; // the text as validate leaves it
};

struct FixupCase
{
    const char* input;
    const char* fixed;
};

// The text is compared after every call, even for Invalid, because validate takes it by reference
// and may rewrite it.
template <typename Validator>
void checkValidate(const Validator& validator, const std::vector<ValidateCase>& cases)
{
    for (const ValidateCase& c : cases) {
        QString text = QString::fromLatin1(c.input);
        // The cursor stands at the end, as after typing the last character.
        int position = text.size();
        EXPECT_EQ(validator.validate(text, position), c.state) << '"' << c.input << '"';
        EXPECT_EQ(text, QString::fromLatin1(c.textAfter)) << '"' << c.input << '"';
    }
}

template <typename Validator>
void checkFixup(const Validator& validator, const std::vector<FixupCase>& cases)
{
    for (const FixupCase& c : cases) {
        QString text = QString::fromLatin1(c.input);
        validator.fixup(text);
        EXPECT_EQ(text, QString::fromLatin1(c.fixed)) << '"' << c.input << '"';
    }
}

constexpr auto Invalid = QValidator::Invalid;
constexpr auto Intermediate = QValidator::Intermediate;
constexpr auto Acceptable = QValidator::Acceptable;

} // namespace

// A comma becomes a point even while the text is still Intermediate, but text with two separators
// is Invalid and keeps its comma. Digits are needed on both sides of the point, so "5." and ".5"
// are unfinished. "1e1" is 10 and sits exactly on the upper limit.
TEST(DoubleValidator, AbsoluteModeAcceptsPointAndCommaWithinTheRange)
{
    CDoubleValidator validator(0.0, 10.0);
    checkValidate(validator, {
                                 {"5", Acceptable, "5"},
                                 {"5,5", Acceptable, "5.5"},
                                 {"1,2.3", Invalid, "1,2.3"},
                                 {"12", Intermediate, "12"},
                                 {"abc", Invalid, "abc"},
                                 {"5.", Intermediate, "5."},
                                 {".5", Intermediate, ".5"},
                                 {",5", Intermediate, ".5"},
                                 {"", Intermediate, ""},
                                 {"-", Intermediate, "-"},
                                 {"1e1", Acceptable, "1e1"},
                                 {"--5", Invalid, "--5"},
                                 {"nan", Intermediate, "nan"},
                             });
}

// The signed increment itself is held against the range: "++20" counts as 20 and exceeds 10. Only
// two equal signs form an increment, so "+-5" and "---5" are Invalid. Ordinary numbers such as
// "-3" remain allowed.
TEST(DoubleValidator, RelativeModeAcceptsDoubledSignIncrements)
{
    CDoubleValidator validator(-10.0, 10.0);
    validator.setRelative(true);
    checkValidate(validator, {
                                 {"++5", Acceptable, "++5"},
                                 {"--5", Acceptable, "--5"},
                                 {"--5,5", Acceptable, "--5.5"},
                                 {"++20", Intermediate, "++20"},
                                 {"++", Intermediate, "++"},
                                 {"--", Intermediate, "--"},
                                 {"+-5", Invalid, "+-5"},
                                 {"1,2,3", Invalid, "1,2,3"},
                                 {"---5", Invalid, "---5"},
                                 {"-3", Acceptable, "-3"},
                                 {"", Intermediate, ""},
                             });
}

TEST(DoubleValidator, FixupClampsIntermediateTextAndLeavesOtherTextAlone)
{
    // A lone sign counts as 0 and is then clamped like a number. Empty text is Intermediate too,
    // yet it stays empty.
    CDoubleValidator validator(0.0, 10.0);
    checkFixup(validator, {
                              {"12", "10"},
                              {"-", "0"},
                              {"-3,5", "0"},
                              {"5.", "5"},
                              {"--20", "--20"}, // Invalid in absolute mode
                              {"7", "7"},
                              {"", ""},
                          });
    CDoubleValidator wide(0.0, 1e9);
    // The number is written back in general format, so 1000000 gets an exponent. The new text has
    // the same value.
    checkFixup(wide, {{"1000000.", "1e+06"}});

    validator.setRelative(true);
    // The same "--20" that was left alone above is now Intermediate and gets clamped. The result
    // is a plain number, without the doubled sign.
    checkFixup(validator, {{"--20", "0"}, {"++20", "10"}, {"++", "0"}});
}

TEST(DoubleValidator, DefaultRangeAcceptsEveryFiniteValue)
{
    CDoubleValidator validator;
    // The lower limit is lowest(), the most negative double; min() would be the smallest positive
    // one.
    EXPECT_EQ(validator.bottom(), std::numeric_limits<double>::lowest());
    EXPECT_EQ(validator.top(), std::numeric_limits<double>::max());
    checkValidate(validator, {{"-1e308", Acceptable, "-1e308"}, {"1.7e308", Acceptable, "1.7e308"}});
}

// Spaces around the number are ignored for the decision but stay in the text. Blank text and a
// lone minus are unfinished, not wrong.
TEST(Int64Validator, AbsoluteModeTrimsForTheTestOnly)
{
    CInt64Validator validator(10, 20);
    checkValidate(validator, {
                                 {"15", Acceptable, "15"},
                                 {" 15 ", Acceptable, " 15 "},
                                 {"5", Invalid, "5"},
                                 {"25", Invalid, "25"},
                                 {"-", Intermediate, "-"},
                                 {"   ", Intermediate, "   "},
                                 {"1.5", Invalid, "1.5"},
                                 {"++15", Invalid, "++15"},
                             });
    // Without arguments the range covers all of qint64. The second number is one above its maximum
    // and is Invalid because it cannot be represented.
    CInt64Validator full;
    checkValidate(full, {{"-9223372036854775808", Acceptable, "-9223372036854775808"},
                         {"9223372036854775808", Invalid, "9223372036854775808"}});
}

TEST(Int64Validator, RelativeModeAndFixup)
{
    CInt64Validator validator(-10, 10);
    validator.setRelative(true);
    checkValidate(validator, {
                                 {"++5", Acceptable, "++5"},
                                 {"--5", Acceptable, "--5"},
                                 {"++20", Invalid, "++20"},
                                 {" -- ", Intermediate, " -- "},
                             });
    // A bare doubled sign counts as 0, which lies inside -10 to 10.
    checkFixup(validator, {{"--", "0"}, {"5", "5"}});

    CInt64Validator absolute(10, 20);
    // Here the 0 of a lone sign or of blanks lies below the range and rises to 10. "5" is Invalid
    // in this validator, so fixup does not touch it, and empty text stays empty.
    checkFixup(absolute, {{"-", "10"}, {"   ", "10"}, {"5", "5"}, {"", ""}});
}

TEST(Validators, SetRangeNeverLeavesTopBelowBottom)
{
    // The constructor keeps reversed limits as given. Only setRange repairs them, raising the top
    // to the bottom: 5 and 1 become 5 and 5.
    CDoubleValidator doubles(5.0, 1.0);
    EXPECT_EQ(doubles.bottom(), 5.0);
    EXPECT_EQ(doubles.top(), 1.0);
    doubles.setRange(5.0, 1.0);
    EXPECT_EQ(doubles.bottom(), 5.0);
    EXPECT_EQ(doubles.top(), 5.0);

    CInt64Validator integers(5, 1);
    EXPECT_EQ(integers.top(), 1);
    integers.setRange(5, 1);
    EXPECT_EQ(integers.bottom(), 5);
    EXPECT_EQ(integers.top(), 5);
}
