// A listing read as it arrives: the splitter fed in pieces of every size cuts what the whole-text
// splitter cuts, and the SAX reading of a record gives what the reading of a JSON tree gives.
#include "online/NimboListing.h"

#include <gtest/gtest.h>

#include "online/NimboJson.h"

namespace {

std::string Show(const QStringList& l) { return ("[" + l.join(QStringLiteral("|")) + "]").toStdString(); }

// The objects the splitter hands on when text arrives in pieces of `size` bytes (0: an empty
// piece before each single byte).
QStringList SplitInPieces(const QByteArray& text, int size, bool* fed = nullptr) {
    QStringList out;
    TNimboListingSplitter splitter([&](QByteArrayView o) {
        out << QString::fromUtf8(o);
        return true;
    });
    bool ok = true;
    const int step = size == 0 ? 1 : size;
    for (qsizetype at = 0; at < text.size(); at += step) {
        if (size == 0) ok = splitter.Feed(QByteArrayView()) && ok;
        ok = splitter.Feed(QByteArrayView(text).sliced(at, std::min<qsizetype>(step, text.size() - at))) && ok;
    }
    if (fed) *fed = ok;
    return out;
}

QByteArray Listing(int records) {
    QByteArray s = R"({"response":"measurement","date":"2024-05-01 10:00:00"})";
    for (int i = 0; i < records; ++i)
        s += QStringLiteral(R"({"Measurement":{"id":"M%1","tankid":"T","note":"Wasser}{\"%1\" \\ gr\u00fcn","calcium":"%2"}})")
                 .arg(i)
                 .arg(400 + i % 50)
                 .toUtf8();
    return s;
}

TEST(NimboListingSplitter, PiecesOfEverySizeCutWhatTheWholeTextCuts) {
    const QByteArray header = R"({"response":"tank","date":"2024-05-01 10:00:00"})";
    const QByteArray tankA = R"({"Tank":{"id":"A","note":"x"}})";
    const QByteArray tankB = R"({"Tank":{"id":"B"}})";
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"a header and two objects", header + tankA + tankB},
        {"text before the first { and after the last }", "Notice: ok\r\n" + header + tankA + "\r\n-- end"},
        {"a header alone", header},
        {"an empty reply", QByteArray()},
        {"no object at all", "<html>error</html>"},
        {"an object cut off", header + R"({"Tank":{"id":"A")"},
        {"braces inside a string", R"({"Note":{"note":"smile :-} and {"}})" + tankB},
        {"escaped quotes and backslashes inside a string", R"({"Note":{"note":"say \"}\" \\"}})" + tankB},
        {"a stray closing brace ends the listing", header + "}" + tankA},
        {"a closing brace before the first object is dropped with the text", "Debug: }\n" + header + tankA},
        {"quotes outside the objects", "\"{\"" + header + "\"}" + tankB},
        {"letters beyond ASCII", header + QStringLiteral(R"({"Note":{"note":"Привет 😀 日本"}})").toUtf8()},
        {"a listing of many records", Listing(300)},
    };
    for (const auto& c : cases) {
        const QStringList whole = SplitReply(QString::fromUtf8(c.text));
        for (int size : {0, 1, 7, 4096}) {
            bool fed = false;
            const QStringList pieces = SplitInPieces(c.text, size, &fed);
            EXPECT_TRUE(fed) << c.what << " in pieces of " << size;
            EXPECT_EQ(pieces, whole) << c.what << " in pieces of " << size << ": " << Show(pieces);
        }
    }
}

TEST(NimboListingSplitter, AReceiverThatSaysNoAndAnObjectBeyondTheBoundEndTheListing) {
    const QByteArray listing = Listing(10);
    int taken = 0;
    TNimboListingSplitter stopping([&](QByteArrayView) { return ++taken < 3; });
    EXPECT_FALSE(stopping.Feed(listing));
    EXPECT_TRUE(stopping.Stopped());
    EXPECT_EQ(taken, 3);
    EXPECT_FALSE(stopping.Feed("{}")) << "nothing more is taken";
    EXPECT_EQ(taken, 3);

    TNimboListingSplitter bounded([&](QByteArrayView) { return true; });
    const QByteArray open = R"({"Note":{"note":")";
    ASSERT_TRUE(bounded.Feed(open));
    const QByteArray block(1024 * 1024, 'n');
    bool fed = true;
    for (int i = 0; i <= TNimboListingSplitter::kMaxObjectBytes / block.size() && fed; ++i) fed = bounded.Feed(block);
    EXPECT_FALSE(fed);
    EXPECT_TRUE(bounded.Overlong());
}

// What each member reads as, by the SAX members and by a JSON tree.
void ExpectSameReading(const QByteArray& object, const char* key, const std::vector<const char*>& names) {
    TNimboMembers members;
    const bool read = members.ReadRecord(object, QLatin1String(key));
    const TNimboObject tree = TNimboObject::Record(QString::fromUtf8(object), QLatin1String(key));
    EXPECT_EQ(read, tree.IsObject()) << object.toStdString();
    for (const char* name : names) {
        EXPECT_EQ(members.Has(name), tree.Has(name)) << name << " of " << object.toStdString();
        EXPECT_EQ(members.Text(name), tree.Text(name)) << name << " of " << object.toStdString();
        const double a = members.Number(name, -7.5), b = tree.Number(name, -7.5);
        EXPECT_EQ(a, b) << name << " of " << object.toStdString();
        EXPECT_EQ(members.Bool(name), tree.Bool(name)) << name << " of " << object.toStdString();
        EXPECT_EQ(members.DateTime(name), tree.DateTime(name)) << name << " of " << object.toStdString();
    }
}

TEST(NimboMembers, ARecordReadsAsItsJsonTreeReads) {
    const std::vector<const char*> names = {"id", "note", "calcium", "ph", "deleted", "date", "n", "list", "obj", "big", "neg", "x"};
    const QByteArray objects[] = {
        R"({"Measurement":{"id":"{A-1}","note":"say \"hi\" \\ \u00fc \ud83d\ude00","calcium":"412","ph":"8,15","deleted":null}})",
        R"({"measurement":{"id":"B","calcium":412,"ph":8.150,"deleted":true,"date":"2024-05-01 10:00:00","n":-1}})",
        R"({"MEASUREMENT":{"id":"C","ph":" 8.1 ","big":18446744073709551615,"neg":-9223372036854775807,"x":1e300}})",
        R"({"Measurement":{"id":"D","list":[1,"two",{"three":3.5},[],null,true],"obj":{"a":{"b":[]},"c":"}"},"n":"-1"}})",
        R"({"Measurement":{"id":"E","id":"E2","note":"last one counts"},"Measurement":{"id":"F"}})",
        R"({"Measurement":{"id":"G"},"other":{"id":"H"}})",
        R"({"Measurement":5})",
        R"({"Measurement":[{"id":"I"}]})",
        R"({"Measurement":{"id":"J",}})",
        R"({"Measurement":{"id":"K"}} trailing)",
        R"({ "Measurement":{"id":"L"}})",
        R"({"Note":{"id":"M"}})",
        "{\"Measurement\":{\"id\":\"N\",\"note\":\"bad \xff\xfe bytes\"}}",
        R"({"Measurement":{"id":"O","ph":"","calcium":"abc","date":"0000-00-00 00:00:00","n":"+5","x":"1e5"}})",
    };
    for (const QByteArray& o : objects) ExpectSameReading(o, "Measurement", names);
}

TEST(NimboMembers, APlainObjectReadsItsOwnMembers) {
    TNimboMembers header;
    ASSERT_TRUE(header.ReadObject(R"({"response":"Measurement","date":"2024-05-01 10:00:00","n":{"deep":1}})"));
    EXPECT_EQ(header.Text("response"), QStringLiteral("Measurement"));
    EXPECT_EQ(header.DateTime("date"), ReadNimboDateTime(QStringLiteral("2024-05-01 10:00:00")));
    EXPECT_EQ(header.Text("n"), QStringLiteral(R"({"deep":1})"));
    EXPECT_EQ(header.FindAnyCase("RESPONSE"), header.Find("response"));
    EXPECT_FALSE(header.ReadObject("<html>"));
    EXPECT_FALSE(header.IsObject());
    EXPECT_EQ(header.Text("response"), QString()) << "nothing of an earlier object is left";
}

} // namespace
