// The one file writer on a disk with room: what takes the target's place and what never does.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/FileWriter.h"

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FileWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }
};

} // namespace

TEST_F(FileWriterTest, TheNewFileKeepsTheRightsOfTheOld) {
    const QString target = path("Korvi.ini");
    ASSERT_TRUE(WriteWholeFile(target, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    ASSERT_TRUE(WriteWholeFile(target, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Read(target), QByteArray("new"));
}

// A file that is a link (the settings or a data file kept on another disk or in a synchronised
// folder) is written through the link: the file it points to is replaced whole, with its rights,
// and the link stays. A link to nothing is not written.
TEST_F(FileWriterTest, ALinkIsWrittenThroughAndStaysALink) {
    const QString other = path("other disk"), elsewhere = path("other disk/Korvi.ini");
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(WriteWholeFile(elsewhere, "old settings"));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0600), 0);
    for (const QString& link : {path("Korvi.ini"), path("relative.ini")}) {
        SCOPED_TRACE(link.toStdString());
        ASSERT_TRUE(QFile::link(link == path("Korvi.ini") ? elsewhere : QStringLiteral("other disk/Korvi.ini"), link));
        ASSERT_TRUE(WriteWholeFile(link, "written through " + QFileInfo(link).fileName().toUtf8()));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(Read(elsewhere), "written through " + QFileInfo(link).fileName().toUtf8());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(elsewhere).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Korvi.ini"});

    ASSERT_TRUE(QFile::link(path("nowhere/gone.txt"), path("dangling.txt")));
    QString error;
    EXPECT_FALSE(WriteWholeFile(path("dangling.txt"), "lost", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path("dangling.txt")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
}

TEST_F(FileWriterTest, WhatIsRefusedLeavesTheOldFileAndNoTemporaryFile) {
    const QString target = path("MeasurementData.bin");
    const struct {
        const char* what;
        std::function<bool(FileWriter&)> finish;
    } cases[] = {
        {"never committed", [](FileWriter&) { return false; }},
        {"discarded", [](FileWriter& w) { w.discard(); return w.commit(); }},
        {"refused by its check", [](FileWriter& w) { return w.commit(FileWriter::Placement::Replace, [](const QString&) { return QStringLiteral("not whole"); }); }},
        {"only if free, and the name is taken", [](FileWriter& w) { return w.commit(FileWriter::Placement::OnlyIfFree); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(target, "old"));
        {
            FileWriter w(target);
            ASSERT_TRUE(w.open());
            ASSERT_EQ(w.write("new content"), 11);
            EXPECT_FALSE(c.finish(w));
        }
        EXPECT_EQ(Read(target), QByteArray("old"));
        EXPECT_EQ(entries(), QStringList{"MeasurementData.bin"});
    }
    // Into a folder that does not exist: refused at the open, with the reason.
    QString why;
    EXPECT_FALSE(WriteWholeFile(path("missing/file.txt"), "x", &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(FileWriterTest, ANameTakenOnlyWhileFreeAndAFileALibraryWrote) {
    FileWriter fresh(path("A-1.jpg"));
    ASSERT_TRUE(fresh.open());
    fresh.write("picture");
    ASSERT_TRUE(fresh.commit(FileWriter::Placement::OnlyIfFree)) << fresh.errorString().toStdString();
    EXPECT_EQ(Read(path("A-1.jpg")), QByteArray("picture"));

    // A library replaces the temporary file by its name; what stands there then is put in place.
    FileWriter library(path("book.xlsx"));
    ASSERT_TRUE(library.open());
    ASSERT_TRUE(QFile::remove(library.temporaryPath()));
    ASSERT_TRUE(WriteWholeFile(library.temporaryPath(), "PK written by the library"));
    EXPECT_FALSE(library.commitWrittenElsewhere(IncompleteZipReason)) << "no end record: not complete";
    EXPECT_EQ(entries(), QStringList{"A-1.jpg"});
}
