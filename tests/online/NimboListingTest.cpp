// A listing read as it arrives: the splitter fed in pieces of every size cuts the listing's
// top-level objects, and the SAX reading of a record gives what the reading of a JSON tree gives.
#include "online/NimboListing.h"

#include <gtest/gtest.h>

#include "online/NimboJson.h"

namespace {

// Joins the texts with "|" inside brackets, so a failure message shows where one object ends and
// the next begins; an empty list prints as "[]".
std::string Show(const QStringList& l) { return ("[" + l.join(QStringLiteral("|")) + "]").toStdString(); }

// The objects the splitter hands on when text arrives in pieces of `size` bytes (0: an empty
// piece before each single byte); counted, the number it reports.
QStringList SplitInPieces(const QByteArray& text, int size, bool* fed = nullptr, qsizetype* counted = nullptr) {
    QStringList out;
    // The receiver gets a view that owns no bytes, so the text is copied into a QString before the
    // receiver returns. Answering true asks the splitter to go on.
    TNimboListingSplitter splitter([&](QByteArrayView o) {
        out << QString::fromUtf8(o);
        return true;
    });
    bool ok = true;
    // A size of 0 would leave the loop standing at the same byte, so that mode steps by one byte
    // and adds its empty pieces separately.
    const int step = size == 0 ? 1 : size;
    for (qsizetype at = 0; at < text.size(); at += step) {
        if (size == 0) ok = splitter.Feed(QByteArrayView()) && ok;
        // The call stands left of "&& ok", so the remaining pieces are still fed after one was
        // refused, which shows whether a broken listing hands on anything more. The last piece is
        // shortened to stay inside the text: 10 bytes in pieces of 7 give 7 and 3.
        ok = splitter.Feed(QByteArrayView(text).sliced(at, std::min<qsizetype>(step, text.size() - at))) && ok;
    }
    // An object left open shows here, when no more text can come. For an empty text the loop never
    // runs and this answer alone decides the result.
    ok = splitter.Finish() && ok;
    if (fed) *fed = ok;
    if (counted) *counted = splitter.Objects();
    return out;
}

// A measurement listing's header and records, each object on its own.
QStringList ListingObjects(int records) {
    // The header counts as an object of its own, so the list has one entry more than there are
    // records.
    QStringList objects{QStringLiteral(R"({"response":"measurement","date":"2024-05-01 10:00:00"})")};
    for (int i = 0; i < records; ++i)
        objects << QStringLiteral(R"({"Measurement":{"id":"M%1","tankid":"T","note":"Wasser}{\"%1\" \\ gr\u00fcn","calcium":"%2"}})")
                       .arg(i)
                       .arg(400 + i % 50);
    return objects;
}

// Nothing stands between the objects: a record's opening brace follows directly on the closing
// brace before it, so the splitter has to find the borders by itself.
QByteArray Listing(int records) { return ListingObjects(records).join(QString()).toUtf8(); }

TEST(NimboListingSplitter, PiecesOfEverySizeCutTheTopLevelObjects) {
    const QString header = QStringLiteral(R"({"response":"tank","date":"2024-05-01 10:00:00"})");
    const QString tankA = QStringLiteral(R"({"Tank":{"id":"A","note":"x"}})");
    const QString tankB = QStringLiteral(R"({"Tank":{"id":"B"}})");
    const QString braces = QStringLiteral(R"({"Note":{"note":"smile :-} and {"}})");
    // The note ends in an escaped backslash followed by the quote that closes the string. Taking
    // that quote for an escaped one would swallow the next object, and ignoring the escapes would
    // count the brace between the inner quotes and cut the object one brace early.
    const QString escapes = QStringLiteral(R"({"Note":{"note":"say \"}\" \\"}})");
    // These letters take two, three and four bytes in UTF-8, so pieces of one byte end in the
    // middle of a letter. The text is right only if the bytes are put together before they are
    // decoded.
    const QString letters = QStringLiteral(R"({"Note":{"note":"Привет 😀 日本"}})");
    const struct {
        const char* what;
        QString text;
        QStringList objects;
        bool whole = true; // the listing read to its end as a whole list
    } cases[] = {
        {"a header and two objects", header + tankA + tankB, {header, tankA, tankB}},
        {"text before the first { and after the last }", QStringLiteral("Notice: ok\r\n") + header + tankA + QStringLiteral("\r\n-- end"),
         {header, tankA}},
        {"a header alone", header, {header}},
        {"an empty reply", QString(), {}},
        {"no object at all", QStringLiteral("<html>error</html>"), {}},
        {"an object cut off", header + QStringLiteral(R"({"Tank":{"id":"A")"), {header}, false},
        {"braces inside a string", braces + tankB, {braces, tankB}},
        {"escaped quotes and backslashes inside a string", escapes + tankB, {escapes, tankB}},
        {"a stray closing brace ends the listing as broken", header + QStringLiteral("}") + tankA, {header}, false},
        {"a stray closing brace after the last object", header + tankA + QStringLiteral("}\r\n"), {header, tankA}, false},
        {"a string that never closes swallows the rest", header + tankA + QStringLiteral(R"({"Note":{"note":"open)") + tankB + tankA,
         {header, tankA}, false},
        {"an opening brace of no object", header + QStringLiteral("{") + tankA + tankB, {header}, false},
        {"a closing brace before the first object is dropped with the text", QStringLiteral("Debug: }\n") + header + tankA, {header, tankA}},
        {"blanks between objects are dropped", header + QStringLiteral("\n ") + tankB, {header, tankB}},
        // The quote before the first "{" opens no string; the one after it does.
        {"quotes outside the objects", QStringLiteral("\"{\"") + header + QStringLiteral("\"}") + tankB,
         {QStringLiteral("{\"") + header + QStringLiteral("\"}"), tankB}},
        {"letters beyond ASCII", header + letters, {header, letters}},
        {"a listing of many records", QString::fromUtf8(Listing(300)), ListingObjects(300)},
    };
    // What is expected depends on the text and not on the pieces: the four sizes must give the
    // same objects, the same count and the same verdict. At 4096 bytes the short cases arrive in a
    // single piece, while the listing of 300 records still crosses several borders.
    for (const auto& c : cases) {
        for (int size : {0, 1, 7, 4096}) {
            bool fed = false;
            qsizetype counted = -1;
            const QStringList pieces = SplitInPieces(c.text.toUtf8(), size, &fed, &counted);
            EXPECT_EQ(fed, c.whole) << c.what << " in pieces of " << size;
            EXPECT_EQ(pieces, c.objects) << c.what << " in pieces of " << size << ": " << Show(pieces);
            // The count follows the objects handed on, also in a broken listing: a header followed
            // by an object cut off counts 1.
            EXPECT_EQ(counted, c.objects.size()) << c.what << " in pieces of " << size;
        }
    }
}

// The inner splitter lives inside the receiver of the outer one, so a buffer or a depth shared
// between splitters would be overwritten in the middle of the outer listing.
TEST(NimboListingSplitter, EachSplitterKeepsItsOwnObjects) {
    // A listing cut while another is being cut: neither takes anything of the other's.
    QStringList outer, inner;
    TNimboListingSplitter outerSplitter([&](QByteArrayView o) {
        outer << QString::fromUtf8(o);
        TNimboListingSplitter innerSplitter([&](QByteArrayView i) {
            inner << QString::fromUtf8(i);
            return true;
        });
        // The inner result is also the answer to the outer splitter, so a failure inside would
        // make the outer Feed return false. No Finish is needed here: an object is handed on as
        // soon as its closing brace is read.
        return innerSplitter.Feed(R"({"response":"measurement"})");
    });
    // This piece ends one brace short of the tank A, and the next piece begins with that brace.
    // The outer splitter therefore holds an unfinished object across two calls, after an inner
    // splitter has already run.
    EXPECT_TRUE(outerSplitter.Feed(R"({"response":"tank"}{"Tank":{"id":"A"})"));
    EXPECT_TRUE(outerSplitter.Feed(R"(}{"Tank":{"id":"B"}})"));
    EXPECT_EQ(outer, (QStringList{QStringLiteral(R"({"response":"tank"})"), QStringLiteral(R"({"Tank":{"id":"A"}})"),
                                  QStringLiteral(R"({"Tank":{"id":"B"}})")}));
    // One inner listing was cut for each of the three outer objects.
    EXPECT_EQ(inner, QStringList(3, QStringLiteral(R"({"response":"measurement"})")));
}

TEST(NimboListingSplitter, AReceiverThatSaysNoAndAnObjectBeyondTheBoundEndTheListing) {
    const QByteArray listing = Listing(10);
    int taken = 0;
    // The third object is received and refused, so the counter stops at 3 although the piece holds
    // eleven objects, a header and ten records.
    TNimboListingSplitter stopping([&](QByteArrayView) { return ++taken < 3; });
    EXPECT_FALSE(stopping.Feed(listing));
    EXPECT_TRUE(stopping.Stopped());
    EXPECT_EQ(taken, 3);
    // The braces form a complete object, so a splitter that had forgotten its stop would hand it
    // on and raise the counter to 4.
    EXPECT_FALSE(stopping.Feed("{}")) << "nothing more is taken";
    EXPECT_EQ(taken, 3);

    TNimboListingSplitter bounded([&](QByteArrayView) { return true; });
    // The string is opened and not closed, so the blocks that follow belong to one object that
    // only grows.
    const QByteArray open = R"({"Note":{"note":")";
    ASSERT_TRUE(bounded.Feed(open));
    const QByteArray block(1024 * 1024, 'n');
    bool fed = true;
    // The loop offers one block more than fit into the bound: for a bound of k whole MiB that
    // makes k + 1 blocks, and with the opening bytes the object is too long by then. It ends at
    // the first refusal.
    for (int i = 0; i <= TNimboListingSplitter::kMaxObjectBytes / block.size() && fed; ++i) fed = bounded.Feed(block);
    EXPECT_FALSE(fed);
    EXPECT_TRUE(bounded.Overlong());
}

TEST(NimboListingSplitter, TheObjectBoundHoldsWhereverThePiecesEnd) {
    const qsizetype bound = TNimboListingSplitter::kMaxObjectBytes;
    const QByteArray header = R"({"response":"note","date":"2024-05-01 10:00:00"})";
    const QByteArray small = R"({"Note":{"id":"N"}})";
    // {"Note":{"note":"nn..."}} of exactly size bytes.
    const auto objectOf = [](qsizetype size) {
        // The frame takes 17 bytes in front and 3 behind, so an object of 100 bytes gets 80
        // letters. The size must be at least 20, or the count of letters would be negative.
        const QByteArray open = R"({"Note":{"note":")", close = R"("}})";
        return open + QByteArray(size - open.size() - close.size(), 'n') + close;
    };
    // The two sizes are the longest object still accepted and the shortest one refused, so an
    // error of a single byte in the comparison shows.
    for (const qsizetype size : {bound, bound + 1}) {
        const QByteArray listing = header + objectOf(size) + small;
        // The length of a piece is applied from the start of the listing to its end, with a
        // shorter last piece. With header.size() + bound - 3 the first piece stops three bytes
        // before the end of an object of exactly bound bytes, so its closing quote and braces
        // arrive together with the small object.
        const struct {
            const char* what;
            qsizetype piece;
        } cuts[] = {
            {"the whole listing in one piece", listing.size()},
            {"a piece that begins the object, then one that crosses the bound and completes it", header.size() + 10},
            {"the bound crossed inside the piece that completes the object", header.size() + bound - 3},
            {"pieces of 1 MiB", qsizetype(1) << 20},
            {"pieces of 64 KiB and one byte", 65537},
        };
        for (const auto& cut : cuts) {
            SCOPED_TRACE(testing::Message() << cut.what << ", an object of " << size << " bytes");
            std::vector<qsizetype> taken;
            TNimboListingSplitter splitter([&](QByteArrayView o) {
                taken.push_back(o.size());
                return true;
            });
            bool fed = true;
            for (qsizetype at = 0; at < listing.size() && fed; at += cut.piece)
                fed = splitter.Feed(QByteArrayView(listing).sliced(at, std::min(cut.piece, listing.size() - at)));
            if (size <= bound) {
                // Finish is asked only after the feeding went well, and the small object after the
                // long one proves that the splitter goes on normally at the bound.
                EXPECT_TRUE(fed && splitter.Finish());
                EXPECT_EQ(taken, (std::vector<qsizetype>{header.size(), size, small.size()}));
            } else {
                EXPECT_FALSE(fed);
                EXPECT_TRUE(splitter.Overlong());
                // The overrun is remembered: Finish does not turn a refused listing into a whole
                // one, and the small object behind the long one is not taken either.
                EXPECT_FALSE(splitter.Finish());
                EXPECT_EQ(taken, std::vector<qsizetype>{header.size()}) << "nothing longer than the bound is handed on";
            }
        }
    }
}

// What each member reads as, by the SAX members and by a JSON tree.
void ExpectSameReading(const QByteArray& object, const char* key, const std::vector<const char*>& names) {
    TNimboMembers members;
    // The members are compared below even when the read fails, so both readers must also agree on
    // what a refused record gives.
    const bool read = members.ReadRecord(object, QLatin1String(key));
    const TNimboObject tree = TNimboObject::Record(QString::fromUtf8(object), QLatin1String(key));
    EXPECT_EQ(read, tree.IsObject()) << object.toStdString();
    for (const char* name : names) {
        EXPECT_EQ(members.Has(name), tree.Has(name)) << name << " of " << object.toStdString();
        EXPECT_EQ(members.Text(name), tree.Text(name)) << name << " of " << object.toStdString();
        // The fallback -7.5 occurs in none of the sample objects, so a reader that falls back
        // where the other finds a number is noticed. The comparison is exact because both must
        // arrive at the same double.
        const double a = members.Number(name, -7.5), b = tree.Number(name, -7.5);
        EXPECT_EQ(a, b) << name << " of " << object.toStdString();
        EXPECT_EQ(members.Bool(name), tree.Bool(name)) << name << " of " << object.toStdString();
        EXPECT_EQ(members.DateTime(name), tree.DateTime(name)) << name << " of " << object.toStdString();
    }
}

TEST(NimboMembers, ARecordReadsAsItsJsonTreeReads) {
    // The names are asked of every object, including those that lack them, so a missing member is
    // compared as well as a present one.
    const std::vector<const char*> names = {"id", "note", "calcium", "ph", "deleted", "date", "n", "list", "obj", "big", "neg", "x"};
    // No expected values are written down, since the JSON tree is the reference. The samples vary
    // what two readers could take differently: the letter case of the key, repeated members and
    // records, a value that is no object, a trailing comma or text, bytes that are no UTF-8, and
    // numbers written as text or beyond 64-bit signed range.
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
    // ReadObject takes the members of the outermost object, where ReadRecord goes through a key to
    // the object below it.
    ASSERT_TRUE(header.ReadObject(R"({"response":"Measurement","date":"2024-05-01 10:00:00","n":{"deep":1}})"));
    EXPECT_EQ(header.Text("response"), QStringLiteral("Measurement"));
    EXPECT_EQ(header.DateTime("date"), ReadNimboDateTime(QStringLiteral("2024-05-01 10:00:00")));
    // A nested object reads as its own JSON text, and its member "deep" does not become a member
    // of the header.
    EXPECT_EQ(header.Text("n"), QStringLiteral(R"({"deep":1})"));
    EXPECT_EQ(header.FindAnyCase("RESPONSE"), header.Find("response"));
    // The same reader is used again on purpose: a failed read must also empty it, or the header of
    // an earlier listing would pass for the header of this one.
    EXPECT_FALSE(header.ReadObject("<html>"));
    EXPECT_FALSE(header.IsObject());
    EXPECT_EQ(header.Text("response"), QString()) << "nothing of an earlier object is left";
}

} // namespace
