// The older-format workbook read back by an independent reader (xlrd), and its replacement of
// an existing file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "journal/XlsWorkbook.h"

namespace {
// The workbook as xlrd reads it; an empty object, with the reason, when it cannot.
QJsonObject readBack(const QString& file, QString* why) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORLO_SOURCE_DIR "/tests/journal/read_xls.py"), file});
    if (!p.waitForFinished(60000)) {
        *why = QStringLiteral("python3 did not run (install python3 and python3-xlrd)");
        return {};
    }
    const QByteArray out = p.readAllStandardOutput();
    if (p.exitCode() != 0) {
        *why = QString::fromUtf8(out + p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(out).object();
}
QStringList rowOf(const QJsonObject& book, int r) {
    QStringList cells;
    for (const auto& v : book["rows"].toArray()[r].toArray()) cells << v.toString();
    return cells;
}
} // namespace

TEST(XlsWorkbook, ReadByXlrdWithEveryCell) {
    QTemporaryDir dir;
    const QString file = dir.filePath("MyAnimals.xls");
    const std::vector<QStringList> rows{
        {"Name", "Group", "Bought", "", "", "", "", "", "", "", ""},
        {"Clownfish Ä ö ß", "Fish", "07-03-2024", "is living", "Shop", "12.35", "2", "two\r\nlines", "1", "ID-1", ""},
        {"Hidden by a filter", "Coral", "01-01-2020", "Has died 02.01.25", "", "0.00", "1", "", "2", "ID-2", ""},
    };
    QString error;
    ASSERT_TRUE(SaveXlsWorkbook(file, QStringLiteral("MyAnimals"), rows, &error)) << error.toStdString();
    QString why;
    const QJsonObject book = readBack(file, &why);
    ASSERT_FALSE(book.isEmpty()) << why.toStdString();
    EXPECT_EQ(book["biff"].toInt(), 80);
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray{"MyAnimals"});
    ASSERT_EQ(book["rows"].toArray().size(), 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(rowOf(book, r), rows[size_t(r)]) << r;
    // Texts are text cells (1), empty cells blank (6), column 10 included.
    const QJsonArray types = book["types"].toArray()[1].toArray();
    ASSERT_EQ(types.size(), 11);
    EXPECT_EQ(types[0].toInt(), 1);
    EXPECT_EQ(types[10].toInt(), 6);
    // An OLE2 compound file, not text under an .xls name.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(8), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
}

TEST(XlsWorkbook, ThousandAnimalsSpreadTheStringsOverContinuationRecords) {
    std::vector<QStringList> rows;
    rows.push_back({"Name", "Note"});
    for (int k = 1; k <= 1000; ++k)
        rows.push_back({QStringLiteral("Animal %1 Ä").arg(k), QStringLiteral("A note long enough to fill records quickly, number %1").arg(k)});
    // One long text that has to be split itself across records, with a pair of surrogates
    // standing right where the split would fall for a plain character.
    QString longText = QString(4000, QLatin1Char('x'));
    longText += QString::fromUtf8("\xF0\x9F\x90\xA0"); // a fish outside the basic plane
    longText += QString(9000, QLatin1Char('y'));
    rows.push_back({QStringLiteral("Long"), longText});
    const QByteArray stream = XlsWorkbookStream(QStringLiteral("MyAnimals"), rows);
    // The shared strings (about 150 kB in UTF-16) cannot fit one record: no record body passes
    // 8224 bytes, and CONTINUE records (0x003C) follow the SST (0x00FC).
    int continues = 0, at = 0;
    bool inStrings = false;
    while (at + 4 <= stream.size()) {
        const int type = quint8(stream[at]) | quint8(stream[at + 1]) << 8, length = quint8(stream[at + 2]) | quint8(stream[at + 3]) << 8;
        EXPECT_LE(length, 8224) << "record " << type << " at " << at;
        if (type == 0x00FC) inStrings = true;
        else if (type == 0x003C && inStrings) ++continues;
        else inStrings = false;
        at += 4 + length;
    }
    EXPECT_EQ(at, stream.size());
    EXPECT_GE(continues, 150000 / 8224);
    QTemporaryDir dir;
    const QString file = dir.filePath("many.xls");
    QString error;
    ASSERT_TRUE(SaveXlsWorkbook(file, QStringLiteral("MyAnimals"), rows, &error)) << error.toStdString();
    QString why;
    const QJsonObject book = readBack(file, &why);
    ASSERT_FALSE(book.isEmpty()) << why.toStdString();
    ASSERT_EQ(book["rows"].toArray().size(), 1002);
    for (int r : {0, 1, 500, 1000}) EXPECT_EQ(rowOf(book, r), rows[size_t(r)]) << r;
    EXPECT_EQ(rowOf(book, 1001).at(1), longText);
}

TEST(XlsWorkbook, ReplacesAnOldFileAndKeepsItWhenTheTargetCannotBeWritten) {
    QTemporaryDir dir;
    const QString file = dir.filePath("MyAnimals.xls");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'o'));
    }
    ASSERT_TRUE(SaveXlsWorkbook(file, QStringLiteral("MyAnimals"), {{"new"}}));
    QString why;
    const QJsonObject book = readBack(file, &why);
    ASSERT_FALSE(book.isEmpty()) << why.toStdString();
    EXPECT_EQ(rowOf(book, 0), QStringList{"new"});
    EXPECT_LT(QFileInfo(file).size(), 100000);

    // A target that is a folder cannot be replaced: false with the reason, the folder untouched.
    const QString folder = dir.filePath("Folder.xls");
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    QString error;
    EXPECT_FALSE(SaveXlsWorkbook(folder, QStringLiteral("MyAnimals"), {{"x"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
}

TEST(XlsWorkbook, AReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    QTemporaryDir dir;
    const QString file = dir.filePath("MyAnimals.xls");
    ASSERT_TRUE(SaveXlsWorkbook(file, QStringLiteral("MyAnimals"), {{"old"}}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString error;
    const bool saved = SaveXlsWorkbook(file, QStringLiteral("MyAnimals"), {{"other"}}, &error);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(XlsWorkbook, RefusesWhatNoSheetHolds) {
    EXPECT_TRUE(XlsWorkbookStream(QString(), {{"a"}}).isEmpty());
    EXPECT_TRUE(XlsWorkbookStream(QString(32, QLatin1Char('n')), {{"a"}}).isEmpty());
    EXPECT_TRUE(XlsWorkbookStream(QStringLiteral("S"), {QStringList(257, QStringLiteral("c"))}).isEmpty());
    EXPECT_TRUE(XlsWorkbookStream(QStringLiteral("S"), {{QString(32768, QLatin1Char('c'))}}).isEmpty());
    EXPECT_FALSE(XlsWorkbookStream(QStringLiteral("S"), {}).isEmpty());
}
