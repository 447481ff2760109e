#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <utility>

#include "StorageTestSupport.h"
#include "core/FormatSettings.h"
#include "core/InLocale.h"
#include "storage/TextFile.h"
#include "storage/UnreadCopy.h"
#include "support/ReadOnlyFolder.h"

namespace {
QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(TextFile, Cp1252BothWays) {
    // Umlauts, the euro sign and the typographic quotes of the 0x80..0x9F block.
    const QString text = QStringLiteral("Becken K\u00fcche \u20ac \u201eA\u201c \u00df \u0152 \u2122");
    const QByteArray bytes = EncodeCp1252(text);
    EXPECT_EQ(bytes, QByteArray("Becken K\xfc" "che \x80 \x84" "A\x93 \xdf \x8c \x99"));
    EXPECT_EQ(DecodeCp1252(bytes), text);
    // What the code page cannot hold is written as an escape of its code point (also outside the
    // BMP), which reads back as the character: never a "?".
    const QString foreign = QStringLiteral("\u0141\u00f3d\u017a Riff \u20ac \u03a9x\U0001F41F");
    EXPECT_EQ(EncodeCp1252(foreign), QByteArray("<@U+0141@>\xf3" "d<@U+017A@> Riff \x80 <@U+03A9@>x<@U+1F41F@>"));
    EXPECT_EQ(DecodeCp1252(EncodeCp1252(foreign)), foreign);
    // Cut to a byte count, a text ends before the first character that does not fit whole.
    EXPECT_EQ(EncodeCp1252(QStringLiteral("ab\u0141"), 11), QByteArray("ab"));
    EXPECT_EQ(EncodeCp1252(QStringLiteral("ab\u0141"), 12), QByteArray("ab<@U+0141@>"));
    EXPECT_EQ(EncodeCp1252(QStringLiteral("abcdef"), 3), QByteArray("abc"));
    EXPECT_EQ(EncodeCp1252(QStringLiteral("ab\u00fccd"), 3), QByteArray("ab\xfc"));
    EXPECT_EQ(EncodeCp1252(QStringLiteral("ab\u00fccd"), 4), QByteArray("ab\xfc" "c"));
    EXPECT_EQ(EncodeCp1252(QStringLiteral("abc"), 0), QByteArray());
    // Texts that only look like an escape stay as they are.
    for (const char* t : {"<@U+@>", "<@U+12345678@>", "<@U+00g1@>", "<@U+110000@>", "<@U+0041"})
        EXPECT_EQ(DecodeCp1252(QByteArray(t)), QString::fromLatin1(t)) << t;
    // Every byte reads as some character and writes back as the same byte.
    QByteArray all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(EncodeCp1252(DecodeCp1252(all)), all);
    // A byte of the 0x80..0x9F block reads as its character at any place of a text.
    for (int at = 0; at < 19; ++at) {
        for (const auto& [byte, c] : {std::pair{'\x80', u'\u20ac'}, std::pair{'\x9f', u'\u0178'}}) {
            QByteArray bytes(19, 'a');
            bytes[at] = byte;
            QString want(19, QLatin1Char('a'));
            want[at] = QChar(c);
            EXPECT_EQ(DecodeCp1252(bytes), want) << "at " << at;
        }
    }
}

// A text that holds what reads as an escape is written with the "<" of it escaped, "<@U+003C@>",
// and reads back as typed; a text without one is written as before.
TEST(TextFile, TextThatLooksLikeAnEscapeReadsBackAsTyped) {
    const struct {
        QString text;
        QByteArray written;
    } cases[] = {
        {QStringLiteral("<@U+263A@> text"), "<@U+003C@>@U+263A@> text"},
        {QStringLiteral("<<@U+263A@>"), "<<@U+003C@>@U+263A@>"},
        {QStringLiteral("a<@U+1F41F@>b"), "a<@U+003C@>@U+1F41F@>b"},
        {QStringLiteral("<@U+003C@>"), "<@U+003C@>@U+003C@>"},
        {QStringLiteral("\u263a<@U+263A@>"), "<@U+263A@><@U+003C@>@U+263A@>"},
        // These do not read as escapes: they stay as they are.
        {QStringLiteral("<@U+0041"), "<@U+0041"},
        {QStringLiteral("<@U+00g1@>"), "<@U+00g1@>"},
        {QStringLiteral("<@U+263a@>"), "<@U+263a@>"},
        {QStringLiteral("<@U+1234567@>"), "<@U+1234567@>"},
        {QStringLiteral("<@U+@>"), "<@U+@>"},
        {QStringLiteral("<@@>U+263A@>"), "<@@>U+263A@>"},
        {QStringLiteral("a < b @ c"), "a < b @ c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeCp1252(c.text), c.written) << c.text.toStdString();
        EXPECT_EQ(DecodeCp1252(c.written), c.text) << c.text.toStdString();
    }
    // Cut to a byte count, the escaped "<" goes in whole or not at all.
    EXPECT_EQ(EncodeCp1252(QStringLiteral("ab<@U+263A@>"), 11), QByteArray("ab"));
    EXPECT_EQ(EncodeCp1252(QStringLiteral("ab<@U+263A@>"), 12), QByteArray("ab<@U+003C@>"));
    // Random texts of the escape's characters read back as they were.
    const QChar alphabet[] = {u'<', u'@', u'U', u'+', u'2', u'6', u'3', u'A', u'>', QChar(0x263A), u'x'};
    TestRandom random(20241216u);
    for (int round = 0; round < 20000; ++round) {
        const QString text = random.text(alphabet, 24);
        ASSERT_EQ(DecodeCp1252(EncodeCp1252(text)), text) << round;
    }
    // A megabyte of openings without a close is read in one pass.
    const QByteArray openings = QByteArray("<@U+").repeated(1 << 18);
    EXPECT_EQ(DecodeCp1252(openings), QString::fromLatin1(openings));
}

TEST(TextFile, ReadsEncodingsAndLineEnds) {
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"cp1252, CR LF", QByteArray("K\xfc" "che\r\n34,8\r\n"), {QStringLiteral("K\u00fcche"), "34,8"}},
        {"LF only, no final break", QByteArray("a\nb"), {"a", "b"}},
        {"lone CR", QByteArray("a\rb\r"), {"a", "b"}},
        {"mixed, empty lines kept", QByteArray("a\r\n\r\nb\n\rc"), {"a", "", "b", "", "c"}},
        {"UTF-8 BOM", QByteArray("\xEF\xBB\xBFK\xC3\xBC" "che\r\n"), {QStringLiteral("K\u00fcche")}},
        {"UTF-16 LE BOM", QByteArray("\xFF\xFE" "a\0\xFC\0\r\0\n\0b\0", 12), {QStringLiteral("a\u00fc"), "b"}},
        {"UTF-16 BE BOM", QByteArray("\xFE\xFF\0a\0\r\0b", 8), {"a", "b"}},
        {"empty file", QByteArray(), {}},
        {"CR CR LF of a text-mode copy", QByteArray("a\r\r\nb\r\r\n\r\r\nc\r\r\n"), {"a", "b", "", "c"}},
        {"CR CR LF beside lone CRs", QByteArray("a\r\rb\r\r\r\nc"), {"a", "", "b", "c"}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        writeBytes(path, c.bytes);
        QStringList lines;
        ASSERT_TRUE(ReadTextFileLines(path, lines)) << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
    }
    QStringList lines;
    QString error;
    EXPECT_FALSE(ReadTextFileLines(dir.filePath(QStringLiteral("missing.txt")), lines, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A NUL or bytes that do not decode damage their line only: it is told apart, and every other
// line reads as in an intact file.
TEST(TextFile, DamagedLinesAreToldApartAndEveryOtherLineReads) {
    const QByteArray zeros(8192, '\0');
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
        QList<qsizetype> damaged;
    } cases[] = {
        {"a NUL inside a line", QByteArray("a\r\nb\0c\r\nd", 9), {"a", "bc", "d"}, {1}},
        {"8 KiB of zeros on a line of their own", "a\r\n" + zeros + "\r\nb\r\nc\r\n", {"a", "", "b", "c"}, {1}},
        {"8 KiB of zeros inside a line", "a\r\nb" + zeros + "c\r\nd\r\n", {"a", "bc", "d"}, {1}},
        {"8 KiB of zeros at the end", "a\r\nb\r\n" + zeros, {"a", "b", ""}, {2}},
        {"nothing but zeros", zeros, {""}, {0}},
        {"a NUL in the first of many lines", QByteArray("\0x\r\n", 4) + QByteArray("line\r\n").repeated(3), {"x", "line", "line", "line"}, {0}},
        {"UTF-8 with a byte that does not decode", QByteArray("\xEF\xBB\xBF" "K\xC3\xBC" "che\r\nK\xFC" "che\r\nend"),
         {QStringLiteral("K\u00fcche"), QStringLiteral("K\ufffdche"), "end"}, {1}},
        {"UTF-8 with a NUL", QByteArray("\xEF\xBB\xBF" "a\r\nb\0\r\nc", 11), {"a", "b", "c"}, {1}},
        {"UTF-16 LE with a lone surrogate", QByteArray("\xFF\xFE" "a\0\r\0\n\0\x00\xD8\r\0\n\0b\0", 16), {"a", QString(QChar(0xD800)), "b"}, {1}},
        {"UTF-16 LE with half a character at the end", QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0c", 11), {"a", "b"}, {1}},
        {"UTF-16 BE with a NUL", QByteArray("\xFE\xFF\0a\0\0\0\r\0b", 10), {"a", "b"}, {0}},
        {"an intact file", QByteArray("a\r\nb"), {"a", "b"}, {}},
    };
    for (const auto& c : cases) {
        const TextFileLines read = DecodeTextFileLines(c.bytes);
        EXPECT_EQ(read.lines, c.lines) << c.what;
        EXPECT_EQ(read.damaged, c.damaged) << c.what;
    }
}

// The reader of the lists: a damaged file reads every intact line, its damaged lines as empty
// ones; the file as it was is kept beside it and the user told, once. Where no copy can be kept
// the file counts as unreadable, so that nothing is written over it.
TEST(TextFile, ADamagedListIsKeptBesideItAndTold) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    const QByteArray damaged = "one\r\n" + QByteArray(8192, '\0') + "\r\ntwo\r\n" + QByteArray("th\0ree\r\n", 8);
    writeBytes(path, damaged);
    QStringList told;
    SetDamagedFileNotices([&told](const QString& text) { told << text; });
    for (int read = 1; read <= 2; ++read) {
        QStringList lines;
        QString error;
        ASSERT_TRUE(ReadTextFileLines(path, lines, &error)) << error.toStdString();
        EXPECT_EQ(lines, (QStringList{"one", "", "two", ""})) << "read " << read;
    }
    EXPECT_EQ(readBytes(path + QStringLiteral(".unread")), damaged);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".unread2"))) << "the same damage is kept once";
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(path + QStringLiteral(".unread"))));
    EXPECT_TRUE(told[0].contains(QStringLiteral("2, 4"))) << told[0].toStdString();
    // An intact file is neither copied nor told.
    const QString intact = dir.filePath(QStringLiteral("intact.txt"));
    writeBytes(intact, "a\r\nb\r\n");
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(intact, lines));
    EXPECT_FALSE(QFileInfo::exists(intact + QStringLiteral(".unread")));
    EXPECT_EQ(told.size(), 1);

    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString inLocked = locked + QStringLiteral("/list.txt");
    writeBytes(inLocked, damaged);
    {
        ReadOnlyFolder readOnly(locked);
        if (!readOnly.active()) GTEST_SKIP() << "the folder could not be made read-only";
        QString error;
        EXPECT_FALSE(ReadTextFileLines(inLocked, lines, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readBytes(inLocked), damaged);
    SetDamagedFileNotices({});
}

TEST(TextFile, WritesCp1252WithCrLfAfterEveryLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(WriteTextFileLines(path, {QStringLiteral("K\u00fcche"), "", "x"}));
    EXPECT_EQ(readBytes(path), QByteArray("K\xfc" "che\r\n\r\nx\r\n"));
    // Rewritten whole: a shorter content leaves nothing of the older one.
    ASSERT_TRUE(WriteTextFileLines(path, {"y"}));
    EXPECT_EQ(readBytes(path), QByteArray("y\r\n"));
    // A folder that does not exist: failure reported, nothing created.
    QString error;
    EXPECT_FALSE(WriteTextFileLines(dir.filePath(QStringLiteral("no/such.txt")), {"z"}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFile, IntegerFields) {
    const struct { const char* text; bool ok; int value; } cases[] = {
        {"0", true, 0}, {"500", true, 500}, {"-12", true, -12}, {"  7", true, 7}, {"+3", true, 3},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"", false, 0}, {"abc", false, 0}, {"7 ", false, 0}, {"1.5", false, 0},
        {"-", false, 0}, {"12a", false, 0},
    };
    for (const auto& c : cases) {
        int v = 99;
        EXPECT_EQ(FieldToInt(QString::fromUtf8(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    }
    EXPECT_EQ(IntToField(-45), "-45");
}

TEST(TextFile, BooleanReadingRules) {
    const struct {
        const char* text;
        bool relaxed, exact;
        bool strictOk, strict;
    } cases[] = {
        {"True", true, false, true, true},   {"TRUE", true, true, true, true},    {"true", true, false, true, true},
        {" true ", true, false, true, true}, {"False", false, false, true, false}, {"FALSE", false, false, true, false},
        {"0", false, false, true, false},    {"1", false, false, true, true},     {"-1", false, false, true, true},
        {"yes", false, false, false, false}, {"", false, false, false, false},
        {"tRuE", true, false, true, true},   {"\ttrue\r", true, false, true, true}, {"truee", false, false, false, false},
        {"tr\u00fce", false, false, false, false}, {"\u00dftrue", false, false, false, false},
    };
    for (const auto& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(ReadBoolRelaxed(t), c.relaxed) << c.text;
        EXPECT_EQ(ReadBoolExact(t), c.exact) << c.text;
        bool v = false;
        EXPECT_EQ(ReadBoolStrict(t, v), c.strictOk) << c.text;
        if (c.strictOk) {
            EXPECT_EQ(v, c.strict) << c.text;
        }
    }
    EXPECT_EQ(BoolToStr(true), "True");
    EXPECT_EQ(BoolToIniStr(false), "FALSE");
}

TEST(TextFile, DateAndDateTimeForms) {
    const struct { TDateTime value; const char* date; const char* dateTime; } cases[] = {
        {EncodeDateTime(2024, 3, 7), "07/03/2024", "07/03/2024"},
        {EncodeDateTime(2024, 3, 7, 0, 0, 1), "07/03/2024", "07/03/2024 00:00:01"},
        {EncodeDateTime(2024, 3, 7, 0, 0, 0, 250), "07/03/2024", "07/03/2024 00:00:00"},
        {EncodeDateTime(1999, 12, 31, 23, 59, 59), "31/12/1999", "31/12/1999 23:59:59"},
        {0, "30/12/1899", "30/12/1899"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateToField(c.value), c.date);
        EXPECT_EQ(DateTimeToField(c.value), c.dateTime);
    }
    // A date without a time reads back as that day at 00:01:00.
    EXPECT_DOUBLE_EQ(FieldToDateTime(QStringLiteral("07/03/2024")), EncodeDateTime(2024, 3, 7, 0, 1, 0));
    EXPECT_DOUBLE_EQ(FieldToDateTime(QStringLiteral("07/03/2024 13:14:15")), EncodeDateTime(2024, 3, 7, 13, 14, 15));
}

// The date fields are laid out directly rather than through the general formatter; both give
// the same text for every value, whatever the user's locale.
using DateFieldsInEveryLocale = InLocale;
ORLO_IN_EVERY_LOCALE(DateFieldsInEveryLocale);

TEST_P(DateFieldsInEveryLocale, DirectFormMatchesTheGeneralFormatter) {
    InitFormatSettings();
    const auto general = [](TDateTime v, bool withTime) {
        QString text = FormatTDateTime(QStringLiteral("dd\"/\"mm\"/\"yyyy"), v, FileFormatSettings());
        const TDateTimeParts p = DecodeDateTime(v);
        if (withTime && (p.hour != 0 || p.minute != 0 || p.second != 0 || p.msec != 0))
            text += FormatTDateTime(QStringLiteral("\" \"hh\":\"nn\":\"ss"), v, FileFormatSettings());
        return text;
    };
    const struct { const char* what; TDateTime value; const char* dateTime; } cases[] = {
        {"the epoch", 0, "30/12/1899"},
        {"null date", NullDate, "31/12/1980"},
        {"null date-time", NullDateTime, "31/12/1980 12:00:00"},
        {"leap day", EncodeDateTime(2024, 2, 29, 23, 59, 59), "29/02/2024 23:59:59"},
        {"leap day of a century", EncodeDateTime(2000, 2, 29, 0, 0, 1), "29/02/2000 00:00:01"},
        {"milliseconds only", EncodeDateTime(2024, 3, 7, 0, 0, 0, 1), "07/03/2024 00:00:00"},
        {"fraction below a second", EncodeDateTime(2024, 3, 7, 8, 9, 10, 999), "07/03/2024 08:09:10"},
        {"half a millisecond before midnight", EncodeDateTime(2024, 12, 31) + 1 - 0.4 / 86400000, "01/01/2025"},
        {"before the epoch", -1.25, "29/12/1899 06:00:00"},
        {"first year", EncodeDateTime(1, 1, 1, 1, 2, 3), "01/01/0001 01:02:03"},
        {"two-digit year", EncodeDateTime(99, 5, 6), "06/05/0099"},
        {"last four-digit year", EncodeDateTime(9999, 12, 31, 23, 59, 59), "31/12/9999 23:59:59"},
        {"beyond the last four-digit year: the null date", EncodeDateTime(9999, 12, 31, 12, 0, 0) + 1, "31/12/1980 12:00:00"},
        {"before the first year: the null date", EncodeDateTime(1, 1, 1) - 1, "31/12/1980 12:00:00"},
        {"not a number: the null date", std::nan(""), "31/12/1980 12:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DateToField(c.value), general(c.value, false));
        EXPECT_EQ(DateTimeToField(c.value), general(c.value, true));
        if (c.dateTime) {
            EXPECT_EQ(DateTimeToField(c.value), QString::fromLatin1(c.dateTime));
        }
        // Appended to a line that already holds text, the same text follows it.
        QString line = QStringLiteral("<|");
        AppendDateTimeField(line, c.value);
        EXPECT_EQ(line, QStringLiteral("<|") + general(c.value, true));
    }
}

TEST(TextFile, RealsFollowTheUserSeparatorAndNeverUseExponents) {
    {
        DecimalSeparatorScope comma(QLatin1Char(','));
        EXPECT_EQ(RealToField(1.02319, 5), "1,02319");
        EXPECT_EQ(RealToField(34.8, 2), "34,80");
        EXPECT_EQ(RealToFieldGeneral(34.8), "34,8");
        EXPECT_EQ(RealToFieldGeneral(0.000001), "0,000001");
    }
    DecimalSeparatorScope point(QLatin1Char('.'));
    EXPECT_EQ(RealToField(1e15, 2), "1000000000000000.00");
    EXPECT_EQ(RealToFieldGeneral(1e15), "1000000000000000");
}

// A file whose first line starts with the characters whose code-page bytes are a byte-order
// mark reads back as it was written, and so does every other line.
TEST(TextFile, AFirstLineThatLooksLikeAByteOrderMarkReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    for (const char* start : {"\u00ff\u00fe", "\u00fe\u00ff", "\u00ef\u00bb\u00bf", "\u00ff", "\u00ef\u00bb"}) {
        const QStringList lines = {QString::fromUtf8(start) + QStringLiteral("K\u00fcche 34,8"), QStringLiteral("\u00ff\u00fe second")};
        SCOPED_TRACE(lines.first().toStdString());
        ASSERT_TRUE(WriteTextFileLines(path, lines));
        QStringList back;
        ASSERT_TRUE(ReadTextFileLines(path, back));
        EXPECT_EQ(back, lines);
    }
    // A file that does not begin so is written as it always was.
    ASSERT_TRUE(WriteTextFileLines(path, {QStringLiteral("K\u00fcche")}));
    EXPECT_EQ(readFile(path), QByteArray("K\xfc" "che\r\n"));
}
