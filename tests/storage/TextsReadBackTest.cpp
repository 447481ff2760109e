// Texts and identifiers through every file the program writes: each reads back as typed, and the
// fields after it keep their values.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "StorageTestSupport.h"
#include "TankFolderFixture.h"
#include "core/Identifiers.h"
#include "storage/AnimalFiles.h"
#include "storage/CalendarFile.h"
#include "storage/DocuPicFile.h"
#include "storage/LegacyMeasurements.h"
#include "storage/MeasurementFile.h"
#include "storage/RecordLine.h"
#include "storage/TankLine.h"
#include "storage/TextFile.h"

namespace {

// What once changed on its way through a save: the escape of a character outside the code page
// typed as text, the field marks, a ">" that follows a line break, line breaks, the escapes' own
// marks.
const QString kTexts[] = {
    QStringLiteral("<@U+263A@> text"),
    QStringLiteral("<@U+0141@>"),
    QStringLiteral("a<@U+1F41F@>b<@U+20AC@>"),
    QStringLiteral("<<@U+263A@>"),
    QStringLiteral("\u263a and <@U+263A@>"),
    QStringLiteral("<|"),
    QStringLiteral("|>"),
    QStringLiteral("a|>b"),
    QStringLiteral("<| >J-1|>"),
    QStringLiteral(">J-1"),
    QStringLiteral("\r> top-off"),
    QStringLiteral("x\r\n>y"),
    QStringLiteral("a\r\nb"),
    QStringLiteral("a\rb\nc"),
    QStringLiteral("<@"),
    QStringLiteral("@>"),
    QStringLiteral("<@@>"),
    QStringLiteral("<@CR@><@CLOSE@><@GT@>"),
    QStringLiteral("ends with |"),
    QStringLiteral("Becken K\u00fcche \u20ac \u0141\u00f3d\u017a"),
    // Blanks at the ends, which the readers of some fields trim.
    QStringLiteral(" leading blank"),
    QStringLiteral("trailing blank "),
    QStringLiteral("\t tab and no-break space\u00a0"),
    QStringLiteral(" "),
    QStringLiteral("  >J-1"),
    QStringLiteral(" <@SP+0020@> "),
    QStringLiteral("\r\n \r\n"),
};

// An identifier made of the text: long enough to count as an identifier of this version (more
// than 20 characters), and naming a file.
QString identifierOf(const QString& text) { return text + QStringLiteral("-0F1E2D3C-4B5A-6978-8796"); }

class TextsReadBack : public TankFolderFixture {
protected:
    void touch(const QString& name) { writeFile(QDir(folder).filePath(name), "jpeg"); }
};

} // namespace

TEST_F(TextsReadBack, MeasurementFile) {
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        state.LocalMeasurements.clear();
        TMeasurementRec r;
        r.ID = identifierOf(text);
        r.journalID = text;
        r.comment = text;
        r.ICPAnalysisID = text;
        r.smell = 3;
        r.ChangedLocally = true;
        state.LocalMeasurements.append(r);
        ASSERT_TRUE(SaveAllMeasurements_Local(state, folder));
        ASSERT_EQ(LoadAllMeasurements_Local(state, folder, 1), 1);
        const TMeasurementRec& back = state.LocalMeasurements[1];
        EXPECT_EQ(back.ID, r.ID);
        EXPECT_EQ(back.journalID, text);
        EXPECT_EQ(back.comment, text);
        EXPECT_EQ(back.ICPAnalysisID, text);
        EXPECT_EQ(back.smell, 3);
    }
}

TEST_F(TextsReadBack, PictureListEveryField) {
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        TDocuPicRec p;
        p.note = text;
        p.ID = identifierOf(text);
        p.journalID = text;
        p.UserID = text;
        p.thumbID = text;
        p.likeCount = 4;
        p.date = p.lastChanged = p.created = EncodeDateTime(2024, 3, 5, 6, 7, 8);
        touch(p.ID + QStringLiteral(".jpg"));
        state.LocalDocuPics.clear();
        state.LocalDocuPics.append(p);
        ASSERT_TRUE(SaveAllDocuPics_Local(state, folder));
        QStringList notices;
        ASSERT_EQ(LoadAllDocuPics_Local(state, folder, QStringLiteral("Riff"), &notices), 1) << notices.join('\n').toStdString();
        EXPECT_EQ(state.LocalDocuPics[1], p);
        EXPECT_FALSE(state.SaveBlocked.DocuPics);
    }
}

TEST_F(TextsReadBack, AnimalFileEveryField) {
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        TAnimalRec a;
        a.name = a.note = a.PurchasedFrom = a.ExternalLink = text;
        a.ID = text;
        a.UserID = text;
        a.typeid_ = text;
        a.LocallyDeletedAni = true; // the field after the identifiers
        a.NrOfAnimals = 2;
        a.NrOfPics = 1;
        a.PicID[1] = identifierOf(text);
        a.PicNote[1] = a.PicJournalID[1] = a.PicUserID[1] = a.PicThumbID[1] = text;
        a.PicLikeCount[1] = 6;
        a.PicFileToBeUploaded[1] = true;
        a.LocDataHasChanged = true;
        touch(a.PicID[1] + QStringLiteral(".jpg"));
        state.LocalAnimals.clear();
        state.LocalAnimals.append(a);
        ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
        ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
        const TAnimalRec& b = state.LocalAnimals[1];
        EXPECT_EQ(b.name, text);
        EXPECT_EQ(b.note, text);
        EXPECT_EQ(b.PurchasedFrom, text);
        EXPECT_EQ(b.ExternalLink, text);
        EXPECT_EQ(b.ID, text);
        EXPECT_EQ(b.UserID, text);
        EXPECT_EQ(b.typeid_, text);
        EXPECT_TRUE(b.LocallyDeletedAni);
        EXPECT_EQ(b.NrOfAnimals, 2);
        ASSERT_EQ(b.NrOfPics, 1);
        EXPECT_EQ(b.PicID[1], a.PicID[1]);
        EXPECT_EQ(b.PicNote[1], text);
        EXPECT_EQ(b.PicJournalID[1], text);
        EXPECT_EQ(b.PicUserID[1], text);
        EXPECT_EQ(b.PicThumbID[1], text);
        EXPECT_EQ(b.PicLikeCount[1], 6);
        EXPECT_TRUE(b.PicFileToBeUploaded[1]);
    }
}

TEST_F(TextsReadBack, CalendarFile) {
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        TCalRec t;
        t.date = EncodeDateTime(2024, 3, 5);
        t.Comment = text;
        t.NextDateInXDays = 7;
        t.SaveAsComment = true;
        state.LocalCalendar.clear();
        state.LocalCalendar.append(t);
        ASSERT_TRUE(SaveCal(state, folder));
        ASSERT_TRUE(LoadCal(state, folder, 1));
        ASSERT_EQ(state.LocalCalendar.count(), 1);
        EXPECT_EQ(state.LocalCalendar[1].Comment, text);
        EXPECT_EQ(state.LocalCalendar[1].NextDateInXDays, 7);
        EXPECT_TRUE(state.LocalCalendar[1].SaveAsComment);
    }
}

// The tank line of the settings file: its free texts and its three identifiers.
TEST_F(TextsReadBack, TankLineTextsAndIdentifiers) {
    const QString path = dir.filePath(QStringLiteral("tank.txt"));
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        TTAnkRec tank;
        tank.note = tank.RezSepTraceProdTxt = text;
        tank.pictureID = tank.thumbID = tank.ballingID = text;
        tank.UsedToolSaltMeasurement = 2; // the field after the last identifier
        tank.LocallyDeleted = true;       // the last field
        TTAnkRec back;
        ASSERT_TRUE(TankLineThroughAFile(path, tank, back));
        EXPECT_EQ(back.note, text);
        EXPECT_EQ(back.RezSepTraceProdTxt, text);
        EXPECT_EQ(back.pictureID, text);
        EXPECT_EQ(back.thumbID, text);
        EXPECT_EQ(back.ballingID, text);
        EXPECT_EQ(back.UsedToolSaltMeasurement, 2);
        EXPECT_TRUE(back.LocallyDeleted);
    }
}

// A line of a text file as it stands (the settings file's names, paths and addresses): whatever
// it holds but line breaks reads back.
TEST_F(TextsReadBack, PlainTextLines) {
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    QStringList lines;
    for (const QString& text : kTexts)
        if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) lines << text;
    ASSERT_TRUE(WriteTextFileLines(path, lines));
    QStringList back;
    ASSERT_TRUE(ReadTextFileLines(path, back));
    EXPECT_EQ(back, lines);
}

// Identifiers as this version makes them are written as they stand, byte for byte as before.
TEST_F(TextsReadBack, GuidsAreWrittenAsTheyStand) {
    TDocuPicRec p;
    p.ID = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0-512-0000ABCD1234EF56");
    p.journalID = QStringLiteral("1A2B3C4D-5E6F-4A0B-9C8D-7E6F5A4B3C2D-4711-00000001000000FF");
    p.UserID = QStringLiteral("5A4B3C2D-1E0F-4A3B-8C9D-0E1F2A3B4C5D");
    p.thumbID = CreateGuid(false);
    p.date = p.lastChanged = p.created = EncodeDateTime(2024, 3, 5);
    EXPECT_EQ(EncDocuPic(p), QStringLiteral("<||><|") + p.ID + QStringLiteral("|><|") + p.journalID + QStringLiteral("|><|") + p.UserID +
                                 QStringLiteral("|><|") + p.thumbID +
                                 QStringLiteral("|><|False|><|False|><|0|><|0|><|05/03/2024|><|05/03/2024|><|05/03/2024|>"));
    TAnimalRec a;
    a.ID = CreateGuid(true);
    a.UserID = p.UserID;
    a.typeid_ = CreateGuid(true);
    EXPECT_EQ(EncAnimalIDs(a, QStringLiteral("TANK-0001")),
              QStringLiteral("<|%1|><|TANK-0001|><|%2|><|%3|><|FALSE|>").arg(a.ID, a.UserID, a.typeid_));
    for (int i = 0; i < 200; ++i) {
        const QString id = CreateGuid(i % 2 == 0);
        EXPECT_EQ(EncodeRecordText(id), id);
        EXPECT_EQ(EncodeCp1252(id), id.toLatin1());
    }
}

// The picture list line of the report: a journal identifier " >J-1" (read trimmed as ">J-1").
// It loads, is saved, and loads again with every field in place; the list stays savable.
TEST_F(TextsReadBack, APictureWhoseJournalIdentifierStartsWithAMarkSurvivesSaves) {
    const QString id = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0-512-0000ABCD1234EF56");
    touch(id + QStringLiteral(".jpg"));
    const QString line = QStringLiteral("<|note|><|%1|><| >J-1|><|USER-1|><|THUMB|><|False|><|True|><|2|><|5|>"
                                        "<|05/03/2024 06:07:08|><|05/03/2024|><|05/03/2024|>")
                             .arg(id);
    writeFile(QDir(folder).filePath(DocuPicFileName), EncodeTextFileLines({line}));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(LoadAllDocuPics_Local(state, folder, QStringLiteral("Riff")), 1);
        const TDocuPicRec& p = state.LocalDocuPics[1];
        EXPECT_EQ(p.journalID, QStringLiteral(">J-1"));
        EXPECT_EQ(p.UserID, QStringLiteral("USER-1"));
        EXPECT_EQ(p.thumbID, QStringLiteral("THUMB"));
        EXPECT_TRUE(p.RequiresNimboUpload);
        EXPECT_EQ(p.HasChanged, 2);
        EXPECT_EQ(p.likeCount, 5);
        ASSERT_TRUE(SaveAllDocuPics_Local(state, folder));
        EXPECT_FALSE(state.SaveBlocked.DocuPics);
    }
    EXPECT_TRUE(readFile(QDir(folder).filePath(DocuPicFileName)).contains("<|<@GT@>J-1|>"));
}

// An animal whose identifier starts with ">" and that was deleted locally stays deleted, with
// its own identifier, through saves and loads.
TEST_F(TextsReadBack, ADeletedAnimalWithAMarkInItsIdentifierStaysDeleted) {
    TAnimalRec a;
    a.name = QStringLiteral("Zoanthus");
    a.ID = QStringLiteral(">A-1|>");
    a.UserID = QStringLiteral("USER-1");
    a.typeid_ = QStringLiteral("TYPE-1");
    a.LocallyDeletedAni = true;
    a.NrOfAnimals = 1;
    a.LocDataHasChanged = true;
    state.LocalAnimals.append(a);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        state.ForceLocalSave = true;
        ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
        ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
        EXPECT_EQ(state.LocalAnimals[1].ID, a.ID);
        EXPECT_EQ(state.LocalAnimals[1].typeid_, a.typeid_);
        EXPECT_TRUE(state.LocalAnimals[1].LocallyDeletedAni);
    }
}

// Lines of a megabyte load: a picture whose note is that long reads back whole, and a megabyte of
// closing marks goes through every reader of record lines (it reads as no record).
TEST_F(TextsReadBack, LinesOfAMegabyteLoad) {
    constexpr int kBytes = 1 << 20;
    const QString marks = QStringLiteral("|>").repeated(kBytes / 2);
    TDocuPicRec p;
    p.note = QStringLiteral("Riff |> <| ;").repeated(kBytes / 12);
    p.ID = identifierOf(QStringLiteral("long"));
    p.date = p.lastChanged = p.created = EncodeDateTime(2024, 3, 5);
    touch(p.ID + QStringLiteral(".jpg"));
    writeFile(QDir(folder).filePath(DocuPicFileName), EncodeTextFileLines({marks, EncDocuPic(p)}));
    QStringList notices;
    ASSERT_EQ(LoadAllDocuPics_Local(state, folder, QStringLiteral("Riff"), &notices), 1);
    EXPECT_EQ(state.LocalDocuPics[1].note, p.note);
    EXPECT_EQ(notices.size(), 1); // the line of marks

    RecordFieldTexts fields;
    ASSERT_TRUE(SplitRecordFields(marks, fields));
    // Each step takes one mark as an empty field; the last two marks are under five characters.
    EXPECT_EQ(fields.size(), kBytes / 2 - 2);
    TTAnkRec tankLine;
    EXPECT_EQ(DecTankData2(marks, tankLine).status, RecordLineStatus::ConversionFailed);

    // An animal whose picture line is the marks: the animal loads without the picture.
    writeFile(QDir(folder).filePath(AnimalIndexFileName), "Animal_0001.Txt\r\n");
    QStringList animal = EncAnimalFile(TAnimalRec{}, tank().TankID);
    animal << marks;
    writeFile(QDir(folder).filePath(AnimalFileName(1)), EncodeTextFileLines(animal));
    ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
    EXPECT_EQ(state.LocalAnimals[1].NrOfPics, 0);

    // The older measurement file with the marks as a line: told as a line that does not read.
    writeFile(QDir(folder).filePath(LegacyMeasurementFileName), EncodeTextFileLines({marks}));
    notices.clear();
    EXPECT_EQ(LoadAllMeasurements_Local(state, folder, 1, &notices), 0);
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Error importing this line")));
}
