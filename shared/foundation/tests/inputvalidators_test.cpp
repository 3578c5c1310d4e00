/*
 * Checks what the validators answer for fixed texts: each table row becomes a test of its own,
 * whose body calls the row's getter, runs the validator on the text and compares the state. A
 * separate test then looks at the objects that the getters hand out. The three states are told
 * apart because Intermediate lets a user go on typing, while Invalid refuses the input.
 */
#include "inputvalidators.h"

#include <gtest/gtest.h>

namespace {

using Getter = QRegularExpressionValidator* (*)();
constexpr auto Ok = QValidator::Acceptable;
constexpr auto Part = QValidator::Intermediate;
constexpr auto No = QValidator::Invalid;

// The getter is kept as a function pointer and called in the test body, so filling this static
// table creates no validator.
struct ValidatorCase
{
    const char* validator;
    Getter get;
    const char* text;
    QValidator::State state;
};

// Rows come in pairs around a limit: "895959S1795959W" passes and "900000N0000000E" does not, six
// hex digits pass and a seventh does not. Empty text is complete for hex but only a beginning for
// ipv4.
const ValidatorCase cases[] = {
    {"ipv4", ipv4AddressValidator, "239.0.0.1", Ok},
    {"ipv4", ipv4AddressValidator, "010.001.000.255", Ok},
    {"ipv4", ipv4AddressValidator, "256.0.0.1", No},
    {"ipv4", ipv4AddressValidator, "192.168.1", Part},
    {"ipv4", ipv4AddressValidator, "", Part},
    {"ipv4", ipv4AddressValidator, "1.2.3.4.5", No},
    {"hex", hexAddressValidator, "", Ok},
    {"hex", hexAddressValidator, "4CA1f3", Ok},
    {"hex", hexAddressValidator, "4CA1F3A", No},
    {"hex", hexAddressValidator, "4CG1", No},
    {"dms", dmsCoordinateValidator, "400300N1164400E", Ok},
    {"dms", dmsCoordinateValidator, "400300n1164400e", Ok},
    {"dms", dmsCoordinateValidator, "895959S1795959W", Ok},
    {"dms", dmsCoordinateValidator, "900000N0000000E", No},
    {"dms", dmsCoordinateValidator, "400360N1164400E", No},
    {"dms", dmsCoordinateValidator, "400300N1804400E", No},
    {"dms", dmsCoordinateValidator, "400300N116440E", No},
    {"dms", dmsCoordinateValidator, "4003", Part},
    {"longitude", dmsLongitudeValidator, "1164400E", Ok},
    {"longitude", dmsLongitudeValidator, "1164400w", Ok},
    {"longitude", dmsLongitudeValidator, "1806000E", No},
    {"latitude", dmsLatitudeValidator, "400300S", Ok},
    {"latitude", dmsLatitudeValidator, "906000N", No},
    {"dms.ss", dmsCoordinateHundredthsValidator, "475906.30S1483044.01E", Ok},
    {"dms.ss", dmsCoordinateHundredthsValidator, "475906.30s1483044.01e", Ok},
    {"dms.ss", dmsCoordinateHundredthsValidator, "475906.3S1483044.01E", No},
    {"dms.ss", dmsCoordinateHundredthsValidator, "475906S1483044E", No},
    {"dms.ss", dmsCoordinateHundredthsValidator, "475906.30S", Part},
    {"longitude.ss", dmsLongitudeHundredthsValidator, "1483044.01E", Ok},
    {"longitude.ss", dmsLongitudeHundredthsValidator, "483044.01E", No},
    {"longitude.ss", dmsLongitudeHundredthsValidator, "1483044.0", Part},
    {"longitude.ss", dmsLongitudeHundredthsValidator, "1483044E", No},
    {"latitude.ss", dmsLatitudeHundredthsValidator, "475906.30S", Ok},
    {"latitude.ss", dmsLatitudeHundredthsValidator, "475906.30X", No},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValidatorCase; without it a failure would show the row as raw bytes.
void PrintTo(const ValidatorCase& c, std::ostream* out)
{
    *out << c.validator << " \"" << c.text << '"';
}

class ValidatorTest : public ::testing::TestWithParam<ValidatorCase>
{
};

TEST_P(ValidatorTest, AnswersAsTheTableSays)
{
    const ValidatorCase& c = GetParam();
    QString text = QString::fromLatin1(c.text);
    // validate() takes the text and the position by non-const reference, so both need named
    // variables.
    int position = int(text.size());
    EXPECT_EQ(c.get()->validate(text, position), c.state);
}

INSTANTIATE_TEST_SUITE_P(InputValidators, ValidatorTest, ::testing::ValuesIn(cases));

TEST(InputValidators, OneObjectEachForTheWholeRun)
{
    const Getter all[] = {ipv4AddressValidator,
                          hexAddressValidator,
                          dmsCoordinateValidator,
                          dmsLongitudeValidator,
                          dmsLatitudeValidator,
                          dmsCoordinateHundredthsValidator,
                          dmsLongitudeHundredthsValidator,
                          dmsLatitudeHundredthsValidator};
    for (Getter get : all) {
        ASSERT_NE(get(), nullptr);
        EXPECT_EQ(get(), get());
        // With no parent, no other QObject deletes the shared object.
        EXPECT_EQ(get()->parent(), nullptr);
        // The table accepts "400300n1164400e", and with no case option set the pattern itself has
        // to allow both cases.
        EXPECT_EQ(get()->regularExpression().patternOptions(), QRegularExpression::NoPatternOption);
    }
}

} // namespace
