/*
 * Checks an upload history that remembers, under the MD5 digest of a document's id, which project
 * the document last went to. The first group of tests changes the history in memory through
 * SetProject and reads it through LookupProject, with entries also pushed straight into Mapping to
 * set up states of a chosen age. The second group takes histories through their JSON text, and the
 * last one checks the date text by itself. Times are passed in rather than taken from the clock,
 * so the age limit can be tested to the millisecond.
 */
#include "storage/BundleUploadSettings.h"
#include "storage/BundleUploadSettingsJson.h"
#include "storage/DateTimeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brivan::app {
namespace {

// The check does not stop the test: a mistyped literal marks it as failed and the run goes on with
// an invalid time.
QDateTime Utc(const char *iso) {
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    EXPECT_TRUE(time.isValid()) << iso;
    return time.toUTC();
}

// Keeps the order of the list, so one comparison checks both which entries are left and how they
// are arranged.
std::vector<std::string> DigestsOf(const BundleUploadSettings &settings) {
    std::vector<std::string> digests;
    for (const auto &entry : settings.Mapping) {
        digests.push_back(entry.DocumentId.toStdString());
    }
    return digests;
}

TEST(BundleUploadSettingsTest, DigestsAreLowerCaseMd5OfTheUtf8Text) {
    EXPECT_EQ(BundleUploadSettings::ComputeMD5("").toStdString(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(BundleUploadSettings::ComputeMD5("abc").toStdString(), "900150983cd24fb0d6963f7d28e17f72");
    // "é" as the two bytes C3 A9.
    EXPECT_EQ(BundleUploadSettings::ComputeMD5(QStringLiteral("\u00e9")).toStdString(),
              "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

TEST(BundleUploadSettingsTest, RemembersTheLastProjectOfEachDocument) {
    BundleUploadSettings settings;
    EXPECT_FALSE(settings.LookupProject("doc-1").has_value());

    const QDateTime old = Utc("2018-01-01T00:00:00Z");
    // Pushed directly, because pruning happens inside SetProject and this entry has to be there
    // before the call.
    settings.Mapping.push_back({old, BundleUploadSettings::ComputeMD5("ancient"), "p-old"});
    // The limit counts back from the time given here: three months before 2019-05-01 is
    // 2019-02-01, so the entry of 2018 goes.
    settings.SetProject("doc-1", "p-1", Utc("2019-05-01T10:00:00Z"));
    EXPECT_EQ(settings.LookupProject("doc-1")->toStdString(), "p-1");
    // New documents drop what is too old.
    EXPECT_EQ(settings.Mapping.size(), 1u);

    // The expired entry is put back by hand. The next SetProject finds doc-1 already listed and
    // takes the updating path, which must not prune, though this entry is 17 months older than the
    // new time.
    settings.Mapping.insert(settings.Mapping.begin(),
                            {old, BundleUploadSettings::ComputeMD5("ancient"), "p-old"});
    settings.SetProject("doc-1", "p-2", Utc("2019-06-01T10:00:00Z"));
    // A known document is updated in place, however old the others are.
    ASSERT_EQ(settings.Mapping.size(), 2u);
    EXPECT_EQ(settings.Mapping[0].ProjectId.toStdString(), "p-old");
    EXPECT_EQ(settings.Mapping[1].ProjectId.toStdString(), "p-2");
    // An update renews the date as well, so the three months of a document start again with each
    // upload.
    EXPECT_EQ(settings.Mapping[1].CreatedAt, Utc("2019-06-01T10:00:00Z"));
    EXPECT_EQ(settings.LookupProject("doc-1")->toStdString(), "p-2");
    // Lookup does not look at the age: an expired entry still answers until a new document causes
    // it to be dropped.
    EXPECT_EQ(settings.LookupProject("ancient")->toStdString(), "p-old");
    // The id is hashed as it stands, so a difference in case gives another digest and no match.
    EXPECT_FALSE(settings.LookupProject("DOC-1").has_value());
}

TEST(BundleUploadSettingsTest, ADigestInUpperCaseIsAnotherDocument) {
    BundleUploadSettings settings;
    const QString digest = BundleUploadSettings::ComputeMD5("doc-1");
    // Dated one day before the SetProject below, so the age limit cannot be what decides whether
    // this entry stays.
    settings.Mapping.push_back({Utc("2019-05-01T10:00:00Z"), digest.toUpper(), "p-upper"});
    EXPECT_FALSE(settings.LookupProject("doc-1").has_value());
    settings.SetProject("doc-1", "p-lower", Utc("2019-05-02T10:00:00Z"));
    // Digests are compared with case. The upper-case entry is neither found nor replaced, and a
    // second one is appended for the same id.
    EXPECT_EQ(DigestsOf(settings),
              (std::vector<std::string>{digest.toUpper().toStdString(), digest.toStdString()}));
}

TEST(BundleUploadSettingsTest, ANewDocumentDropsEntriesOlderThanThreeCalendarMonths) {
    // The flag at kept[i] says whether entries[i] survives, so both lists of a case must have the
    // same length.
    struct Case {
        const char *name;
        const char *now;
        std::vector<const char *> entries;
        std::vector<bool> kept;
    };
    // The limit is the new time less three calendar months, and an entry exactly on it stays. From
    // 2019-05-15T10:00 it is 2019-02-15T10:00, and one millisecond earlier is too old. Where the
    // month is too short, the day falls back to its last one with the time of day kept:
    // 2019-05-31T10:00 gives 2019-02-28T10:00, and in 2020 the 29th.
    const std::vector<Case> cases{
        {"at the limit and just before",
         "2019-05-15T10:00:00Z",
         {"2019-02-15T10:00:00Z", "2019-02-15T09:59:59.999Z", "2019-05-15T09:00:00Z"},
         {true, false, true}},
        {"end of May reaches back to the end of February",
         "2019-05-31T10:00:00Z",
         {"2019-02-28T10:00:00Z", "2019-02-28T09:59:59Z", "2019-03-01T00:00:00Z"},
         {true, false, true}},
        {"in a leap year to the 29th",
         "2020-05-31T10:00:00Z",
         {"2020-02-29T10:00:00Z", "2020-02-28T23:00:00Z"},
         {true, false}},
        {"across the turn of the year",
         "2019-03-31T00:00:00Z",
         {"2018-12-31T00:00:00Z", "2018-12-30T23:59:59Z"},
         {true, false}},
        {"older than any limit", "2019-05-15T10:00:00Z", {"0001-01-01T00:00:00Z"}, {false}},
        {"order of the survivors",
         "2019-05-15T10:00:00Z",
         {"2019-05-01T00:00:00Z", "2018-01-01T00:00:00Z", "2019-04-01T00:00:00Z"},
         {true, false, true}},
    };
    for (const Case &c : cases) {
        BundleUploadSettings settings;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            // The index serves as document id, which gives each entry its own digest and none that
            // of "new". SetProject therefore adds an entry, which is the path that prunes.
            const QString digest = BundleUploadSettings::ComputeMD5(QString::number(i));
            settings.Mapping.push_back({Utc(c.entries[i]), digest, QString::number(i)});
            if (c.kept[i]) {
                expected.push_back(digest.toStdString());
            }
        }
        settings.SetProject("new", "p-new", Utc(c.now));
        // The new document comes last, behind the survivors in their old order.
        expected.push_back(BundleUploadSettings::ComputeMD5("new").toStdString());
        EXPECT_EQ(DigestsOf(settings), expected) << c.name;
        EXPECT_EQ(settings.Mapping.back().CreatedAt, Utc(c.now)) << c.name;
    }
}

TEST(BundleUploadSettingsJsonTest, WritesTheDeclaredNamesInOrderWithoutIndentation) {
    BundleUploadSettings settings;
    settings.Mapping.push_back({Utc("2019-05-01T12:34:56Z"), "d1", "p1"});
    // Covers three rules of the writer at once: 450 milliseconds become .45 without the trailing
    // zero, a quote is escaped, and é goes out as its two UTF-8 bytes. Those bytes sit in an
    // ordinary literal below, since a raw one would not interpret \x.
    settings.Mapping.push_back({Utc("2019-05-02T01:02:03.450Z"), "d2", "p\"2\u00e9"});
    EXPECT_EQ(WriteBundleUploadSettings(settings).toStdString(),
              R"({"Mapping":[{"CreatedAt":"2019-05-01T12:34:56Z","DocumentId":"d1","ProjectId":"p1"},)"
              R"({"CreatedAt":"2019-05-02T01:02:03.45Z","DocumentId":"d2","ProjectId":"p\"2)"
              "\xc3\xa9"
              R"("}]})");
    // Even an empty history names its Mapping, because the reader refuses an object without it.
    EXPECT_EQ(WriteBundleUploadSettings(BundleUploadSettings{}).toStdString(), R"({"Mapping":[]})");
}

TEST(BundleUploadSettingsJsonTest, ReadsWhatWasWrittenAndTheFormsOthersWrite) {
    BundleUploadSettings settings;
    settings.Mapping.push_back({Utc("2019-05-01T12:34:56.789Z"), "d1", "p1"});
    settings.Mapping.push_back({EarliestDateTime(), "d2", "p2"});
    const auto back = ReadBundleUploadSettings(WriteBundleUploadSettings(settings));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Mapping, settings.Mapping);

    // Property names match in any case, unknown properties are skipped, and a property that is
    // null or missing leaves the field at its default.
    const auto other = ReadBundleUploadSettings(
        R"({"mapping":[{"createdAt":"2019-05-01T12:34:56.1234567Z","documentId":"d1","ProjectId":"p1","Extra":1},)"
        R"({"CreatedAt":"2019-05-01T14:00:00+02:00","DocumentId":null},{}],"Other":true})");
    ASSERT_TRUE(other);
    ASSERT_EQ(other->Mapping.size(), 3u);
    // Seven fraction digits are read but cut to milliseconds, so .1234567 becomes .123.
    EXPECT_EQ(other->Mapping[0], (BundleUploadProject{Utc("2019-05-01T12:34:56.123Z"), "d1", "p1"}));
    // 14:00 at two hours east of UTC is the instant 12:00 UTC.
    EXPECT_EQ(other->Mapping[1].CreatedAt, Utc("2019-05-01T12:00:00Z"));
    EXPECT_TRUE(other->Mapping[1].DocumentId.isNull());
    EXPECT_EQ(other->Mapping[2].CreatedAt, EarliestDateTime());
    // Entries without a digest stay in the list, and a lookup has to pass over them without a
    // match.
    EXPECT_FALSE(other->LookupProject("anything").has_value());

    // Blank text and a JSON null mean that there is no history: the result is a null pointer, not
    // an exception as for malformed text.
    for (const char *none : {"", "  \n", "null"}) {
        EXPECT_FALSE(ReadBundleUploadSettings(none)) << '"' << none << '"';
    }
}

TEST(BundleUploadSettingsJsonTest, AHistoryThatWasReadReadsAgainOnceWritten) {
    // Times whose instant lies outside the four-digit years once in UTC, as other writers leave them:
    // the first moment of the year 1 east of UTC (their time without a value, in local time), and the
    // last moment of the year 9999 west of UTC. Each reads as the nearest time the form can carry.
    const std::vector<std::pair<const char *, QDateTime>> cases{
        {"0001-01-01T00:00:00+01:00", EarliestDateTime()},
        {"0001-01-01T00:00:00.5+14:00", EarliestDateTime()},
        {"9999-12-31T23:59:59-01:00", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)},
    };
    // One hour east of UTC, the first moment of year 1 is 23:00 of the day before it. One hour
    // west, 9999-12-31T23:59:59 is already 00:59:59 in the year 10000. Both are moved to the
    // nearest end of the range, and the result must survive another writing and reading unchanged.
    for (const auto &[createdAt, expected] : cases) {
        const QByteArray text = QByteArray(R"({"Mapping":[{"CreatedAt":")") + createdAt +
                                R"(","DocumentId":"d1","ProjectId":"p1"}]})";
        const auto read = ReadBundleUploadSettings(text);
        ASSERT_TRUE(read) << createdAt;
        EXPECT_EQ(read->Mapping.at(0).CreatedAt, expected) << createdAt;
        std::shared_ptr<BundleUploadSettings> again;
        EXPECT_NO_THROW(again = ReadBundleUploadSettings(WriteBundleUploadSettings(*read)))
            << createdAt << " written as " << WriteBundleUploadSettings(*read).toStdString();
        ASSERT_TRUE(again) << createdAt;
        EXPECT_EQ(again->Mapping, read->Mapping) << createdAt;
    }
}

TEST(BundleUploadSettingsJsonTest, TextsOfAnotherShapeAreRefused) {
    // One bad entry refuses the whole text; no partial history is returned. Values are not
    // converted either: a number is refused where a text or date belongs, although null is
    // accepted there. The byte FF never occurs in valid UTF-8.
    const std::vector<std::pair<const char *, QByteArray>> cases{
        {"truncated", R"({"Mapping":[{"CreatedAt":"2019-05-01T12:34:56Z","Docu)"},
        {"no Mapping", R"({"Other":[]})"},
        {"Mapping null", R"({"Mapping":null})"},
        {"Mapping an object", R"({"Mapping":{}})"},
        {"an array", R"([])"},
        {"a text", R"("Mapping")"},
        {"an entry that is no object", R"({"Mapping":[1]})"},
        {"a null entry", R"({"Mapping":[null]})"},
        {"a date that is no date", R"({"Mapping":[{"CreatedAt":"yesterday"}]})"},
        {"a date of another form", R"({"Mapping":[{"CreatedAt":"05/01/2019 12:00"}]})"},
        {"a number for a date", R"({"Mapping":[{"CreatedAt":1556714096}]})"},
        {"a number for a text", R"({"Mapping":[{"ProjectId":7}]})"},
        {"not UTF-8", QByteArray("{\"Mapping\":[{\"ProjectId\":\"\xff\"}]}")},
        {"trailing garbage", R"({"Mapping":[]}x)"},
    };
    for (const auto &[name, text] : cases) {
        EXPECT_THROW(ReadBundleUploadSettings(text), HistoryFormatException) << name;
    }
}

TEST(DateTimeTextTest, RoundTripDatesKeepTheirInstant) {
    // The fraction loses its trailing zeros and is left out when it is zero. An offset is written
    // as it is, not turned into UTC: -5 * 3600 - 1800 seconds give -05:30.
    const std::vector<std::pair<QDateTime, const char *>> written{
        {Utc("2019-05-01T12:34:56Z"), "2019-05-01T12:34:56Z"},
        {Utc("2019-05-01T12:34:56.100Z"), "2019-05-01T12:34:56.1Z"},
        {Utc("2019-05-01T12:34:56.007Z"), "2019-05-01T12:34:56.007Z"},
        {EarliestDateTime(), "0001-01-01T00:00:00Z"},
        {QDateTime(QDate(2019, 5, 1), QTime(14, 0), Qt::OffsetFromUTC, 7200), "2019-05-01T14:00:00+02:00"},
        {QDateTime(QDate(2019, 5, 1), QTime(8, 0), Qt::OffsetFromUTC, -5 * 3600 - 1800),
         "2019-05-01T08:00:00-05:30"},
    };
    for (const auto &[time, text] : written) {
        EXPECT_EQ(WriteRoundTripDate(time).toStdString(), text);
        const auto read = ReadRoundTripDate(QString::fromLatin1(text));
        ASSERT_TRUE(read.has_value()) << text;
        // Compares instants only, so the time read back may be expressed in another offset than
        // the one written.
        EXPECT_EQ(read->toMSecsSinceEpoch(), time.toMSecsSinceEpoch()) << text;
    }
    // Each text breaks one rule: no time, a space for the T, a comma before the fraction, month
    // 13, eight fraction digits where seven are still read, and a character in front.
    for (const char *refused :
         {"2019-05-01", "2019-05-01 12:00:00Z", "2019-05-01T12:00:00,5Z", "2019-13-01T00:00:00Z",
          "2019-05-01T12:00:00.12345678Z", "x2019-05-01T12:00:00Z"}) {
        EXPECT_FALSE(ReadRoundTripDate(QString::fromLatin1(refused)).has_value()) << refused;
    }
}

} // namespace
} // namespace brivan::app
