/*
 * Checks the converters mostly through tables: a row holds an input and the expected result, and
 * one parameterized body runs it. ConvertTest and ConvertBackTest share the row type
 * ConversionCase and the check ExpectConversion, and differ in the direction they call. Elapsed
 * times have a table of their own, run against a fixed clock so that the results do not depend on
 * the day of the run. Single tests at the end cover what does not fit a row: exceptions, time
 * zones, rejected values and the lookup by key.
 */
#include "converters/Converters.h"
#include "NamedCase.h"
#include "bindings/Visibility.h"
#include "converters/BooleanConverters.h"
#include "converters/DateTimeOffsetConverter.h"
#include "converters/HexToColorConverter.h"
#include "converters/ImageUriConverter.h"
#include "converters/PluralizeConverter.h"

#include <QColor>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brivan::ui {
namespace {

// An invalid QVariant, which stands both for a missing input and for the unset value as a result.
// It differs from a QVariant that holds an empty QString, since that one has a type.
const QVariant Absent;

// Wraps the enumeration with its own meta type, the same way the converters build their results,
// so that the type check in ExpectConversion can match.
QVariant Shown(Visibility visibility) {
    return QVariant::fromValue(visibility);
}

// One conversion and what it must give.
struct ConversionCase : brivan::test::NamedCase {
    // Not owned. The rows point at the converter constants of this file, which live until the
    // program ends.
    const IValueConverter *converter;
    QVariant value;
    QVariant parameter;
    QVariant expected;
};

// Puts the type name ahead of the value, because a failure may lie in the type alone: the number 1
// and the text "1" would otherwise print alike. An invalid value has no type name and prints as
// "unset".
std::string Describe(const QVariant &value) {
    return (value.metaType().name() ? std::string(value.metaType().name()) : std::string("unset")) + " " +
           value.toString().toStdString();
}

// Type and value are checked separately because QVariant equality converts between numeric types:
// an int 1 equals a double 1.0. The value check alone would let a converter change its result type
// unnoticed.
void ExpectConversion(const ConversionCase &c, const QVariant &actual) {
    EXPECT_EQ(actual.metaType(), c.expected.metaType()) << c.name << ": got " << Describe(actual);
    EXPECT_EQ(actual, c.expected) << c.name << ": got " << Describe(actual) << ", expected "
                                  << Describe(c.expected);
}

// The converters used here keep no state between calls, so one constant of each serves all the
// rows.
const BooleanToVisibilityConverter BoolToVisibility;
const InvertBooleanToVisibilityConverter InvertBoolToVisibility;
const IsCheckedConverter IsChecked;
const PluralizeConverter Pluralize;
const ImageUriConverter ImageUri;
const HexToColorConverter HexToColor;

// One fixture for the forward direction of several converters. Each INSTANTIATE_TEST_SUITE_P below
// adds a table under its own prefix, so a new row needs no new test body.
class ConvertTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertTest, GivesTheListedResult) {
    const ConversionCase &c = GetParam();
    ExpectConversion(c, c.converter->Convert(c.value, c.parameter));
}

// A value other than the boolean true collapses. The rows "one" and "text_true" hold values that
// QVariant::toBool() would turn into true; they fail if the type test in IsTrue is dropped.
INSTANTIATE_TEST_SUITE_P(
    BoolToVisibility, ConvertTest,
    ::testing::Values(
        ConversionCase{{"true"}, &BoolToVisibility, true, {}, Shown(Visibility::Visible)},
        ConversionCase{{"false"}, &BoolToVisibility, false, {}, Shown(Visibility::Collapsed)},
        ConversionCase{{"absent"}, &BoolToVisibility, Absent, {}, Shown(Visibility::Collapsed)},
        ConversionCase{{"one"}, &BoolToVisibility, 1, {}, Shown(Visibility::Collapsed)},
        ConversionCase{
            {"text_true"}, &BoolToVisibility, QStringLiteral("true"), {}, Shown(Visibility::Collapsed)}),
    brivan::test::CaseName);

// The mirror of the table above, including its default: an absent value or the number 1 is not
// true and therefore shows. Negating the input with toBool() would break the row "one".
INSTANTIATE_TEST_SUITE_P(
    InvertBoolToVisibility, ConvertTest,
    ::testing::Values(
        ConversionCase{{"true"}, &InvertBoolToVisibility, true, {}, Shown(Visibility::Collapsed)},
        ConversionCase{{"false"}, &InvertBoolToVisibility, false, {}, Shown(Visibility::Visible)},
        ConversionCase{{"absent"}, &InvertBoolToVisibility, Absent, {}, Shown(Visibility::Visible)},
        ConversionCase{{"one"}, &InvertBoolToVisibility, 1, {}, Shown(Visibility::Visible)}),
    brivan::test::CaseName);

// Both sides must be texts, and they are compared with their case, so "#EC4333" does not check
// "#ec4333". Two empty texts match because they still have the type QString, while an absent value
// on either side does not. The last row keeps the number 1 from matching the text "1", although
// toString() gives the same for both.
INSTANTIATE_TEST_SUITE_P(
    IsChecked, ConvertTest,
    ::testing::Values(
        ConversionCase{{"same_text"}, &IsChecked, QStringLiteral("#ec4333"), QStringLiteral("#ec4333"), true},
        ConversionCase{
            {"other_case"}, &IsChecked, QStringLiteral("#EC4333"), QStringLiteral("#ec4333"), false},
        ConversionCase{
            {"other_text"}, &IsChecked, QStringLiteral("#ec4333"), QStringLiteral("#00ff00"), false},
        ConversionCase{{"empty_texts"}, &IsChecked, QString(), QString(), true},
        ConversionCase{{"absent_value"}, &IsChecked, Absent, QStringLiteral("#ec4333"), false},
        ConversionCase{{"absent_parameter"}, &IsChecked, QStringLiteral("#ec4333"), Absent, false},
        ConversionCase{{"number_and_text"}, &IsChecked, 1, QStringLiteral("1"), false}),
    brivan::test::CaseName);

// Singular ahead of the bar, plural after it; shared by the forward rows and the way back.
const QString Artboards = QStringLiteral("artboard|artboards");

// Exactly 1 takes the first form in any of the number types listed here: int, qint64 and the
// double that a script may pass. 1.5 must not be cut to 1, and the text "1" is no count, so both
// take the plural. "a|b|c" splits into three forms, of which the second is used for 5. "person|"
// splits into "person" and an empty second form, which is given as it is. A parameter without a
// bar has one form, used for 1 and 7 alike.
INSTANTIATE_TEST_SUITE_P(
    Pluralize, ConvertTest,
    ::testing::Values(
        ConversionCase{{"one"}, &Pluralize, 1, Artboards, QStringLiteral("artboard")},
        ConversionCase{{"zero"}, &Pluralize, 0, Artboards, QStringLiteral("artboards")},
        ConversionCase{{"two"}, &Pluralize, 2, Artboards, QStringLiteral("artboards")},
        ConversionCase{{"minus_one"}, &Pluralize, -1, Artboards, QStringLiteral("artboards")},
        ConversionCase{{"one_as_long"}, &Pluralize, qint64(1), Artboards, QStringLiteral("artboard")},
        ConversionCase{{"one_from_script"}, &Pluralize, 1.0, Artboards, QStringLiteral("artboard")},
        ConversionCase{{"one_and_a_half"}, &Pluralize, 1.5, Artboards, QStringLiteral("artboards")},
        ConversionCase{
            {"one_as_text"}, &Pluralize, QStringLiteral("1"), Artboards, QStringLiteral("artboards")},
        ConversionCase{{"absent"}, &Pluralize, Absent, Artboards, QStringLiteral("artboards")},
        ConversionCase{{"three_forms"}, &Pluralize, 5, QStringLiteral("a|b|c"), QStringLiteral("b")},
        ConversionCase{{"empty_plural"}, &Pluralize, 5, QStringLiteral("person|"), QString()},
        ConversionCase{{"one_form_one"}, &Pluralize, 1, QStringLiteral("sheep"), QStringLiteral("sheep")},
        ConversionCase{{"one_form_many"}, &Pluralize, 7, QStringLiteral("sheep"), QStringLiteral("sheep")},
        ConversionCase{{"no_parameter"}, &Pluralize, 7, Absent, QString()}),
    brivan::test::CaseName);

// An address that is turned down still gives a QUrl, an empty one, and not the unset value;
// ExpectConversion checks that through the type. "images/1.png" parses but has no scheme, so it
// counts as relative. The space in the host of the last row makes strict parsing fail. A value
// that is already a QUrl passes because it converts to its text first.
INSTANTIATE_TEST_SUITE_P(
    ImageUri, ConvertTest,
    ::testing::Values(
        ConversionCase{{"address"},
                       &ImageUri,
                       QStringLiteral("https://cdn.example.com/p/1.png"),
                       {},
                       QUrl(QStringLiteral("https://cdn.example.com/p/1.png"))},
        ConversionCase{{"address_as_url"},
                       &ImageUri,
                       QUrl(QStringLiteral("https://cdn.example.com/a.png")),
                       {},
                       QUrl(QStringLiteral("https://cdn.example.com/a.png"))},
        ConversionCase{{"empty"}, &ImageUri, QString(), {}, QUrl()},
        ConversionCase{{"absent"}, &ImageUri, Absent, {}, QUrl()},
        ConversionCase{{"relative"}, &ImageUri, QStringLiteral("images/1.png"), {}, QUrl()},
        ConversionCase{{"malformed"}, &ImageUri, QStringLiteral("https://exa mple.com/1.png"), {}, QUrl()}),
    brivan::test::CaseName);

// Takes alpha last, as QColor does, whereas the texts in the table have it first: "#80ec4333" is
// Rgba(236, 67, 51, 128), with 0x80 = 128 as alpha.
QVariant Rgba(int r, int g, int b, int a) {
    return QColor(r, g, b, a);
}
// The answer for a text that holds no colour. A value that is not a text gives Absent instead, so
// the rows must keep the two apart.
const QVariant Black = Rgba(0, 0, 0, 255);

// The rows follow the steps of the converter. "#fff" and "ec4333" stop at the first length test,
// having at most six characters. "#ec#43#33" has nine and passes it, but six digits remain once
// the "#" are removed, which the second length test catches before eight characters are read.
// "#+fec4333" leaves exactly eight characters, and the digit test has to refuse the "+". Of
// "#80ec4333ff" the first eight digits count and the rest is ignored. The number 0xec4333 is not a
// text and gives the unset value.
INSTANTIATE_TEST_SUITE_P(
    HexToColor, ConvertTest,
    ::testing::Values(
        ConversionCase{{"rgb"}, &HexToColor, QStringLiteral("#ec4333"), {}, Rgba(236, 67, 51, 255)},
        ConversionCase{
            {"rgb_upper_case"}, &HexToColor, QStringLiteral("#EC4333"), {}, Rgba(236, 67, 51, 255)},
        ConversionCase{{"argb"}, &HexToColor, QStringLiteral("#80ec4333"), {}, Rgba(236, 67, 51, 128)},
        ConversionCase{
            {"argb_without_hash"}, &HexToColor, QStringLiteral("80ec4333"), {}, Rgba(236, 67, 51, 128)},
        ConversionCase{{"longer_text_reads_eight_digits"},
                       &HexToColor,
                       QStringLiteral("#80ec4333ff"),
                       {},
                       Rgba(236, 67, 51, 128)},
        ConversionCase{{"short_form"}, &HexToColor, QStringLiteral("#fff"), {}, Black},
        ConversionCase{{"six_digits_without_hash"}, &HexToColor, QStringLiteral("ec4333"), {}, Black},
        ConversionCase{{"empty"}, &HexToColor, QString(), {}, Black},
        ConversionCase{{"hashes_leave_six_digits"}, &HexToColor, QStringLiteral("#ec#43#33"), {}, Black},
        ConversionCase{{"hashes_leave_too_few_digits"}, &HexToColor, QStringLiteral("##ec4333"), {}, Black},
        ConversionCase{{"only_hashes"}, &HexToColor, QStringLiteral("#########"), {}, Black},
        ConversionCase{{"not_hexadecimal"}, &HexToColor, QStringLiteral("#zzzzzz"), {}, Black},
        ConversionCase{{"sign_inside"}, &HexToColor, QStringLiteral("#+fec4333"), {}, Black},
        ConversionCase{{"not_a_text"}, &HexToColor, 0xec4333, {}, Absent},
        ConversionCase{{"absent"}, &HexToColor, Absent, {}, Absent}),
    brivan::test::CaseName);

// A fixture of its own, because a table is bound to a fixture and runs all its bodies; rows for
// the way back must not reach Convert.
class ConvertBackTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertBackTest, GivesTheListedResult) {
    const ConversionCase &c = GetParam();
    ExpectConversion(c, c.converter->ConvertBack(c.value, c.parameter));
}

// Scripts pass a visibility as a plain number: 0 is read as Visible, 7 is no member and gives
// false. The boolean true is not a number to AsVisibility, so it gives false as well. An absent
// value gives false in both visibility converters, so the inverted one is not simply the negation
// of the other. IsChecked hands back its parameter whatever the value, and Pluralize gives 0
// because a word does not tell the count.
INSTANTIATE_TEST_SUITE_P(
    Converters, ConvertBackTest,
    ::testing::Values(
        ConversionCase{{"visible_to_true"}, &BoolToVisibility, Shown(Visibility::Visible), {}, true},
        ConversionCase{{"collapsed_to_false"}, &BoolToVisibility, Shown(Visibility::Collapsed), {}, false},
        ConversionCase{{"script_visible_to_true"}, &BoolToVisibility, 0, {}, true},
        ConversionCase{{"script_number_not_a_visibility"}, &BoolToVisibility, 7, {}, false},
        ConversionCase{{"true_is_not_a_visibility"}, &BoolToVisibility, true, {}, false},
        ConversionCase{{"absent_to_false"}, &BoolToVisibility, Absent, {}, false},
        ConversionCase{
            {"invert_collapsed_to_true"}, &InvertBoolToVisibility, Shown(Visibility::Collapsed), {}, true},
        ConversionCase{
            {"invert_visible_to_false"}, &InvertBoolToVisibility, Shown(Visibility::Visible), {}, false},
        ConversionCase{{"invert_absent_to_false"}, &InvertBoolToVisibility, Absent, {}, false},
        ConversionCase{{"is_checked_gives_the_parameter"},
                       &IsChecked,
                       true,
                       QStringLiteral("#ec4333"),
                       QStringLiteral("#ec4333")},
        ConversionCase{{"pluralize_gives_zero"}, &Pluralize, QStringLiteral("artboards"), Artboards, 0},
        ConversionCase{{"hex_is_unset"}, &HexToColor, Rgba(1, 2, 3, 4), {}, Absent}),
    brivan::test::CaseName);

// Kept out of the table, whose body compares a returned value and has no place for an expected
// exception.
TEST(ImageUriConverterTest, HasNoWayBack) {
    EXPECT_THROW(ImageUri.ConvertBack(QUrl(QStringLiteral("https://example.com/a.png")), {}),
                 ConversionNotSupported);
}

struct ElapsedCase : brivan::test::NamedCase {
    // How far the value lies before the fixed present; a negative number puts it in the future.
    qint64 elapsedMs;
    QString text;
};

// Written out again here, since the converter's own constants are local to its source file. A
// wrong factor there therefore shows up as a failing row.
constexpr qint64 Second = 1000;
constexpr qint64 Minute = 60 * Second;
constexpr qint64 Hour = 60 * Minute;
constexpr qint64 Day = 24 * Hour;

// Goes through Convert instead of calling Describe directly, so the direction of the subtraction
// and the use of the clock are tested along with the wording.
class DateTimeOffsetTest : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(DateTimeOffsetTest, DescribesTheElapsedTime) {
    const ElapsedCase &c = GetParam();
    // A fixed present in UTC, where a day is 24 hours long; no change to summer time can shift a
    // row across a limit.
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 30, 0), Qt::UTC);
    DateTimeOffsetConverter converter([now] { return now; });
    // The elapsed time is taken off the present, and the converter measures it back: for 5 *
    // Minute the value is 10:25 and the span 300000 ms.
    const QVariant text = converter.Convert(now.addMSecs(-c.elapsedMs), {});
    // toString() on another type could still give a matching text, so the type is checked by
    // itself.
    EXPECT_EQ(text.metaType(), QMetaType::fromType<QString>()) << c.name;
    EXPECT_EQ(text.toString(), c.text) << c.name;
}

// The rows sit on both sides of the limits between units. 729 / 365 is 1, so "A year ago" lasts
// until 730 days; 1100 days leave a remainder of 5 over 3 * 365 and so read "About". 364 / 30 is
// 12, which is why twelve months can appear before the first year, and 359 / 30 is 11. Weeks apply
// below 30 days: 29 / 7 is 4, 13 / 7 is 1. Smaller units are cut off, not rounded: 1 hour 59
// minutes is still "About an hour ago".
INSTANTIATE_TEST_SUITE_P(
    Elapsed, DateTimeOffsetTest,
    ::testing::Values(
        ElapsedCase{{"exactly_365_days"}, 365 * Day, QStringLiteral("A year ago")},
        ElapsedCase{{"729_days"}, 729 * Day, QStringLiteral("A year ago")},
        ElapsedCase{{"730_days"}, 730 * Day, QStringLiteral("2 years ago")},
        ElapsedCase{{"730_days_and_5_hours"}, 730 * Day + 5 * Hour, QStringLiteral("2 years ago")},
        ElapsedCase{{"731_days"}, 731 * Day, QStringLiteral("About 2 years ago")},
        ElapsedCase{{"1095_days"}, 1095 * Day, QStringLiteral("3 years ago")},
        ElapsedCase{{"1100_days"}, 1100 * Day, QStringLiteral("About 3 years ago")},
        ElapsedCase{{"364_days"}, 364 * Day, QStringLiteral("About 12 months ago")},
        ElapsedCase{{"360_days"}, 360 * Day, QStringLiteral("About 12 months ago")},
        ElapsedCase{{"359_days"}, 359 * Day, QStringLiteral("About 11 months ago")},
        ElapsedCase{{"60_days"}, 60 * Day, QStringLiteral("About 2 months ago")},
        ElapsedCase{{"59_days"}, 59 * Day, QStringLiteral("About a month ago")},
        ElapsedCase{{"45_days"}, 45 * Day, QStringLiteral("About a month ago")},
        ElapsedCase{{"30_days"}, 30 * Day, QStringLiteral("About a month ago")},
        ElapsedCase{{"29_days"}, 29 * Day, QStringLiteral("About 4 weeks ago")},
        ElapsedCase{{"20_days"}, 20 * Day, QStringLiteral("About 2 weeks ago")},
        ElapsedCase{{"14_days"}, 14 * Day, QStringLiteral("About 2 weeks ago")},
        ElapsedCase{{"13_days"}, 13 * Day, QStringLiteral("About a week ago")},
        ElapsedCase{{"10_days"}, 10 * Day, QStringLiteral("About a week ago")},
        ElapsedCase{{"7_days"}, 7 * Day, QStringLiteral("About a week ago")},
        ElapsedCase{{"6_days"}, 6 * Day, QStringLiteral("6 days ago")},
        ElapsedCase{{"2_days"}, 2 * Day, QStringLiteral("2 days ago")},
        ElapsedCase{{"1_day_and_5_hours"}, Day + 5 * Hour, QStringLiteral("Yesterday")},
        ElapsedCase{{"1_day"}, Day, QStringLiteral("Yesterday")},
        ElapsedCase{{"23_hours_59_minutes"}, 23 * Hour + 59 * Minute, QStringLiteral("About 23 hours ago")},
        ElapsedCase{{"3_hours"}, 3 * Hour, QStringLiteral("About 3 hours ago")},
        ElapsedCase{{"2_hours"}, 2 * Hour, QStringLiteral("About 2 hours ago")},
        ElapsedCase{{"1_hour"}, Hour, QStringLiteral("About an hour ago")},
        ElapsedCase{{"1_hour_59_minutes"}, Hour + 59 * Minute, QStringLiteral("About an hour ago")},
        ElapsedCase{{"59_minutes"}, 59 * Minute, QStringLiteral("59 minutes ago")},
        ElapsedCase{{"5_minutes"}, 5 * Minute, QStringLiteral("5 minutes ago")},
        ElapsedCase{{"2_minutes"}, 2 * Minute, QStringLiteral("2 minutes ago")},
        ElapsedCase{{"1_minute"}, Minute, QStringLiteral("About a minute ago")},
        ElapsedCase{{"1_minute_30_seconds"}, Minute + 30 * Second, QStringLiteral("About a minute ago")},
        ElapsedCase{{"59_seconds"}, 59 * Second, QStringLiteral("59 seconds ago")},
        ElapsedCase{{"42_seconds"}, 42 * Second, QStringLiteral("42 seconds ago")},
        ElapsedCase{{"now"}, 0, QStringLiteral("0 seconds ago")},
        // A clock a little behind the server's: the future reads as just now, never as negative.
        ElapsedCase{{"1_ms_ahead"}, -1, QStringLiteral("0 seconds ago")},
        ElapsedCase{{"42_seconds_ahead"}, -42 * Second, QStringLiteral("0 seconds ago")},
        ElapsedCase{{"90_seconds_ahead"}, -90 * Second, QStringLiteral("0 seconds ago")},
        ElapsedCase{{"2_hours_ahead"}, -2 * Hour, QStringLiteral("0 seconds ago")},
        ElapsedCase{{"3_days_ahead"}, -3 * Day, QStringLiteral("0 seconds ago")},
        ElapsedCase{{"2_years_ahead"}, -730 * Day, QStringLiteral("0 seconds ago")}),
    brivan::test::CaseName);

TEST(DateTimeOffsetConverterTest, ReadsLocalTimesAndZonesAsTheSameInstants) {
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 30, 0), Qt::UTC);
    DateTimeOffsetConverter converter([now] { return now; });
    const QDateTime twoHoursAgo = now.addMSecs(-2 * Hour);
    // The same instant in two notations: the zone of the machine that runs the test, and five
    // hours behind UTC, where the clock shows 03:30. Comparing the clock readings instead of the
    // instants would give another span for the second.
    for (const QDateTime &value : {twoHoursAgo.toLocalTime(), twoHoursAgo.toOffsetFromUtc(-5 * 3600)}) {
        EXPECT_EQ(converter.Convert(value, {}).toString(), QStringLiteral("About 2 hours ago"))
            << value.toString(Qt::ISODate).toStdString();
    }
}

TEST(DateTimeOffsetConverterTest, GivesUnsetForWhatIsNotADateTime) {
    // The default clock will do here, because the values are refused before the clock is read.
    DateTimeOffsetConverter converter;
    // The first three fail the type test: the ISO text and the QDate could be converted to a
    // date-time, but are not accepted. The last has the right type and is caught by isValid().
    for (const QVariant &value : {Absent, QVariant(QStringLiteral("2026-03-15T10:30:00Z")),
                                  QVariant(QDate(2026, 3, 1)), QVariant(QDateTime())}) {
        EXPECT_FALSE(converter.Convert(value, {}).isValid()) << Describe(value);
    }
    // The way back gives the unset value instead of throwing, unlike that of ImageUri.
    EXPECT_FALSE(converter.ConvertBack(QStringLiteral("Yesterday"), {}).isValid());
}

TEST(ConvertersTest, FindsEachApplicationConverterByItsKey) {
    // A registry of its own, so the test shows what AddApplicationConverters adds and does not
    // depend on the application-wide one. It is declared ahead of the Converters object, which
    // refers to it and is destroyed first.
    ConverterRegistry registry;
    AddApplicationConverters(registry);
    for (const char *key : {"BoolToVisibility", "InvertBoolToVisibility", "DateTimeOffset", "ImageUri",
                            "IsChecked", "Pluralize", "HexToColor"}) {
        EXPECT_NE(registry.Find(QString::fromLatin1(key)), nullptr) << key;
    }
    // Keys are compared with their case, so a wrong first letter finds nothing.
    EXPECT_EQ(registry.Find(QStringLiteral("boolToVisibility")), nullptr);

    // Created without a QML engine, which sends errors down the path in Run that throws
    // std::invalid_argument.
    const Converters converters(registry);
    EXPECT_EQ(converters.Convert(QStringLiteral("Pluralize"), 1, Artboards),
              QVariant(QStringLiteral("artboard")));
    EXPECT_EQ(converters.ConvertBack(QStringLiteral("BoolToVisibility"), Shown(Visibility::Visible)),
              QVariant(true));
    // The two failures of Run: a key that is not found, and a converter that throws. In the second
    // case ConversionNotSupported is caught and its message comes out again as
    // std::invalid_argument.
    EXPECT_THROW(converters.Convert(QStringLiteral("Missing"), 1), std::invalid_argument);
    EXPECT_THROW(converters.ConvertBack(QStringLiteral("ImageUri"), QString()), std::invalid_argument);
}

} // namespace
} // namespace brivan::ui
