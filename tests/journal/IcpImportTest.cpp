/*
 * Checks the import of ICP analyses from three laboratories without a network: the strings that go
 * out, the status and text that come back, and the record made of a reply. The tests follow an
 * import's order: an identifier is checked, a request path is built, a refusal is recognised, and
 * the JSON reply becomes a measurement record. Several reply tests go through Convert, which takes
 * a fresh state for each reply; the tests of refused values and of the full log call the
 * conversion directly, because they need the list of refusals or the state. The conversion fills
 * the record handed to it and leaves the state's log as it was. Expected dates are in UTC, so the
 * cases with local times hold only in the zone Europe/Berlin.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>
#include <cmath>

#include "JournalTestSupport.h"
#include "journal/IcpImport.h"
#include "i18n/TextTable.h"
#include "journal/IcpLabs.h"
#include "journal/WaterParams.h"

namespace {

// ---- The identifier rules of the three laboratories, at their bounds ----

TEST(IcpIdentifier, EachLaboratoryAcceptsItsLengthsAndLaboratory2DigitsOnly) {
    struct Case {
        int lab;
        const char* text;
        // onlyNumbers marks a refusal for a character that is no digit; a wrong length alone
        // leaves it false, as "12" and "12345A7890" show for laboratory 2.
        bool accepted, onlyNumbers;
    };
    // The lengths on both sides of each bound: laboratory 1 takes 3 to 8 characters, laboratory 2
    // takes 3 to 10 digits, laboratory 3 takes 10 to 12 characters. "123 " is refused at
    // laboratory 2, so the check does not trim; a caller has to do that first.
    const Case cases[] = {
        {1, "ab", false, false},        {1, "abc", true, false},          {1, "abcd5678", true, false},
        {1, "abcd56789", false, false}, {1, "", false, false},            {1, "a&b=c", true, false},
        {2, "12", false, false},        {2, "123", true, false},          {2, "1234567890", true, false},
        {2, "12345678901", false, false}, {2, "12345A7890", false, true}, {2, "123 ", false, true},
        {2, "", false, false},          {2, "\u0661\u0662\u0663", false, true}, // Arabic-Indic digits are no decimal digits here
        {3, "123456789", false, false}, {3, "1234567890", true, false},   {3, "123456789012", true, false},
        {3, "1234567890123", false, false},
    };
    for (const Case& c : cases) {
        // Decoding as UTF-8 turns the six bytes of the Arabic-Indic case into three characters.
        // Its length is then within laboratory 2's bounds, and only the kind of character can
        // refuse it.
        const TIcpIdCheck k = IcpCheckIdentifier(c.lab, QString::fromUtf8(c.text));
        EXPECT_EQ(k.accepted(), c.accepted) << "lab " << c.lab << " '" << c.text << "'";
        EXPECT_EQ(k.onlyNumbers, c.onlyNumbers) << "lab " << c.lab << " '" << c.text << "'";
    }
}

// ---- The requests and report addresses ----

TEST(IcpRequests, PathsCarryTheTrimmedIdentifierAndTheKeyAsEncodedQueryValues) {
    struct Case {
        int lab;
        const char* id;
        const char* key;
        const char* expected;
    };
    // The laboratory decides the path and the parameter names: id and key at 1 and 2, barcode and
    // doing_wp_cron at 3. In the last case the space becomes %20, the slash %2F and the question
    // mark %3F, while the dots stay.
    const Case cases[] = {
        {1, " 4711 ", "Qp7RtnWb2LxcVy8Hsj5KaZ", "/api/v1/orlocalculator/get_analysis?id=4711&key=Qp7RtnWb2LxcVy8Hsj5KaZ"},
        {2, "1234567890", "9b3e", "/api/get_analysis?id=1234567890&key=9b3e"},
        {3, "ZX12345678", "3100509884.7231463518628166288449",
         "/wp-json/vtrs/v1/get_result/?barcode=ZX12345678&doing_wp_cron=3100509884.7231463518628166288449"},
        // "&", "#" and "=" stay inside the identifier's value.
        {1, "a&key=x#", "K", "/api/v1/orlocalculator/get_analysis?id=a%26key%3Dx%23&key=K"},
        {3, "ab cd/..?z", "T", "/wp-json/vtrs/v1/get_result/?barcode=ab%20cd%2F..%3Fz&doing_wp_cron=T"},
    };
    for (const Case& c : cases) EXPECT_EQ(IcpRequestCommand(c.lab, QString::fromUtf8(c.id), QString::fromUtf8(c.key)), QString::fromUtf8(c.expected));
    // Read back as a query, the identifier is one value and the key the other.
    const QUrlQuery q(IcpRequestCommand(1, QStringLiteral("a&key=x#"), QStringLiteral("K")).section(QLatin1Char('?'), 1));
    // Qt's default decoding may leave delimiters such as %26 encoded, so the value is asked for
    // fully decoded to compare it with the text typed in.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded), QStringLiteral("a&key=x#"));
    // Lists the values of every parameter called key. A single one proves that "key=x" inside the
    // identifier did not become a second key ahead of the real one.
    EXPECT_EQ(q.allQueryItemValues(QStringLiteral("key")), QStringList{QStringLiteral("K")});
}

TEST(IcpRequests, ReportAddressesFollowTheLanguage) {
    // Languages: 1 de, 2 en, 3 sv, 4 fr, 5 nl, 6 es, 7 it.
    const char* lab1[] = {"de", "en", "en", "fr", "en", "en", "it"};
    // Swedish and Dutch fall back to English at both laboratories; Spanish has an entry of its own
    // only at laboratory 2, which is why there are two tables.
    const char* lab2[] = {"de", "en", "en", "fr", "en", "es", "it"};
    // Languages count from 1 and the tables from 0, hence lang - 1 below.
    for (int lang = 1; lang <= 7; ++lang) {
        EXPECT_EQ(IcpLab1ReportUrl(QStringLiteral("https://lab.example"), lang, QStringLiteral("A-17")),
                  QStringLiteral("https://lab.example/") + QString::fromLatin1(lab1[lang - 1]) + QStringLiteral("/share/analysis/A-17"));
        // For laboratory 2 the result is a path without a host, unlike the full address above.
        EXPECT_EQ(IcpLab2PdfCommand(QStringLiteral("1234"), QStringLiteral("K2"), lang),
                  QStringLiteral("/api/pdf?id=1234&key=K2&lang=") + QString::fromLatin1(lab2[lang - 1]));
    }
    // An analysis identifier from a reply is one path segment.
    EXPECT_EQ(IcpLab1ReportUrl(QStringLiteral("https://lab.example"), 2, QStringLiteral("../../x?y#z")),
              QStringLiteral("https://lab.example/en/share/analysis/..%2F..%2Fx%3Fy%23z"));
}

// A status of 404 or 403 is enough whatever the text says. With status 0 the text decides, with or
// without "HTTP/1.1" in front and in either letter case.
TEST(IcpRequests, RejectionByStatusOrByTheStatusLineInTheText) {
    EXPECT_TRUE(IcpRequestRejected(404, QString()));
    EXPECT_TRUE(IcpRequestRejected(403, QStringLiteral("anything")));
    EXPECT_TRUE(IcpRequestRejected(0, QStringLiteral("HTTP/1.1 404 not found")));
    EXPECT_TRUE(IcpRequestRejected(0, QStringLiteral("403 FORBIDDEN")));
    // A server error is no rejection, so it must not be taken for an unknown identifier or a
    // refused key.
    EXPECT_FALSE(IcpRequestRejected(500, QStringLiteral("500 Internal Server Error")));
    // Digits that happen to read 404 inside a good reply must not count as a status line.
    EXPECT_FALSE(IcpRequestRejected(200, QStringLiteral(R"({"id":"404"})")));
}

// ---- RoundedReal: round(n x 10^count) / 10^count, halves to even ----

TEST(IcpRoundedReal, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double n;
        int count;
        double expected;
    };
    // Rounding halves away from zero would fail here: 0.0000005 would give 0.000001, 2.5 would
    // give 3 and -2.5 would give -3. The cases at 0.1234564 and 0.1234566 lie clearly on one side
    // of the half.
    const Case cases[] = {
        {0.0000005, 6, 0.0},       // 0.5 millionths: the even neighbour is 0
        {0.0000015, 6, 0.000002},  // 1.5 millionths: 2
        {0.0000025, 6, 0.000002},  // 2.5 millionths: 2
        {2.5, 0, 2.0},             {3.5, 0, 4.0}, {-2.5, 0, -2.0},
        {0.1234564, 6, 0.123456},  {0.1234566, 6, 0.123457},
        {0.0, 6, 0.0},
    };
    // Decimal fractions such as 0.000002 have no exact binary form, so a small difference is
    // allowed. It is far below one unit of the sixth decimal and cannot hide a wrong neighbour.
    for (const Case& c : cases) EXPECT_NEAR(RoundedReal(c.n, c.count), c.expected, 1e-12) << c.n << " to " << c.count;
}

// ---- The reply conversion ----

struct Converted {
    TIcpConversion result;
    TMeasurementRec rec;
};
// Converts one reply against an empty log, so the limit on measurements plays no part. The record
// is returned by value and outlives the state, which ends with the call.
Converted Convert(const char* reply, int vendor = 1) {
    AppState s;
    Converted c;
    c.result = ICPJSON2LocalMeasurement(s, QString::fromUtf8(reply), vendor, c.rec);
    return c;
}

// The record gets the sample's date if one can be read, else the analysis date. The field "date"
// stands in for a sample_taken that is null or empty.
TEST(IcpReply, TheDateFromAnalysisSampleOrDate) {
    // The zone of the tests is Europe/Berlin: 2024-03-10 10:00 local is 09:00 UTC (CET), 2024-06-01
    // 12:30 local is 10:30 UTC (CEST).
    struct Case {
        const char* what;
        const char* reply;
        TDateTime utc;
    };
    // A text without a zone is local time; one with a zone is converted by it, so 10:00 at +02:00
    // becomes 8:00 UTC. The upper-case key also shows that the keys are matched after
    // lower-casing, which turns the T in the date into a t that must still be read.
    const Case cases[] = {
        {"the analysis date alone", R"({"analysis_date":"2024-03-10 10:00:00"})", EncodeDateTime(2024, 3, 10, 9, 0)},
        {"the sample date overrides it", R"({"analysis_date":"2024-03-10 10:00:00","sample_taken":"2024-06-01 12:30:00"})",
         EncodeDateTime(2024, 6, 1, 10, 30)},
        {"sample_taken null: the date", R"({"analysis_date":"2024-03-10 10:00:00","sample_taken":null,"date":"2024-06-01 12:30:00"})",
         EncodeDateTime(2024, 6, 1, 10, 30)},
        {"sample_taken empty: the date", R"({"analysis_date":"2024-03-10 10:00:00","sample_taken":"","date":"2024-06-01 12:30:00"})",
         EncodeDateTime(2024, 6, 1, 10, 30)},
        {"both null keep the analysis date", R"({"analysis_date":"2024-03-10 10:00:00","sample_taken":null,"date":null})",
         EncodeDateTime(2024, 3, 10, 9, 0)},
        {"a text null counts as none", R"({"analysis_date":"2024-03-10 10:00:00","sample_taken":"null"})", EncodeDateTime(2024, 3, 10, 9, 0)},
        {"a zone given is taken", R"({"analysis_date":"2024-03-10T10:00:00Z"})", EncodeDateTime(2024, 3, 10, 10, 0)},
        {"the T lower-cased with the reply", R"({"ANALYSIS_DATE":"2024-03-10T10:00:00+02:00"})", EncodeDateTime(2024, 3, 10, 8, 0)},
        {"an unreadable analysis date, a sample date", R"({"analysis_date":"soon","sample_taken":"2024-06-01 12:30:00"})",
         EncodeDateTime(2024, 6, 1, 10, 30)},
        {"no analysis date, a sample date", R"({"sample_taken":"2024-06-01 12:30:00"})", EncodeDateTime(2024, 6, 1, 10, 30)},
        {"an unreadable sample date keeps the analysis date", R"({"analysis_date":"2024-03-10 10:00:00","sample_taken":"n/a"})",
         EncodeDateTime(2024, 3, 10, 9, 0)},
    };
    for (const Case& c : cases) {
        const Converted r = Convert(c.reply);
        ASSERT_EQ(r.result, TIcpConversion::Done) << c.what;
        // Dates are counted in days, so 1e-9 is less than a tenth of a millisecond: enough for
        // floating-point noise, far too little for a wrong hour or second.
        EXPECT_NEAR(r.rec.date, c.utc, 1e-9) << c.what;
    }
}

// At the edges of what a record holds: a value whose rounding leaves the reals and a date outside
// the years 1 to 9999 are refused by name and the rest is imported; a local time of the hour the
// clocks spring forward reads as the clock showed it.
TEST(IcpReply, WhatCannotBeKeptIsRefusedByNameAndTheRestIsImported) {
    // The expected refusals are built from the text table, so it has to be filled and the language
    // chosen before the first UiText call.
    FillUiTextTable();
    SetCurrentLanguage(2);
    // With an empty text the expected and the actual refusal could both be empty and the
    // comparison would prove nothing.
    ASSERT_FALSE(UiText(4004).isEmpty());
    const QString magnesium = UiText(WPDefs()[3].TextRow);
    struct Case {
        const char* what;
        const char* reply;
        TIcpConversion result;
        TDateTime utc;
        QStringList refused;
        bool magnesiumKept;
    };
    // Rounding to 6 decimals multiplies by 1e6: 1.9e302 becomes 1.9e308, above the largest double
    // of about 1.797e308, while 1.7e308 still fits. 23:30 at -01:00 on the last day of 9999 is
    // 00:30 UTC in the year 10000. 02:30 does not exist on 2024-03-31; with the winter offset of
    // one hour it gives 01:30 UTC. The dates in the refusals are lower-cased like the whole reply.
    const Case cases[] = {
        {"a value beyond the reals once rounded", R"({"analysis_date":"2024-03-10 10:00:00","mg":1.9e302,"ca":432})",
         TIcpConversion::Done, EncodeDateTime(2024, 3, 10, 9, 0), {UiText(4004).arg(magnesium, "1.9e+302")}, false},
        {"the largest value that still rounds", R"({"analysis_date":"2024-03-10 10:00:00","mg":1.7e302,"ca":432})",
         TIcpConversion::Done, EncodeDateTime(2024, 3, 10, 9, 0), {}, true},
        {"a sample date after the year 9999 in UTC keeps the analysis date",
         R"({"analysis_date":"2024-03-10 10:00:00","sample_taken":"9999-12-31T23:30:00-01:00","mg":1350,"ca":432})",
         TIcpConversion::Done, EncodeDateTime(2024, 3, 10, 9, 0), {UiText(4005).arg("9999-12-31t23:30:00-01:00")}, true},
        {"an analysis date before the year 1 in UTC, no other date", R"({"analysis_date":"0001-01-01T00:30:00+01:00","mg":1350})",
         TIcpConversion::NoAnalysis, 0, {UiText(4005).arg("0001-01-01t00:30:00+01:00")}, false},
        {"02:30 on the day the clocks go from 2:00 to 3:00", R"({"analysis_date":"2024-03-31 02:30:00","mg":1350,"ca":432})",
         TIcpConversion::Done, EncodeDateTime(2024, 3, 31, 1, 30), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppState s;
        TMeasurementRec rec;
        QStringList refused;
        ASSERT_EQ(ICPJSON2LocalMeasurement(s, QString::fromUtf8(c.reply), 1, rec, &refused), c.result);
        // Compared before the early exit below, because a reply that gives no analysis must still
        // say which date was refused.
        EXPECT_EQ(refused, c.refused);
        if (c.result != TIcpConversion::Done) continue;
        EXPECT_NEAR(rec.date, c.utc, 1e-9);
        EXPECT_EQ(rec.Measured[3], c.magnesiumKept);
        // Holds for a refused value too: the infinity from the rounding must not stay in Values
        // behind a false Measured flag.
        EXPECT_TRUE(std::isfinite(rec.Values[3]));
        // Each case that gets this far carries "ca":432, so a refusal that ended the import early
        // would show here.
        EXPECT_TRUE(rec.Measured[4]) << "calcium is imported";
        EXPECT_DOUBLE_EQ(rec.Values[4], 432);
    }
}

TEST(IcpReply, WhatIsNoAnalysis) {
    // Text that is no JSON, JSON that is no object, and an object without a usable analysis or
    // sample date all end in the same result.
    const char* replies[] = {
        "404 Not Found (the laboratory's answer)", // a failure's text
        "[1,2]", "\"text\"", "{", "",
        R"({"id":"4711"})",                                // neither date
        R"({"analysis_date":null,"sample_taken":null})",
        R"({"analysis_date":"","sample_taken":"","date":""})",
        R"({"analysis_date":"never"})",                    // no date reads
        R"({"date":"2024-06-01 12:30:00"})",               // a date alone is no analysis
    };
    for (const char* reply : replies) EXPECT_EQ(Convert(reply).result, TIcpConversion::NoAnalysis) << reply;
}

TEST(IcpReply, ValuesByTheParametersKeys) {
    // Keys of the definitions: nitrite slot 1 (mg/l), mg slot 3, alkalinityDkH slot 6, pH slot 8,
    // salinity slot 12, al slot 16 (kept in mg/l, arrives in µg/l), cu slot 25 (µg/l), na slot 31.
    const Converted r = Convert(R"({"id":"FM-0815","analysis_date":"2024-03-10 10:00:00","smell":2,"color":"3",
        "nitrite":0,"mg":"1350.5","alkalinityDkH":7.84,"pH":"8,1","salinity":35.12345678,
        "al":12.5,"cu":"0.0000005","na":null,"k":"","li":"<0.01","mo":"n.d.","sr":true,
        "evap.":5,"acid_binding_capacity":3})", 2);
    ASSERT_EQ(r.result, TIcpConversion::Done);
    const TMeasurementRec& m = r.rec;
    struct SlotCase {
        int slot;
        // Only this flag tells a measured 0 from a missing value: slots 1 and 31 both hold 0.0.
        bool measured;
        double value;
    };
    const SlotCase slotCases[] = {
        {1, true, 0.0},             // 0 is a measured 0
        {3, true, 1350.5},          // a number in a text
        {6, true, 7.84},            // "alkalinityDkH" matches after lower-casing
        {8, true, 8.1},             // a decimal comma
        {12, true, 35.123457},      // rounded to 6 decimals
        {16, true, 0.0125},         // 12.5 µg/l / 1000
        {25, true, 0.0},            // 0.0000005 µg/l / 1000 = 5e-10 mg/l: 0 at 6 decimals
        {31, false, 0.0},           // null
        {14, false, 0.0},           // ""
        {28, false, 0.0},           // a detection-limit mark
        {30, false, 0.0},           // another text
        {11, false, 0.0},           // no number
        {2, false, 0.0},            // not in the reply
        {61, false, 0.0},           // slot 61 is not imported
    };
    for (const SlotCase& s : slotCases) {
        EXPECT_EQ(m.Measured[s.slot], s.measured) << "slot " << s.slot;
        EXPECT_NEAR(m.Values[s.slot], s.value, 1e-12) << "slot " << s.slot;
    }
    // Slot 12: the psu reading, read as psu.
    EXPECT_EQ(m.SalinityToolState, 0);
    // The raw reading is kept rounded as well, equal to the value in slot 12.
    EXPECT_NEAR(m.RawSalinity, 35.123457, 1e-12);
    // The record's marks and identifiers.
    EXPECT_EQ(m.ICPVendor, 2);
    EXPECT_EQ(m.ICPAnalysisID, QStringLiteral("fm-0815")); // the whole reply is lower-cased
    // A number and a number in a text are both accepted for these marks: the reply has "smell":2
    // but "color":"3".
    EXPECT_EQ(m.smell, 2);
    EXPECT_EQ(m.color, 3);
    EXPECT_TRUE(m.NeedsUpload && m.ChangedLocally && !m.LocallyDeleted && !m.CommentOnly && !m.CommentOnlyImported);
    // Both identifiers are made for the record and not taken from the reply, whose own identifier
    // has just 7 characters.
    EXPECT_GE(m.ID.size(), 57);
    EXPECT_GE(m.journalID.size(), 57);
    EXPECT_NE(m.ID, m.journalID);
}

TEST(IcpReply, TheAnalysisIdentifierIsCutTo255Characters) {
    // The string has to be a named variable, since Convert gets a pointer into it.
    const std::string reply = R"({"analysis_date":"2024-03-10 10:00:00","id":")" + std::string(300, 'a') + R"("})";
    const Converted r = Convert(reply.c_str());
    ASSERT_EQ(r.result, TIcpConversion::Done);
    // A longer identifier is shortened and the analysis is still imported.
    EXPECT_EQ(r.rec.ICPAnalysisID, QString(255, QLatin1Char('a')));
    // A number as the identifier is its text.
    EXPECT_EQ(Convert(R"({"analysis_date":"2024-03-10","id":1234567890})").rec.ICPAnalysisID, QStringLiteral("1234567890"));
}

TEST(IcpReply, AFullLogTakesNoAnalysisAndTheListStaysAsItWas) {
    AppState s;
    // ASSERT stops at the first append that fails; otherwise a log that is not full would make the
    // LogFull check below meaningless.
    for (int i = 0; i < MaxMeasurements; ++i) ASSERT_TRUE(s.LocalMeasurements.append(Measurement(QString::number(i), 45000 + i)));
    TMeasurementRec rec;
    EXPECT_EQ(ICPJSON2LocalMeasurement(s, QStringLiteral(R"({"analysis_date":"2024-03-10"})"), 1, rec), TIcpConversion::LogFull);
    EXPECT_EQ(s.LocalMeasurements.count(), MaxMeasurements);
    // One free place is enough for the same reply to convert.
    s.LocalMeasurements.truncate(MaxMeasurements - 1);
    EXPECT_EQ(ICPJSON2LocalMeasurement(s, QStringLiteral(R"({"analysis_date":"2024-03-10"})"), 1, rec), TIcpConversion::Done);
    // Whoever calls the conversion has to append the record; a Done by itself leaves the count
    // unchanged.
    EXPECT_EQ(s.LocalMeasurements.count(), MaxMeasurements - 1) << "the conversion adds nothing";
}

TEST(IcpReply, AnImportedAnalysisIsFoundOnlyAmongLiveRecords) {
    AppState s;
    TMeasurementRec a = Measurement(QStringLiteral("A"), 45000);
    a.ICPVendor = 2;
    a.ICPAnalysisID = QStringLiteral("1234567890");
    a.LocallyDeleted = true;
    // Copied after the laboratory and the analysis identifier are set, so both records share the
    // identifier and differ in laboratory and deletion mark.
    TMeasurementRec b = a;
    b.ID = QStringLiteral("B");
    b.ICPVendor = 1; // the same identifier at another laboratory
    b.LocallyDeleted = false;
    s.LocalMeasurements.append(a);
    s.LocalMeasurements.append(b);
    // The result is a position counted from 1, and 0 means not found. Record A matches but is
    // deleted, so its analysis could be imported again.
    EXPECT_EQ(FindImportedAnalysis(s, 2, QStringLiteral("1234567890")), 0);
    EXPECT_EQ(FindImportedAnalysis(s, 1, QStringLiteral("1234567890")), 2);
    // Undeleting the first record alone turns the same search from 0 into 1.
    s.LocalMeasurements[1].LocallyDeleted = false;
    EXPECT_EQ(FindImportedAnalysis(s, 2, QStringLiteral("1234567890")), 1);
}

} // namespace
