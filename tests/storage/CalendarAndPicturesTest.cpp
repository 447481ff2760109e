#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "StorageTestSupport.h"
#include "core/DateTime.h"
#include "core/ServiceClock.h"
#include "TankFolderFixture.h"
#include "i18n/TextTable.h"
#include "storage/CalendarFile.h"
#include "storage/DocuPicFile.h"
#include "storage/TankSyncServices.h"
#include "storage/TextFile.h"


using CalendarFile = TankFolderFixture;

TEST_F(CalendarFile, LineFormAndReadingRules) {
    TCalRec t;
    t.date = EncodeDateTime(2024, 3, 5);
    t.Comment = QStringLiteral("x");
    t.NextDateInXDays = 7;
    EXPECT_EQ(EncCal(t), QStringLiteral("<|05/03/2024|><|FALSE|><|x|><|7|><|FALSE|>"));

    const struct {
        const char* line;
        int result;
        bool done;
        int days;
        bool asComment;
        const char* comment;
    } cases[] = {
        {"<|05/03/2024|><|TRUE|><|x|><|7|><|TRUE|>", 1, true, 7, true, "x"},
        {"<|05/03/2024|><|true|><|x|>", 1, false, 0, false, "x"}, // lower-case "true" is false
        {"<|05/03/2024|><|TRUE|>", 0, true, 0, false, ""},
        {"<|05/03/2024|><|FALSE|><|x|><||>", 1, false, 0, false, "x"}, // an empty repeat field is no failure
        {"<|05/03/2024|><|FALSE|><|x|><|abc|><|TRUE|>", -1, false, 0, false, "x"},
        {"<|5/3/2024|><|FALSE|><|a|>b|><|3|>", 1, false, 0, false, "a"}, // a raw "|>" of an older file shifts fields
    };
    for (const auto& c : cases) {
        TCalRec r;
        EXPECT_EQ(DecCal(QString::fromUtf8(c.line), r), c.result) << c.line;
        if (c.result < 0) continue;
        EXPECT_EQ(r.DoneMode, c.done) << c.line;
        EXPECT_EQ(r.NextDateInXDays, c.days) << c.line;
        EXPECT_EQ(r.SaveAsComment, c.asComment) << c.line;
        EXPECT_EQ(r.Comment, QString::fromUtf8(c.comment)) << c.line;
    }
}

// A comment with a bare CR before a ">" (or any of the framing's marks) keeps the repeat and the
// flags after it.
TEST_F(CalendarFile, HostileCommentsKeepTheFieldsAfterThem) {
    for (const QString& comment : {QStringLiteral("dose 5 ml |\r> check"), QStringLiteral("\n>"), QStringLiteral("<@CLOSE@>|"),
                                   QStringLiteral("a\rb\nc\r\n")}) {
        TCalRec t;
        t.date = EncodeDateTime(2024, 3, 5);
        t.Comment = comment;
        t.NextDateInXDays = 14;
        t.DoneMode = t.SaveAsComment = true;
        TCalRec back;
        ASSERT_EQ(DecCal(EncCal(t), back), 1) << comment.toStdString();
        EXPECT_EQ(back.Comment, comment);
        EXPECT_EQ(back.NextDateInXDays, 14) << comment.toStdString();
        EXPECT_TRUE(back.DoneMode && back.SaveAsComment) << comment.toStdString();
    }
}

TEST_F(CalendarFile, RoundTripWithBreaksMarksAndCp1252AndTheOlderFile) {
    // The older file for position 2 moves into the folder of tank slot 1.
    writeFile(dir.filePath(QStringLiteral("Cal_2.Txt")),
              "<|10/04/2024|><|FALSE|><|K\xfc" "che putzen|><|14|><|FALSE|>\r\n"
              "<|05/03/2024|><|TRUE|>\r\n"
              "<|01/04/2024|><|TRUE|><|Pumpe|><|0|><|TRUE|>\r\n");
    ASSERT_TRUE(LoadCal(state, folder, 2));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Cal_2.Txt"))));
    ASSERT_EQ(state.LocalCalendar.count(), 2);
    EXPECT_EQ(state.LocalCalendar[1].Comment, "Pumpe"); // sorted by date
    EXPECT_EQ(state.LocalCalendar[2].Comment, QStringLiteral("K\u00fcche putzen"));
    EXPECT_EQ(state.LocalCalendar[2].NextDateInXDays, 14);

    state.LocalCalendar[1].Comment = QStringLiteral("a|>b\r\nzwei");
    ASSERT_TRUE(SaveCal(state, folder));
    const QByteArray bytes = readFile(QDir(folder).filePath(CalendarFileName));
    EXPECT_TRUE(bytes.contains("<|K\xfc" "che putzen|>"));
    EXPECT_EQ(bytes.count("\r\n"), 2);
    ASSERT_TRUE(LoadCal(state, folder, 2));
    EXPECT_EQ(state.LocalCalendar[1].Comment, QStringLiteral("a|>b\r\nzwei"));
    EXPECT_TRUE(state.LocalCalendar[1].DoneMode);
    EXPECT_TRUE(state.LocalCalendar[1].SaveAsComment);

    // No tasks: an empty file, which loads as none.
    state.LocalCalendar.clear();
    ASSERT_TRUE(SaveCal(state, folder));
    EXPECT_EQ(readFile(QDir(folder).filePath(CalendarFileName)).size(), 0);
    ASSERT_TRUE(LoadCal(state, folder, 2));
    EXPECT_EQ(state.LocalCalendar.count(), 0);
}

// What cannot be read (a line, or the tasks beyond 10,000) is named in the notice and kept in a
// copy of the file beside it; the calendar goes on with the rest and is saved as usual.
TEST_F(CalendarFile, WhatCannotBeReadIsNamedAndKeptAndTheCalendarGoesOn) {
    FillUiTextTable();
    SetCurrentLanguage(2);
    ASSERT_FALSE(UiText(4000).isEmpty());
    const QString path = QDir(folder).filePath(CalendarFileName);
    QByteArray tooMany;
    for (int i = 0; i <= MaxCalendarTasks; ++i) tooMany += "<|01/04/2024|><|FALSE|><|t" + QByteArray::number(i) + "|><|0|><|FALSE|>\r\n";
    const struct {
        const char* what;
        QByteArray content;
        int tasks;
        QString notice;
    } cases[] = {
        {"a bad repeat field on line 2",
         "<|01/04/2024|><|TRUE|><|a|><|0|><|TRUE|>\r\n<|02/04/2024|><|TRUE|><|b|><|x|><|TRUE|>\r\n<|03/04/2024|><|TRUE|><|c|><|0|><|TRUE|>\r\n",
         2, UiText(4000).arg("2", path, "<|02/04/2024|><|TRUE|><|b|><|x|><|TRUE|>")},
        {"one task too many", tooMany, MaxCalendarTasks, UiText(4001).arg(path, QString::number(MaxCalendarTasks))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path + ".unread");
        writeFile(path, c.content);
        QStringList notices;
        ASSERT_TRUE(LoadCal(state, folder, 2, &notices));
        EXPECT_EQ(state.LocalCalendar.count(), c.tasks);
        EXPECT_EQ(notices, QStringList{c.notice + "\r\n" + UiText(4002).arg(path + ".unread")});
        EXPECT_EQ(readFile(path + ".unread"), c.content) << "the file as it was";
        EXPECT_FALSE(state.SaveBlocked.Calendar);
        // The keeper goes on: a change is saved, and the next load reads the file whole.
        state.LocalCalendar[1].Comment = QStringLiteral("changed");
        EXPECT_TRUE(SaveCal(state, folder));
        notices.clear();
        ASSERT_TRUE(LoadCal(state, folder, 2, &notices));
        EXPECT_TRUE(notices.isEmpty()) << notices.join('|').left(300).toStdString();
        EXPECT_EQ(state.LocalCalendar.count(), c.tasks);
        EXPECT_EQ(state.LocalCalendar[1].Comment, "changed");
    }
}

// A second bad file does not overwrite the copy of the first; eleven bad lines name ten.
TEST_F(CalendarFile, EachBadFileKeepsACopyOfItsOwn) {
    FillUiTextTable();
    SetCurrentLanguage(2);
    ASSERT_FALSE(UiText(4000).isEmpty());
    const QString path = QDir(folder).filePath(CalendarFileName);
    const QByteArray first = "<|01/04/2024|><|TRUE|><|a|><|x|><|TRUE|>\r\n";
    writeFile(path + ".unread", first);
    QByteArray second = "<|01/04/2024|><|TRUE|><|kept|><|0|><|TRUE|>\r\n";
    for (int i = 0; i < 11; ++i) second += "<|01/04/2024|><|TRUE|><|b|><|y|><|TRUE|>\r\n";
    writeFile(path, second);
    QStringList notices;
    ASSERT_TRUE(LoadCal(state, folder, 2, &notices));
    EXPECT_EQ(readFile(path + ".unread"), first);
    EXPECT_EQ(readFile(path + ".unread2"), second);
    ASSERT_EQ(notices.size(), 1);
    const QStringList parts = notices[0].split("\r\n");
    ASSERT_EQ(parts.size(), 12);
    EXPECT_EQ(parts[9], UiText(4000).arg("11", path, "<|01/04/2024|><|TRUE|><|b|><|y|><|TRUE|>"));
    EXPECT_EQ(parts[10], UiText(4003).arg(1));
    EXPECT_EQ(state.LocalCalendar.count(), 1);
}

using DocuPicFile = TankFolderFixture;

TEST_F(DocuPicFile, LoadFilterSaveAndDelete) {
    DecimalSeparatorScope point(QLatin1Char('.'));
    for (const char* id : {"PIC-AAAAAAAAAAAAAAAAAAAA-1", "PIC-AAAAAAAAAAAAAAAAAAAA-3", "PIC-AAAAAAAAAAAAAAAAAAAA-4"})
        writeFile(QDir(folder).filePath(QString::fromLatin1(id) + ".jpg"), "jpeg");
    const QString path = QDir(folder).filePath(DocuPicFileName);
    writeFile(path,
              " <|Riff\xfc<@CR@>zwei |><| PIC-AAAAAAAAAAAAAAAAAAAA-1 |><|J1|><|U1|><|T1|><|False|><|True|><|1|><|3|><|07/03/2024 10:11:12|><|07/03/2024|><|01/01/2024 00:00:05|>\r\n"
              "<|missing jpeg|><|PIC-AAAAAAAAAAAAAAAAAAAA-2|><|J2|><|U2|><|T2|><|False|><|False|><|0|><|0|><|07/03/2024|><|07/03/2024|><|07/03/2024|>\r\n"
              "<|empty flag|><|PIC-AAAAAAAAAAAAAAAAAAAA-3|><|J3|><|U3|><|T3|><||><|False|><|0|><|0|><|07/03/2024|><|07/03/2024|><|07/03/2024|>\r\n"
              "<|deleted|><|PIC-AAAAAAAAAAAAAAAAAAAA-4|><|J4|><|U4|><|T4|><|1|><|False|><|0|><|0|><|07/03/2024|><|07/03/2024|><|07/03/2024|>\r\n"
              "<|bad path|><|../PIC|><|J5|><|U5|><|T5|><|False|><|False|><|0|><|0|><|07/03/2024|><|07/03/2024|><|07/03/2024|>\r\n");
    QStringList notices;
    ASSERT_EQ(LoadAllDocuPics_Local(state, folder, state.TankList[1].name, &notices), 1);
    const TDocuPicRec& p = state.LocalDocuPics[1];
    EXPECT_EQ(p.note, QStringLiteral("Riff\u00fc\r\nzwei"));
    EXPECT_EQ(p.ID, "PIC-AAAAAAAAAAAAAAAAAAAA-1");
    EXPECT_EQ(p.thumbID, "T1");
    EXPECT_TRUE(p.RequiresNimboUpload);
    EXPECT_EQ(p.HasChanged, 1);
    EXPECT_EQ(p.likeCount, 3);
    EXPECT_DOUBLE_EQ(p.date, EncodeDateTime(2024, 3, 7, 10, 11, 12));
    EXPECT_DOUBLE_EQ(p.created, EncodeDateTime(2024, 1, 1, 0, 0, 5));
    // The empty boolean does not read: reported, and the file is kept as it is.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].contains("empty flag"));
    EXPECT_TRUE(notices[1].contains("../PIC"));
    EXPECT_FALSE(SaveAllDocuPics_Local(state, folder));

    // Once the file reads whole, a save drops the missing and deleted pictures.
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(path, lines));
    lines.removeAt(2);
    ASSERT_TRUE(WriteTextFileLines(path, lines));
    ASSERT_EQ(LoadAllDocuPics_Local(state, folder, state.TankList[1].name, &notices), 1);
    state.LocalDocuPics[1].note = QStringLiteral("a|>b");
    ASSERT_TRUE(SaveAllDocuPics_Local(state, folder));
    ASSERT_TRUE(ReadTextFileLines(path, lines));
    EXPECT_EQ(lines.size(), 1);
    ASSERT_EQ(LoadAllDocuPics_Local(state, folder, state.TankList[1].name), 1);
    EXPECT_EQ(state.LocalDocuPics[1].note, "a|>b");

    // No pictures: the list file is deleted.
    state.LocalDocuPics.clear();
    ASSERT_TRUE(SaveAllDocuPics_Local(state, folder));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(LoadAllDocuPics_Local(state, folder, state.TankList[1].name), 0);
}

TEST_F(DocuPicFile, BrowseListSkipsDeletedPictures) {
    for (bool deleted : {false, true, false}) {
        TDocuPicRec p;
        p.LocallyDeleted = deleted;
        state.LocalDocuPics.append(p);
    }
    EXPECT_EQ(BuildDocuPicIDArray(state), 2);
    EXPECT_EQ(state.DocuPicBrowseList, (std::vector<int>{1, 3}));
}

TEST_F(DocuPicFile, OlderFolderNamedAfterTheTankMovesIn) {
    const QString older = dir.filePath(QStringLiteral("Riff"));
    QDir().mkpath(older);
    writeFile(QDir(older).filePath("a.JPG"), "A");
    writeFile(QDir(older).filePath("b.jpg"), "B");
    // The service's clock 37 minutes ahead of this computer's (no zone is that far off UTC).
    constexpr TDateTime kAhead = 37.0 / (24 * 60), kSeconds = 5.0 / 86400;
    LearnServiceTime(NowUtc() + kAhead);
    ASSERT_EQ(LoadAllDocuPics_Local(state, folder, QStringLiteral("Riff")), 2);
    EXPECT_FALSE(QFileInfo::exists(older));
    for (const TDocuPicRec& p : state.LocalDocuPics) {
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(p.ID + ".jpg")));
        EXPECT_TRUE(p.RequiresNimboUpload);
        EXPECT_EQ(p.HasChanged, 1);
        EXPECT_EQ(p.UserID, "USER-1");
        // Stamped as an edit, in the service's time; dated as the keeper sees the present.
        EXPECT_NEAR(p.lastChanged, NowUtc() + kAhead, kSeconds);
        EXPECT_NEAR(p.created, p.lastChanged, kSeconds);
        EXPECT_NEAR(p.date, Now(), kSeconds);
    }
    ResetServiceClock();
    // The list file names them at once: a load that follows (a switch back, a start after a
    // crash) has them without any save in between.
    const QString firstId = state.LocalDocuPics[1].ID;
    ASSERT_EQ(LoadAllDocuPics_Local(state, folder, QStringLiteral("Riff")), 2);
    EXPECT_EQ(state.LocalDocuPics[1].ID, firstId);

    // While the list file cannot be read whole, the older store stays where it is.
    QDir().mkpath(older);
    writeFile(QDir(older).filePath("c.jpg"), "C");
    const QByteArray list = readFile(QDir(folder).filePath(DocuPicFileName));
    writeFile(QDir(folder).filePath(DocuPicFileName), list + "<|bad|><|X|><|J|><|U|><|T|><|maybe|><|False|><|0|><|0|><||><||><||>\r\n");
    QStringList notices;
    EXPECT_EQ(LoadAllDocuPics_Local(state, folder, QStringLiteral("Riff"), &notices), 2);
    EXPECT_TRUE(QFile::exists(QDir(older).filePath("c.jpg")));
    EXPECT_EQ(notices.size(), 1);
    writeFile(QDir(folder).filePath(DocuPicFileName), list);
    EXPECT_EQ(LoadAllDocuPics_Local(state, folder, QStringLiteral("Riff")), 3);
    EXPECT_FALSE(QFileInfo::exists(older));

    // A tank name that is no plain folder name moves nothing.
    const QString outside = dir.filePath(QStringLiteral("other"));
    QDir().mkpath(outside);
    writeFile(QDir(outside).filePath("c.jpg"), "C");
    for (const char* name : {"..", ".", "x/../other", "../other"}) {
        EXPECT_EQ(LoadAllDocuPics_Local(state, folder, QString::fromLatin1(name)), 3) << name; // the list file's alone
    }
    EXPECT_TRUE(QFile::exists(QDir(outside).filePath("c.jpg")));
}

namespace {
class PictureSync : public TankSyncServices {
public:
    bool loggedIn = true;
    int added = 0;
    QStringList calls;
    bool NimboLoggedIn() override { return loggedIn; }
    void CheckConnectionStatus() override { calls << "check"; }
    int AddAllMatching_Nimbo_DocuPics(AppState& state, const QString&) override {
        calls << "merge";
        if (added > 0) state.LocalDocuPics[1].note = QStringLiteral("from the service");
        return added;
    }
    int Sychronize_DocuPics_2Nimbo(AppState& state, const QString&) override {
        calls << "upload";
        for (TDocuPicRec& p : state.LocalDocuPics) p.HasChanged = 0;
        return 1;
    }
};
} // namespace

TEST_F(DocuPicFile, MergeSavesWhenItTookPicturesAndUploadComesFirst) {
    writeFile(QDir(folder).filePath("PIC-AAAAAAAAAAAAAAAAAAAA-1.jpg"), "jpeg");
    TDocuPicRec p;
    p.ID = QStringLiteral("PIC-AAAAAAAAAAAAAAAAAAAA-1");
    p.HasChanged = 1;
    state.LocalDocuPics.append(p);
    ASSERT_TRUE(SaveAllDocuPics_Local(state, folder));

    PictureSync sync;
    sync.added = 1;
    EXPECT_EQ(LoadAndMergeDocuPics(state, sync), 1);
    // The load merges, then sends what waits here, then saves.
    EXPECT_EQ(sync.calls, (QStringList{"check", "merge", "upload"}));
    EXPECT_TRUE(readFile(QDir(folder).filePath(DocuPicFileName)).contains("from the service"));
    ASSERT_EQ(LoadAllDocuPics_Local(state, folder, QString()), 1);
    EXPECT_EQ(state.LocalDocuPics[1].HasChanged, 0) << "the cleared mark is saved";

    sync.calls.clear();
    ASSERT_TRUE(SaveDocuPicsAndSynchronizeWithNimbo(state, sync));
    EXPECT_EQ(sync.calls, QStringList{"upload"});
    ASSERT_EQ(LoadAllDocuPics_Local(state, folder, QString()), 1);
    EXPECT_EQ(state.LocalDocuPics[1].HasChanged, 0);

    // Not logged in: no merge and no upload.
    sync.loggedIn = false;
    sync.calls.clear();
    EXPECT_EQ(LoadAndMergeDocuPics(state, sync), 1);
    ASSERT_TRUE(SaveDocuPicsAndSynchronizeWithNimbo(state, sync));
    EXPECT_EQ(sync.calls, QStringList{"check"});
}
