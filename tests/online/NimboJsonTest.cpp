// The JSON conventions of the sync service: the record-key check, the date texts,
// the flag readings, quote removal, the URL encoding, the body writer and the light reading of
// a listed object's identifiers.
#include "online/NimboJson.h"
#include "online/NimboListing.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(NimboRecordKey, BeginsWithTheKeyWithoutBlanksInAnyCase) {
    struct Case {
        const char* text;
        bool read;
    } cases[] = {
        {R"({"Tank":{"id":"A"}})", true},
        {R"({"TANK":{"id":"A"}})", true},
        {R"({"tank":{"id":"A"}})", true},
        {R"({ "Tank" :{"id":"A"}})", false},
        {R"({"Tank" :{"id":"A"}})", false},
        {R"({"Tanks":{"id":"A"}})", false},
        {R"({"response":"tank"})", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasRecordKey(QString::fromUtf8(c.text), QStringLiteral("Tank")), c.read) << c.text;
        const TNimboObject record = TNimboObject::Record(QString::fromUtf8(c.text), QStringLiteral("Tank"));
        EXPECT_EQ(record.Text("id"), c.read ? QStringLiteral("A") : QString()) << c.text;
    }
}

// What the light reading names of a listed object, and what it leaves to a full reading.
TEST(NimboListedIdentifiers, NamesEveryIdMemberAndLeavesWhatItCannotFollow) {
    struct Case {
        const char* text;
        bool followed;
        std::vector<const char*> ids;
    } cases[] = {
        {R"({"Journal":{"id":"A1","tankid":"T"}})", true, {"A1"}},
        {R"({"Journal":{"tankid":"T","id":"{A1}"}})", true, {"A1"}},
        {"{\"Journal\":{\"id\" :\n\t \"A1\" }}", true, {"A1"}},
        // Nested and repeated members: each is named, the full reading tells which counts.
        {R"({"Journal":{"id":"A1","x":{"id":"B2"},"id":"C3"}})", true, {"A1", "B2", "C3"}},
        // "id" as a value, and names that only end in it.
        {R"({"Note":{"note":"id","tankid":"id","noteid":"N","list":["id"],"id":"A1"}})", true, {"A1"}},
        {R"({"Note":{"noteid":"N"}})", true, {}},
        {R"({"Note":{"id":""}})", true, {""}},
        // An escape anywhere, an identifier that is not text, a value cut short.
        {R"({"Note":{"id":"A1","note":"a \"b\""}})", false, {}},
        {R"({"Note":{"\u0069d":"A1"}})", false, {}},
        {R"({"Note":{"id":17}})", false, {}},
        {R"({"Note":{"id":null}})", false, {}},
        {R"({"Note":{"id":)", false, {}},
        {R"({"Note":{"id":"A1)", false, {}},
        {R"({"Note":{"id")", false, {}},
    };
    for (const Case& c : cases) {
        QVarLengthArray<QByteArray, 2> ids;
        EXPECT_EQ(ListedIdentifiers(QByteArrayView(c.text), &ids), c.followed) << c.text;
        if (!c.followed) continue;
        std::vector<std::string> got(ids.begin(), ids.end()), want(c.ids.begin(), c.ids.end());
        EXPECT_EQ(got, want) << c.text;
    }
}

// Generated records written compact and indented: the identifier a record's full reading gives is
// always among those the light reading names, whenever it follows the text.
TEST(NimboListedIdentifiers, AgreeWithTheFullReading) {
    std::mt19937 rng(2024);
    const std::vector<std::string> pieces = {"id", "{", "}", "A1", "\"", "\\", " ", "ü", ":", "B-2"};
    const auto text = [&] {
        std::string s;
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) s += pieces[rng() % pieces.size()];
        return s;
    };
    int followed = 0;
    for (int i = 0; i < 2000; ++i) {
        nlohmann::ordered_json inner = nlohmann::ordered_json::object();
        for (int m = static_cast<int>(rng() % 4); m > 0; --m) {
            const std::string name = rng() % 3 == 0 ? "id" : text();
            if (rng() % 4 == 0) inner[name] = {{"id", text()}};
            else if (rng() % 5 == 0) inner[name] = static_cast<int>(rng() % 100);
            else inner[name] = text();
        }
        if (rng() % 2) inner["id"] = "{" + text() + "}";
        // The record's key as a listing writes it, its members compact or indented.
        const std::string written = "{\"Note\":" + (rng() % 2 ? inner.dump() : inner.dump(static_cast<int>(rng() % 3))) + "}";
        QVarLengthArray<QByteArray, 2> ids;
        if (!ListedIdentifiers(QByteArrayView(written.data(), static_cast<qsizetype>(written.size())), &ids)) continue;
        ++followed;
        const QString id = RemoveBraces(TNimboObject::Record(QString::fromStdString(written), QStringLiteral("Note")).Text("id"));
        if (!inner.contains("id")) continue;
        EXPECT_TRUE(std::find(ids.cbegin(), ids.cend(), id.toUtf8()) != ids.cend()) << written;
    }
    // Most generated records hold no escape: the light reading follows them.
    EXPECT_GT(followed, 500);
}

TEST(NimboDates, WrittenAsTheServiceWritesThem) {
    struct Case {
        TDateTime value;
        const char* text;
        const char* iso;
    } cases[] = {
        {EncodeDateTime(2024, 5, 1, 10, 0, 0), "2024-05-01 10:00:00", "2024-05-01T10:00:00Z"},
        // A year of 100 or less gets 2000 added: 24 is written as 2024, 100 as 2100.
        {EncodeDateTime(24, 5, 1, 10, 0, 0), "2024-05-01 10:00:00", "2024-05-01T10:00:00Z"},
        {EncodeDateTime(100, 12, 31, 23, 59, 59), "2100-12-31 23:59:59", "2100-12-31T23:59:59Z"},
        {EncodeDateTime(101, 1, 2, 3, 4, 5), "0101-01-02 03:04:05", "0101-01-02T03:04:05Z"},
        // Milliseconds are dropped, not rounded.
        {EncodeDateTime(2000, 1, 1, 12, 0, 0, 999), "2000-01-01 12:00:00", "2000-01-01T12:00:00Z"},
        {NullDateTime, "1980-12-31 12:00:00", "1980-12-31T12:00:00Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NimboDateTimeText(c.value), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(NimboIsoDateText(c.value), QString::fromLatin1(c.iso)) << c.iso;
    }
}

TEST(NimboDates, ReadWithTheirNullForms) {
    struct Case {
        const char* text;
        TDateTime dateTime, date;
    } cases[] = {
        {"2024-05-01 10:00:00", EncodeDateTime(2024, 5, 1, 10, 0, 0), EncodeDateTime(2024, 5, 1)},
        {"2024-5-1 7:03:09", EncodeDateTime(2024, 5, 1, 7, 3, 9), EncodeDateTime(2024, 5, 1)},
        {"2024-05-01 10:00", EncodeDateTime(2024, 5, 1, 10, 0, 0), EncodeDateTime(2024, 5, 1)},
        {"2024-05-01 10:00:00.250", EncodeDateTime(2024, 5, 1, 10, 0, 0, 250), EncodeDateTime(2024, 5, 1)},
        {"2024-05-01", EncodeDateTime(2024, 5, 1), EncodeDateTime(2024, 5, 1)},
        // The date reader drops everything from the first blank on.
        {"2024-05-01 garbage", NullDateTime, EncodeDateTime(2024, 5, 1)},
        {"", NullDateTime, NullDate},
        {"null", NullDateTime, NullDate},
        {"NULL", NullDateTime, NullDate},
        {"0000-00-00 00:00:00", NullDateTime, NullDate},
        {"0000-00-00", NullDateTime, NullDate},
        {"2024-02-30 10:00:00", NullDateTime, NullDate},
        {"2024-05-01 25:00:00", NullDateTime, EncodeDateTime(2024, 5, 1)},
        {"01.05.2024 10:00:00", NullDateTime, NullDate},
        // The ISO text is no date-and-time text of the service.
        {"2024-05-01T10:00:00Z", NullDateTime, NullDate},
        {" 2024-05-01 10:00:00", EncodeDateTime(2024, 5, 1, 10, 0, 0), NullDate},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ReadNimboDateTime(QString::fromLatin1(c.text)), c.dateTime) << "date-time of [" << c.text << "]";
        EXPECT_DOUBLE_EQ(ReadNimboDate(QString::fromLatin1(c.text)), c.date) << "date of [" << c.text << "]";
    }
}

TEST(NimboFlags, BooleanAndNumericReadings) {
    struct Case {
        const char* text;
        bool boolean, atLeastOne, positive;
    } cases[] = {
        {"true", true, false, false},   {"TRUE", true, false, false},  {"false", false, false, false},
        {"1", true, true, true},        {"0", false, false, false},    {"2", true, true, true},
        {"-1", true, false, false},     {"0.5", true, false, false},   {"1.5", true, true, false},
        {"0,99", true, false, false},   {"null", false, false, false}, {"NULL", false, false, false},
        {"1null", true, false, false},  {"", false, false, false},     {"yes", false, false, false},
        {" 1 ", true, true, true},      {"nan", false, false, false},  {"1e3", false, false, false},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(ReadNimboBool(t), c.boolean) << "boolean [" << c.text << "]";
        EXPECT_EQ(ReadNimboFlagAtLeastOne(t), c.atLeastOne) << ">= 1 [" << c.text << "]";
        EXPECT_EQ(ReadNimboFlagPositive(t), c.positive) << "integer > 0 [" << c.text << "]";
    }
    EXPECT_EQ(NimboFlagText(true), QStringLiteral("1"));
    EXPECT_EQ(NimboFlagText(false), QStringLiteral("0"));
}

TEST(NimboTexts, QuotesAndBracesRemoved) {
    struct Case {
        const char* in;
        const char* quotes;
    } cases[] = {
        {R"("ABC")", "ABC"}, {R"("ABC)", "ABC"}, {R"(ABC")", "ABC"}, {R"("")", ""}, {R"(")", ""}, {R"(A"B)", R"(A"B)"}, {R"(""A"")", R"("A")"},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveQuotes(QString::fromLatin1(c.in)), QString::fromLatin1(c.quotes)) << c.in;
    EXPECT_EQ(RemoveBraces(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
}

TEST(NimboUrlEncode, EncodesWhatThePathCannotCarry) {
    struct Case {
        QString in;
        const char* out;
    } cases[] = {
        {QStringLiteral("measurements/changed.json?date=2024-05-01 10:00:00"), "measurements/changed.json?date=2024-05-01%2010:00:00"},
        {QStringLiteral("#%*<>[]"), "%23%25%2A%3C%3E%5B%5D"},
        // Below 33: two digits.
        {QStringLiteral("a\tb\r\n"), "a%09b%0D%0A"},
        {QString(QChar(1)), "%01"},
        // Kept: the query's own characters and the rest of ASCII up to 127.
        {QStringLiteral("&?=/+:~!$'(),;@"), "&?=/+:~!$'(),;@"},
        {QString(QChar(127)), "\x7f"},
        // Outside ASCII: the UTF-8 bytes, each percent-encoded ("%FC" and "%20AC", the UTF-16
        // codes, would read back as other characters: "%20AC" is a blank and "AC").
        {QStringLiteral("M\u00fcller.jpg"), "M%C3%BCller.jpg"},
        {QStringLiteral("\u20ac"), "%E2%82%AC"},
        {QString(QChar(0x80)), "%C2%80"},
        {QString(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.in), QString::fromLatin1(c.out)) << c.out;
}

TEST(NimboJsonWriter, PlainAsciiWithStandardEscapes) {
    const QByteArray body = TNimboJsonWriter()
                                .Text("note", QStringLiteral("say \"hi\" \\ M\u00fcller {1} \u20ac\n"))
                                .Text("UID", QStringLiteral("1"))
                                .IsoDateOrNull("date", NullDateTime)
                                .IsoDateOrNull("update", EncodeDateTime(2024, 5, 1, 10, 0, 0))
                                .Integer("type", 3)
                                .Body();
    EXPECT_EQ(body, QByteArray(R"({"note":"say \"hi\" \\ M\u00fcller {1} \u20ac\n","UID":"1","date":null,"update":"2024-05-01T10:00:00Z","type":3})"));
    for (const char ch : body) EXPECT_LT(static_cast<unsigned char>(ch), 128u);
    // Read back, the text is the one written.
    EXPECT_EQ(TNimboObject(QString::fromLatin1(body)).Text("note"), QStringLiteral("say \"hi\" \\ M\u00fcller {1} \u20ac\n"));
    // A character beyond the basic plane is a surrogate pair.
    EXPECT_EQ(TNimboJsonWriter().Text("t", QString::fromUcs4(U"\U0001F41F")).Body(), QByteArray(R"({"t":"\ud83d\udc1f"})"));
}

TEST(NimboObject, MembersReadAsTheRecordMappingsNeed) {
    const TNimboObject o(QStringLiteral(R"({"s":"12.5","n":12.5,"i":3,"b":true,"z":null,"d":"2024-05-01 10:00:00","o":{"x":"1"},"c":"1,5"})"));
    ASSERT_TRUE(o.IsObject());
    EXPECT_EQ(o.Text("s"), QStringLiteral("12.5"));
    EXPECT_EQ(o.Text("n"), QStringLiteral("12.5"));
    EXPECT_EQ(o.Text("i"), QStringLiteral("3"));
    EXPECT_EQ(o.Text("b"), QStringLiteral("true"));
    EXPECT_EQ(o.Text("z"), QStringLiteral("null"));
    EXPECT_EQ(o.Text("missing"), QString());
    EXPECT_DOUBLE_EQ(o.Number("s"), 12.5);
    EXPECT_DOUBLE_EQ(o.Number("n"), 12.5);
    EXPECT_DOUBLE_EQ(o.Number("c"), 1.5);
    EXPECT_DOUBLE_EQ(o.Number("z", -1), -1);
    EXPECT_DOUBLE_EQ(o.Number("b", -1), -1);
    EXPECT_FALSE(o.Bool("z")) << "null reads as 0";
    EXPECT_TRUE(o.Bool("b"));
    EXPECT_DOUBLE_EQ(o.DateTime("d"), EncodeDateTime(2024, 5, 1, 10, 0, 0));
    EXPECT_DOUBLE_EQ(o.DateTime("z"), NullDateTime);
    EXPECT_EQ(o.Member("o").Text("x"), QStringLiteral("1"));
    EXPECT_FALSE(o.Member("s").IsObject());
    // A reader never takes a member from inside a string.
    const TNimboObject tricky(QStringLiteral(R"({"note":"\"response\":\"OK\"","response":"ERROR"})"));
    EXPECT_EQ(tricky.Text("response"), QStringLiteral("ERROR"));
    // Not JSON, or JSON that is not an object: every member reads empty.
    for (const char* text : {"<html>OK</html>", "[1,2]", "\"OK\"", "", "{\"response\":\"OK\""}) {
        const TNimboObject bad{QString::fromLatin1(text)};
        EXPECT_FALSE(bad.IsObject()) << text;
        EXPECT_EQ(bad.Text("response"), QString()) << text;
    }
}

// The objects the listing splitter cuts from a whole reply.
QStringList Split(const QString& text) {
    QStringList lines;
    TNimboListingSplitter([&lines](QByteArrayView o) {
        lines << QString::fromUtf8(o);
        return true;
    }).Feed(text.toUtf8());
    return lines;
}

// Random, truncated and deeply nested replies: the splitter and the readers never crash, and
// every line they give is an object that begins with "{" and ends with "}".
TEST(NimboJsonGenerated, SurvivesRandomTruncatedAndNestedInput) {
    std::mt19937 rng(4711);
    const QString listing = QStringLiteral(R"(pre{"response":"note","date":"2024-05-01 10:00:00"}{"Note":{"note":"a}{\"b\\","x":null}}{"Note":{"id":"N"}}post)");
    const QString alphabet = QStringLiteral("{}\"\\:, aZ0n\u00fc");
    std::vector<QString> inputs;
    for (int cut = 0; cut <= listing.size(); ++cut) inputs.push_back(listing.left(cut));
    for (int i = 0; i < 400; ++i) {
        QString s;
        const int n = static_cast<int>(rng() % 60);
        for (int k = 0; k < n; ++k) s += alphabet[static_cast<int>(rng() % alphabet.size())];
        inputs.push_back(s);
    }
    inputs.push_back(QString(20000, QLatin1Char('{')) + QString(20000, QLatin1Char('}')));
    inputs.push_back(QString(20000, QLatin1Char('{')));
    inputs.push_back(QStringLiteral("{\"a\":") + QString(5000, QLatin1Char('[')) + QString(5000, QLatin1Char(']')) + QStringLiteral("}"));
    for (const QString& in : inputs) {
        const QStringList lines = Split(in);
        for (const QString& l : lines) {
            ASSERT_TRUE(l.startsWith(QLatin1Char('{')) && l.endsWith(QLatin1Char('}'))) << l.toStdString();
            const TNimboObject o = TNimboObject::Record(l, QStringLiteral("Note"));
            (void)o.Text("note");
            (void)o.DateTime("date");
            (void)TNimboObject(l).Bool("x");
        }
        (void)ReadNimboDateTime(in);
        (void)ReadNimboDate(in);
        (void)ReadNimboBool(in);
        (void)UrlEncode(in);
    }
    // The whole listing still reads as it was written.
    const QStringList lines = Split(listing);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(TNimboObject::Record(lines[1], QStringLiteral("Note")).Text("note"), QStringLiteral("a}{\"b\\"));
}

} // namespace
