/*
 * Checks how a record is written as one line of fields framed by <| and |>, and how it is read
 * back. Text goes out through EncodeRecordText and FrameField and returns through SplitRecordLine
 * and DecodeRecordText, so the pairs have to undo each other around the framing. A table of fields
 * then drives the same path for a whole struct, including a line that fails halfway. Finally the
 * splitter and the field walker are compared with two plain loops that search the line afresh for
 * every field, on hand-made and on random lines.
 */
#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "storage/RecordLine.h"

// The codec does not restore every text exactly: a lone line feed gets the same token as a full
// line break, and a lone carriage return is dropped. As the token decodes to \r\n, "a\nb" comes
// back as "a\r\nb".
TEST(RecordLine, LineBreakCodec) {
    const struct { QString in, encoded; } cases[] = {
        {QStringLiteral("a\r\nb"), QStringLiteral("a<@CR@>b")},
        {QStringLiteral("a\nb"), QStringLiteral("a<@CR@>b")},
        {QStringLiteral("a\rb"), QStringLiteral("ab")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto& c : cases) EXPECT_EQ(EncodeLineBreaks(c.in), c.encoded) << c.in.toStdString();
    EXPECT_EQ(DecodeLineBreaks(QStringLiteral("a<@CR@>b")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(DecodeLineBreaks(QStringLiteral("plain")), QStringLiteral("plain"));
}

// A line under 20 characters is refused as a whole, and later fields are read while at least 5
// characters remain. After <|abcdefghijklmn|> the rest " <|12" has 5, so one more, empty field is
// given; after <|abcdefghijklmnopq|> the rest "<|1" has 3 and is ignored.
TEST(RecordLine, ReaderLoop) {
    const struct {
        const char* what;
        QString line;
        // No value means that the line was refused, which is not the same as a list without
        // fields.
        std::optional<QStringList> fields;
    } cases[] = {
        {"fields with a blank after each", QStringLiteral("<|1|> <|500|> <|abcdefgh|> "), QStringList{"1", "500", "abcdefgh"}},
        {"fields without blanks", QStringLiteral("<|1|><|500|><|abcdefgh|>"), QStringList{"1", "500", "abcdefgh"}},
        {"19 characters are not read", QStringLiteral("<|1234567890123|>  "), std::nullopt},
        {"20 characters are read", QStringLiteral("<|12345678901234|>  "), QStringList{"12345678901234"}},
        {"empty fields", QStringLiteral("<||><|x|><||><|abcdefghij|>"), QStringList{"", "x", "", "abcdefghij"}},
        {"open mark without close, rest of 5 or more", QStringLiteral("<|abcdefghijklmn|> <|12"), QStringList{"abcdefghijklmn", ""}},
        {"open mark without close, rest under 5", QStringLiteral("<|abcdefghijklmnopq|><|1"), QStringList{"abcdefghijklmnopq"}},
        {"empty last field under 5 characters is not handed on", QStringLiteral("<|abcdefghijklmnop|><||>"), QStringList{"abcdefghijklmnop"}},
        {"a closing mark inside a value shifts the rest", QStringLiteral("<|a|>b|><|cdefghijklmnop|>"), QStringList{"a", "", "cdefghijklmnop"}},
    };
    // In the last case the value ends at its first closing mark, leaving b|> in front of the next
    // field. There the closing mark comes before the opening one, which gives an extra empty field
    // and moves the following one to third place.
    for (const auto& c : cases) EXPECT_EQ(SplitRecordLine(c.line), c.fields) << c.what;
}

TEST(RecordLine, FreeTextsWithFieldMarksReadBackUnchanged) {
    const QString texts[] = {
        QStringLiteral("a|>b"), QStringLiteral(">quoted"), QStringLiteral("ends with |"), QStringLiteral("<|inner|>"),
        QStringLiteral("|>|>"), QStringLiteral("x\r\ny|>z"), QStringLiteral(">"), QStringLiteral("<"),
    };
    for (const QString& t : texts) {
        // The second field shows whether the first one ended where it should. With its marks it
        // has 24 characters, so even a text of one character makes a line long enough to be read.
        const QString line = FrameField(EncodeRecordText(t)) + FrameField(QStringLiteral("after-the-text-field"));
        const auto fields = SplitRecordLine(line);
        ASSERT_TRUE(fields.has_value()) << t.toStdString();
        // Has to stop the test here, because at(0) and at(1) below need both fields. A mark left
        // unescaped would also show as a wrong count.
        ASSERT_EQ(fields->size(), 2) << t.toStdString() << " -> " << line.toStdString();
        EXPECT_EQ(DecodeRecordText(fields->at(0)), t) << line.toStdString();
        EXPECT_EQ(fields->at(1), QStringLiteral("after-the-text-field"));
    }
    // Texts without the marks are written exactly as before.
    const QString ordinary = QStringLiteral("Becken K\u00fcche: 10 % < 20 %, a|b, c>d");
    // A bar or an angle bracket alone needs no escaping inside a text. At the start a > does:
    // framed as <|>quoted|> it would form a closing mark with the bar of the opening one, and the
    // field would be read as empty.
    EXPECT_EQ(EncodeRecordText(ordinary), ordinary);
    EXPECT_EQ(DecodeRecordText(ordinary), ordinary);
}

// White space at the ends of a field whose reader trims it is kept by a token of its own; the
// same text for a reader that does not trim, and white space inside, are written as they stand.
TEST(RecordLine, SpaceAtTheEndsOfATrimmedFieldIsKept) {
    // The token carries the character's code in hex, so a no-break space (00A0) and a tab (0009)
    // return as themselves and not as blanks. A line break keeps its own token even at an end, and
    // in " >x" the > needs no escape, since the token now stands before it.
    const struct {
        QString text;
        bool trimmedReader;
        QString written;
    } cases[] = {
        {QStringLiteral(" a "), true, QStringLiteral("<@SP+0020@>a<@SP+0020@>")},
        {QStringLiteral(" a "), false, QStringLiteral(" a ")},
        {QStringLiteral("a b"), true, QStringLiteral("a b")},
        {QStringLiteral("\u00a0x\t"), true, QStringLiteral("<@SP+00A0@>x<@SP+0009@>")},
        {QStringLiteral("\r\n x"), true, QStringLiteral("<@CR@><@SP+0020@>x")},
        {QStringLiteral(" >x"), true, QStringLiteral("<@SP+0020@>>x")},
        {QStringLiteral("  "), true, QStringLiteral("<@SP+0020@><@SP+0020@>")},
        {QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), true, QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeRecordText(c.text, c.trimmedReader), c.written) << c.text.toStdString();
        // Trimming before decoding plays the part of the reader that trims. Written plainly, " a "
        // would come back as "a".
        EXPECT_EQ(DecodeRecordText(c.trimmedReader ? c.written.trimmed() : c.written), c.text) << c.text.toStdString();
    }
    // What only looks like the token stays as it stands.
    for (const char* t : {"<@SP+0041@>", "<@SP+@>", "<@SP+00g0@>", "<@SP+1234567@>", "<@SP+0020"})
        EXPECT_EQ(DecodeRecordText(QString::fromLatin1(t)), QString::fromLatin1(t)) << t;
}

namespace {
struct Sample {
    int n = 0;
    double r = 0;
    bool flag = false;
    QString text;
    TDateTime when = 0;
};
// The order here is the order of the fields in the line, whatever the order of the struct's
// members. The strict rule for the boolean is what makes "yes" fail further down.
const RecordField<Sample> kSample[] = {
    RecordField<Sample>::integer(&Sample::n),
    RecordField<Sample>::real(&Sample::r, 3),
    RecordField<Sample>::boolean(&Sample::flag, BoolSpelling::Upper, BoolRule::Strict),
    RecordField<Sample>::freeText(&Sample::text),
    RecordField<Sample>::dateTime(&Sample::when),
};
} // namespace

TEST(RecordLine, FieldTableDrivesWriterAndReader) {
    // With a comma as separator 2.5 is written as 2,500, with three decimals. The reader takes a
    // point as well under the same setting: 1.5 below is read as 1.5.
    DecimalSeparatorScope comma(QLatin1Char(','));
    const Sample s{-7, 2.5, true, QStringLiteral("two\r\nlines"), EncodeDateTime(2023, 5, 1, 8, 9, 10)};
    const QString line = EncodeRecordLine<Sample>(s, kSample);
    EXPECT_EQ(line, QStringLiteral("<|-7|><|2,500|><|TRUE|><|two<@CR@>lines|><|01/05/2023 08:09:10|>"));
    Sample back;
    EXPECT_TRUE(DecodeRecordLine<Sample>(line, back, kSample).ok());
    EXPECT_EQ(back.n, -7);
    EXPECT_DOUBLE_EQ(back.r, 2.5);
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(back.text, s.text);
    EXPECT_DOUBLE_EQ(back.when, s.when);

    // A failure stores the fields before it and reports its number; later fields keep their values.
    Sample partly;
    partly.text = QStringLiteral("kept");
    // "yes" is the third field, counted from 1. The 4 and the 1.5 before it are stored, while
    // "new" after it is never reached and the text stays "kept".
    const auto r = DecodeRecordLine<Sample>(QStringLiteral("<|4|><|1.5|><|yes|><|new|>"), partly, kSample);
    EXPECT_EQ(r.status, RecordLineStatus::ConversionFailed);
    EXPECT_EQ(r.failedField, 3);
    EXPECT_EQ(partly.n, 4);
    EXPECT_DOUBLE_EQ(partly.r, 1.5);
    EXPECT_EQ(partly.text, "kept");

    EXPECT_EQ(DecodeRecordLine<Sample>(QStringLiteral("<|4|>"), partly, kSample).status, RecordLineStatus::TooShort);
}

namespace {

// The reader loop as the file format describes it, searching the rest of the line again for
// every field: what the reader is compared with.
std::optional<QStringList> searchEveryStep(const QString& line) {
    if (line.size() < 20) return std::nullopt;
    QStringList out;
    QStringView rest(line);
    bool closeFound = true;
    while (rest.size() >= 5 && closeFound) {
        // Positions count from 1 here, so that 0 means not found.
        const qsizetype a = rest.indexOf(QLatin1String("<|")) + 1;
        const qsizetype c = rest.indexOf(QLatin1String("|>")) + 1;
        // For <|ab|> a is 1 and c is 5, so len is 2 and the field starts at index 2. When the
        // marks overlap, as in <|>, or the closing one comes first, len is negative and the field
        // is empty.
        const qsizetype len = c - a - 2;
        out << (len > 0 ? rest.mid(a + 1, len).toString() : QString());
        rest = rest.mid(std::min(c + 1, rest.size()));
        // Set after the field was added, so a missing closing mark still yields one last, empty
        // field before the loop ends.
        closeFound = c >= 1;
    }
    return out;
}

// The loop of an animal's picture line in the same way: fields while a closing mark is found.
QStringList pictureLoopEveryStep(const QString& line) {
    QStringList out;
    QStringView rest(line);
    for (;;) {
        const qsizetype a = rest.indexOf(QLatin1String("<|")) + 1;
        const qsizetype c = rest.indexOf(QLatin1String("|>")) + 1;
        // Leaves before adding anything, unlike the loop above, and no minimum length applies:
        // <|1|><|2 gives just "1".
        if (c < 1) break;
        const qsizetype len = c - a - 2;
        out << (len > 0 ? rest.mid(a + 1, len).toString() : QString());
        rest = rest.mid(c + 1);
    }
    return out;
}

QStringList pictureLoop(const QString& line) {
    QStringList out;
    RecordFieldWalker walker(line);
    // Each view is copied into a string of its own, so the list does not depend on the line or the
    // walker.
    for (QStringView field; walker.step(field);) out << field.toString();
    return out;
}

} // namespace

// The reader finds each mark once; its fields are those of the loop that searches again for
// every field, on lines made to trip it and on random lines of the characters that matter.
TEST(RecordLine, ReaderGivesTheFieldsOfTheLoopThatSearchesEveryStep) {
    const QString tricky[] = {
        QString(),
        QStringLiteral("<|>"),
        QStringLiteral("<|>|><|>|><|>|><|>|><|>|>"),
        QStringLiteral("|>|>|>|>|>|>|>|>|>|>|>|>"),
        QStringLiteral("<|<|<|<|<|<|<|<|<|<|<|<|"),
        QStringLiteral("<|<|a|>|><|b|>|><|c|>|>   "),
        QStringLiteral("|><|abc|><|def|>|><|ghij|>"),
        QStringLiteral("<<||>><<||>><<||>><<||>>"),
        QStringLiteral("abc|>def<|ghi|>jkl<|mno|>pqr"),
        QStringLiteral("<|1|> <|2|> <|3|> <|4|> <|5|> "),
        QStringLiteral("<|12345678901234|>  "),
        QStringLiteral("<|1234567890123|>  "),
        QStringLiteral("<|abcdefghijklmn|> <|12"),
        QStringLiteral("<|abcdefghijklmnopq|><|1"),
        QStringLiteral("<|abcdefghijklmnop|><||>"),
        QStringLiteral("<|a|>b|><|cdefghijklmnop|>"),
        QStringLiteral("<||||||||||||||||||||||>"),
        QStringLiteral("||||||||||||||||||||||||>"),
        QStringLiteral("<|x|><|y|><|z|><|"),
        QStringLiteral("<|x|><|y|><|z|>|"),
        QStringLiteral("<|x|><|y|><|z|><"),
        QStringLiteral("no marks at all in this line"),
    };
    for (const QString& line : tricky) {
        EXPECT_EQ(SplitRecordLine(line), searchEveryStep(line)) << line.toStdString();
        EXPECT_EQ(pictureLoop(line), pictureLoopEveryStep(line)) << line.toStdString();
    }
    // With so few characters, marks that are whole, broken or overlapping turn up often in random
    // lines.
    const QChar alphabet[] = {u'<', u'|', u'>', u'a', u' '};
    TestRandom random(20241216u);
    for (int round = 0; round < 20000; ++round) {
        const QString line = random.text(alphabet, 64);
        const auto all = searchEveryStep(line);
        ASSERT_EQ(SplitRecordLine(line), all) << line.toStdString();
        ASSERT_EQ(pictureLoop(line), pictureLoopEveryStep(line)) << line.toStdString();
        // A reader that stops after its last field has the first fields of the whole line.
        const qsizetype k = round % 6;
        // k runs from 0 to 5. A line with fewer than k fields gives all it has, and one that is
        // too short stays refused, even for k = 0.
        ASSERT_EQ(SplitRecordLine(line, k), all ? std::optional(all->mid(0, k)) : std::nullopt) << line.toStdString();
    }
}
