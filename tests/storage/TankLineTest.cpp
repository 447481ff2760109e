/*
 * Checks that a tank record survives being turned into one line of text and back. A hand-typed
 * line and a hand-filled record describe the same tank, and the first test holds them against each
 * other through the decoder and the encoder. Other tests edit copies of the line's fields to pin
 * down how the decoder treats short, older, odd or failing input, or push awkward texts through
 * the framing, partly by way of a real file. The decimal separator is shared state, so a test that
 * picks one holds a scope object that puts the previous one back.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "StorageTestSupport.h"
#include "storage/TankLine.h"

namespace {

// A tank line typed from the field table, under a decimal comma, fields 1..133 in order.
const QString kHandLine = QStringLiteral(
    "<|2|> <|480|> <|12|> <|1200|> <|0|> <|500|> <|0|> <|550|> <|3|> "             // 1-9 shape, size, likes
    "<|15/04/2019|> <|02/01/2024 18:30:05|> <|01/06/2020 09:15:00|> "               // 10-12 dates
    "<|25,50|> <|77,90|> <|20,00|> <|0|> <|1|> <|2|> "                              // 13-18
    "<|34,60|> <|35,00|> <|52,10|> <|53,00|> "                                      // 19-22
    "<|1,02319|> <|1,02400|> <|1,02550|> <|1,02620|> <|True|> "                     // 23-27
    "<|7,80|> <|420|> <|1310|> <|34,60|> "                                          // 28-31
    "<|8,40|> <|7,20|> <|4|> <|440|> <|410|> <|3|> <|1350|> <|1330|> <|5|> "        // 32-40
    "<|True|> <|False|> <|True|> <|False|> <|116|> <|1|> <|0|> <|False|> "          // 41-48
    "<|45,00|> <|10,50|> <|80,00|> <|75,25|> <|60,00|> <|30,00|> "                  // 49-54
    "<|True|> <|False|> <|True|> <|1,50|> <|0,00|> <|2,25|> "                       // 55-60
    "<|Iodine<@CR@>KI|> <||> <|Strontium|> <|0|> <|1|> <|2|> "                      // 61-66
    "<|0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0-512-0000ABCD1234EF56|> <||> <|False|> <|True|> " // 67-70
    "<|420|> <|410|> <|7,0|> <|6,8|> <|1300|> <|1280|> <|400|> <|390|> "            // 71-78
    "<|8,0|> <|7,5|> <|10,00|> <|9,50|> <|0,100|> <|0,080|> "                       // 79-84
    "<|5000|> <|5000|> <|2500|> <|1000|> <|True|> <|300|> <|400|> <|4,0|> <|1|> "   // 85-93
    "<|True|> <|False|> <|True|> <|False|> <|False|> <|True|> <|False|> "           // 94-100
    "<|Becken K\u00fcche<@CR@>zweite Zeile|> <|500|> <|0|> <|1|> <|0|> <|2|> <|1|> " // 101-107
    "<|Trace A|> <|12,50|> <|3,00|> <|1,50|> <|1|> <|10 %|> <|2|> "                 // 108-114
    "<|50,00|> <|51,50|> <|52,00|> <|99,00|> <|98,50|> <|100,00|> "                 // 115-120
    "<|False|> <|3,50|> <|Fluor|> <|3|> <|1|> "                                     // 121-125
    "<|5A4B3C2D-1E0F-4A3B-8C9D-0E1F2A3B4C5D|> <|4|> <|True|> <|False|> "            // 126-129
    "<|10,00|> <|0,30|> <|4,00|> <|False|> ");                                      // 130-133

// The record that kHandLine must decode to, filled in by hand in the line's field order and
// without the decoder. A field stored in the wrong member therefore shows as a difference, while a
// pure round trip could hide two mistakes that cancel out. A value changed in the line has to be
// changed here too.
TTAnkRec handLineTank() {
    TTAnkRec e;
    e.tankShape = 2; e.waterlevel = 480; e.GlassDicke = 12; e.laenge = 1200; e.laenge2 = 0;
    e.breite = 500; e.breite2 = 0; e.tiefe = 550; e.likeCount = 3;
    // The line holds only 15/04/2019 here, so the extra minute has to vanish again on writing, or
    // the byte-identical comparison fails.
    e.established = EncodeDateTime(2019, 4, 15, 0, 1, 0); // a date alone reads as 00:01
    e.lastChanged = EncodeDateTime(2024, 1, 2, 18, 30, 5);
    e.created = EncodeDateTime(2020, 6, 1, 9, 15, 0);
    e.temp = 25.5; e.tempF = 77.9; e.relDichteTemp = 20;
    e.UsedUnitSystem = 0; e.UsedMethodSaltMeasurement = 1; e.UsedMethodAlkMeasurement = 2;
    e.salActual = 34.6; e.salTarget = 35; e.conductivityActual = 52.1; e.conductivityTarget = 53;
    e.densityActual = 1.02319; e.densityTarget = 1.024; e.relDensityActual = 1.0255; e.relDensityTarget = 1.0262;
    e.wasserwechselMitCaAlkMG = true;
    e.AlkActual = 7.8; e.CaActual = 420; e.MgActual = 1310; e.aktSal = 34.6;
    e.caAlkMgConsumptionAlkAusg = 8.4; e.caAlkMgConsumptionAlkEndwert = 7.2; e.caAlkMgConsumptionAlkTage = 4;
    e.caAlkMgConsumptionCaAusg = 440; e.caAlkMgConsumptionCaEndwert = 410; e.caAlkMgConsumptionCaTage = 3;
    e.caAlkMgConsumptionMgAusg = 1350; e.caAlkMgConsumptionMgEndwert = 1330; e.caAlkMgConsumptionMgTage = 5;
    e.caAlkMgAusgleichDosierungAlk = true; e.caAlkMgAusgleichDosierungCal = false;
    e.caAlkMgAusgleichDosierungMg = true; e.caAlkMgAusgleichDosierungNaClSalz = false;
    e.ballingInt = 116; e.rezKonzentration = 1; e.rezErhCalAlk = 0; e.rezNaClfreiesSalz = false;
    e.rezAlkErhAlk = 45; e.rezErhMagnesium = 10.5;
    e.rezKonzCalcium = 80; e.rezKonzAlk = 75.25; e.rezKonzMg = 60; e.rezKonzNaCL = 30;
    e.rezTrace1 = true; e.rezTrace2 = false; e.rezTrace3 = true;
    e.rezTrace1Quant = 1.5; e.rezTrace2Quant = 0; e.rezTrace3Quant = 2.25;
    // The record holds real line breaks where the line has a mark: <@CR@> in field 61 stands for
    // the pair \r\n. The null QString of field 62 matches the empty text read from <||>, because
    // Qt compares null and empty strings as equal.
    e.rezTraceTyp1 = QStringLiteral("Iodine\r\nKI"); e.rezTraceTyp2 = QString(); e.rezTraceTyp3 = QStringLiteral("Strontium");
    e.rez1Stamml = 0; e.rez2Stamml = 1; e.rez3Stamml = 2;
    e.pictureID = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0-512-0000ABCD1234EF56"); e.thumbID = QString();
    e.PicDeleted = false; e.PicFileToBeUploaded = true;
    e.ReferenceCaSoll = 420; e.ReferenceCaIst = 410; e.ReferenceAlkSoll = 7; e.ReferenceAlkIst = 6.8;
    e.ReferenceMgSoll = 1300; e.ReferenceMgIst = 1280; e.ReferenceKaSoll = 400; e.ReferenceKaIst = 390;
    e.ReferenceStrSoll = 8; e.ReferenceStrIst = 7.5; e.ReferenceNO3Soll = 10; e.ReferenceNO3Ist = 9.5;
    e.ReferencePO4Soll = 0.1; e.ReferencePO4Ist = 0.08;
    e.ContainerSizeC = 5000; e.ContainerSizeA = 5000; e.ContainerSizeM = 2500; e.ContainerSizeF = 1000;
    e.PurifiedWater = true; e.TapWaterCa = 300; e.TapWaterMg = 400; e.TapWaterKH = 4; e.ReferenceCorType = 1;
    e.ReferenceCaOnOff = true; e.ReferenceAlkOnOff = false; e.ReferenceMgOnOff = true; e.ReferenceKaOnOff = false;
    e.ReferenceStrOnOff = false; e.ReferenceNO3OnOff = true; e.ReferencePO4OnOff = false;
    e.note = QStringLiteral("Becken K\u00fcche\r\nzweite Zeile");
    e.ContainerSizeT = 500; e.rez1TraceLiqDry = 0; e.rez2TraceLiqDry = 1; e.rez3TraceLiqDry = 0;
    e.RezSepTraceMode = 2; e.RezSepTraceLiqDry = 1; e.RezSepTraceProdTxt = QStringLiteral("Trace A");
    e.RezSepTraceRecConcentration = 12.5; e.RezSepTraceAmountPer1L = 3; e.RezSepTraceAmountPercent = 1.5;
    e.WaterchangeRecMode = 1; e.WaterchangeRecTxt = QStringLiteral("10 %"); e.WaterchangeRecNrWeeks = 2;
    e.rezCaCl2Watercontent = 50; e.rezMgCl2Watercontent = 51.5; e.rezMgSO4Watercontent = 52;
    e.rezCaPurity = 99; e.rezAlkPurity = 98.5; e.rezMgPurity = 100;
    e.rezTrace4 = false; e.rezTrace4Quant = 3.5; e.rezTraceTyp4 = QStringLiteral("Fluor"); e.rez4Stamml = 3; e.rez4TraceLiqDry = 1;
    e.ballingID = QStringLiteral("5A4B3C2D-1E0F-4A3B-8C9D-0E1F2A3B4C5D"); e.UsedToolSaltMeasurement = 4;
    e.IgnoreIonBalanceCAM = true; e.IgnoreIonBalanceCAMliq = false;
    // These stored daily values equal start minus end, divided by days: (440 - 410) / 3 = 10, (8.4
    // - 7.2) / 4 = 0.3 and (1350 - 1330) / 5 = 4. The case of the older line in ReaderRules
    // expects the same numbers from the derivation.
    e.caAlkMgConsumptionCa = 10; e.caAlkMgConsumptionAlk = 0.3; e.caAlkMgConsumptionMg = 4;
    e.LocallyDeleted = false;
    return e;
}

// The numbers of the fields whose values differ (readable failures instead of one big "not equal").
std::vector<int> differingFields(const TTAnkRec& a, const TTAnkRec& b) {
    // Walks the field table, so a member without an entry there is not compared; an empty result
    // alone does not prove two records equal. Reals are compared exactly, without a tolerance.
    std::vector<int> out;
    const auto fields = TankLineFields();
    for (size_t k = 0; k < fields.size(); ++k) {
        bool same = true;
        // The table entry holds a variant of member pointers, and the generic lambda lets the one
        // comparison work for whatever type the member has.
        std::visit([&](auto m) { same = a.*m == b.*m; }, fields[k].member);
        // Indexes start at 0 and field numbers at 1: a difference at k = 100 is reported as 101,
        // the note.
        if (!same) out.push_back(static_cast<int>(k) + 1);
    }
    return out;
}

// The fields of a line, numbered from 1 (for building variants of the hand line).
QStringList handFields() {
    // Relies on kHandLine being splittable, since the result is dereferenced without a test. The
    // texts stay in stored form, with <@CR@> still in the note.
    return *SplitRecordLine(kHandLine);
}
// Expects fields in stored form, as handFields returns them, and only frames them. The space
// follows the last field as well, just as in kHandLine.
QString joinTankLine(const QStringList& fields) {
    QString line;
    for (const QString& f : fields) line += FrameField(f) + QLatin1Char(' ');
    return line;
}

} // namespace

// Decoding is checked against the hand-filled record and encoding against the typed line, so each
// direction has its own fixed reference.
TEST(TankLine, HandTypedLineDecodesFieldByFieldAndReencodesByteIdentical) {
    // The encoder writes reals with the current separator, so the byte comparison at the end needs
    // the comma that kHandLine was typed with.
    DecimalSeparatorScope comma(QLatin1Char(','));
    ASSERT_EQ(handFields().size(), 133);
    TTAnkRec tank;
    EXPECT_TRUE(DecTankData2(kHandLine, tank).ok());
    const TTAnkRec expected = handLineTank();
    EXPECT_EQ(differingFields(tank, expected), std::vector<int>{});
    EXPECT_TRUE(tank == expected); // and nothing off the line was touched
    EXPECT_EQ(EncTAnkData2(tank), kHandLine);
}

TEST(TankLine, RoundTripUnderEitherDecimalSeparator) {
    for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        DecimalSeparatorScope scope(sep);
        const TTAnkRec tank = handLineTank();
        const QString line = EncTAnkData2(tank);
        // Shows that the separator really reached the encoder: 1.02319 appears as 1,02319 under
        // the comma and must not under the point.
        EXPECT_EQ(line.contains(QStringLiteral("1,02319")), sep == QLatin1Char(','));
        TTAnkRec back;
        ASSERT_TRUE(DecTankData2(line, back).ok());
        EXPECT_EQ(differingFields(back, tank), std::vector<int>{}) << "separator " << sep.toLatin1();
        EXPECT_EQ(EncTAnkData2(back), line);
    }
    // Written under a comma, read under a point.
    QString commaLine;
    {
        // The inner block ends this scope before the point is set, so the line is written under
        // one separator and read under the other.
        DecimalSeparatorScope comma(QLatin1Char(','));
        commaLine = EncTAnkData2(handLineTank());
    }
    DecimalSeparatorScope point(QLatin1Char('.'));
    TTAnkRec back;
    ASSERT_TRUE(DecTankData2(commaLine, back).ok());
    EXPECT_EQ(differingFields(back, handLineTank()), std::vector<int>{});
}

// A default record has its dates at 0, which is written as 30/12/1899. The reader turns years up
// to 1950 into the present, so these three fields do not come back as they were.
TEST(TankLine, EmptySlotLineReadsBackWithPresentDates) {
    DecimalSeparatorScope point(QLatin1Char('.'));
    const QString line = EncTAnkData2(TTAnkRec{});
    EXPECT_TRUE(line.startsWith(QStringLiteral("<|0|> <|0|> ")));
    // Fields 10 to 12 and then field 13, a real with two decimals under the point.
    EXPECT_TRUE(line.contains(QStringLiteral("<|30/12/1899|> <|30/12/1899|> <|30/12/1899|> <|0.00|> ")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("<|False|> ")));
    // The reader takes the present at some moment between the two calls of Now, so the dates must
    // fall between them. A TDateTime counts days, which makes the slack of 1.0 / 86400 one second
    // on either side.
    const TDateTime before = Now();
    TTAnkRec back;
    ASSERT_TRUE(DecTankData2(line, back).ok());
    const TDateTime after = Now();
    for (TDateTime d : {back.established, back.lastChanged, back.created}) {
        EXPECT_GE(d, before - 1.0 / 86400);
        EXPECT_LE(d, after + 1.0 / 86400);
    }
    // With the replaced dates set back to 0, the whole record can be compared with a default one.
    back.established = back.lastChanged = back.created = 0;
    EXPECT_TRUE(back == TTAnkRec{});
}

// Runs a table of edits: each starts from fresh hand fields and a fresh copy of the same slot, so
// no case sees what another one did.
TEST(TankLine, ReaderRules) {
    DecimalSeparatorScope point(QLatin1Char('.'));
    // The slot's values differ from those in the hand line (Fluor, 0.3 and False), so a check can
    // tell a field that was kept from one that was read.
    TTAnkRec before;
    before.rezTraceTyp4 = QStringLiteral("slot value");
    before.caAlkMgConsumptionAlk = 9.9;
    before.LocallyDeleted = true;

    // The edit works on 0-based indexes while failedField counts from 1: a bad f[89] is reported
    // as field 90. A line that reads has failedField 0.
    struct Case {
        const char* what;
        std::function<void(QStringList&)> edit;
        RecordLineStatus status;
        int failedField;
        std::function<void(const TTAnkRec&)> check;
    };
    // A case that cuts the line to 100 fields drops the stored daily values, fields 130 to 132, so
    // they must be derived. With f[33], the days of field 34, at 0 there is nothing to divide by,
    // and the slot's 9.9 stays.
    const Case cases[] = {
        {"an older line ending after field 100 derives the daily consumption",
         [](QStringList& f) { f = f.mid(0, 100); }, RecordLineStatus::Read, 0,
         [](const TTAnkRec& t) {
             // Neither 8.4 nor 7.2 is exact in binary, so the quotient may miss 0.3 by a rounding
             // error; the other two start from whole numbers and give whole results.
             EXPECT_NEAR(t.caAlkMgConsumptionAlk, 0.3, 1e-12);
             EXPECT_DOUBLE_EQ(t.caAlkMgConsumptionCa, 10);
             EXPECT_DOUBLE_EQ(t.caAlkMgConsumptionMg, 4);
             EXPECT_EQ(t.rezTraceTyp4, "slot value"); // later fields keep the slot's values
             EXPECT_TRUE(t.LocallyDeleted);
             EXPECT_TRUE(t.ReferenceNO3OnOff); // field 99
             EXPECT_TRUE(t.note.isEmpty());    // field 101
         }},
        {"0 days leave the daily value as it was",
         [](QStringList& f) { f[33] = "0"; f = f.mid(0, 100); }, RecordLineStatus::Read, 0,
         [](const TTAnkRec& t) { EXPECT_DOUBLE_EQ(t.caAlkMgConsumptionAlk, 9.9); }},
        {"field 122 is trace 4's amount",
         [](QStringList& f) { f[121] = "3,50"; }, RecordLineStatus::Read, 0,
         [](const TTAnkRec& t) { EXPECT_DOUBLE_EQ(t.rezTrace4Quant, 3.5); EXPECT_DOUBLE_EQ(t.rezTrace1Quant, 1.5); }},
        {"\"34.8\" and \"34,8\" both read as 34.8",
         [](QStringList& f) { f[18] = "34.8"; f[19] = "34,8"; }, RecordLineStatus::Read, 0,
         [](const TTAnkRec& t) { EXPECT_DOUBLE_EQ(t.salActual, 34.8); EXPECT_DOUBLE_EQ(t.salTarget, 34.8); }},
        {"a year up to 1950 becomes the present",
         [](QStringList& f) { f[9] = "01/01/1950"; f[10] = "31/12/1951 10:00:01"; }, RecordLineStatus::Read, 0,
         [](const TTAnkRec& t) {
             // 1950 is the last year that is replaced and 1951 the first that is kept. Less than a
             // day before now is close enough to tell the present from 1950.
             EXPECT_GT(t.established, Now() - 1);
             EXPECT_DOUBLE_EQ(t.lastChanged, EncodeDateTime(1951, 12, 31, 10, 0, 1));
         }},
        {"booleans by the relaxed rule",
         [](QStringList& f) { f[26] = " true "; f[40] = "TRUE"; f[42] = "yes"; f[132] = "1"; }, RecordLineStatus::Read, 0,
         [](const TTAnkRec& t) {
             // Spaces around the word and its case do not matter. Other texts, such as yes or 1,
             // read as false and do not count as a failed conversion.
             EXPECT_TRUE(t.wasserwechselMitCaAlkMG);
             EXPECT_TRUE(t.caAlkMgAusgleichDosierungAlk);
             EXPECT_FALSE(t.caAlkMgAusgleichDosierungMg);
             // The slot held true before, so false proves that the 1 was read and stored, not
             // skipped.
             EXPECT_FALSE(t.LocallyDeleted);
         }},
        {"extra fields are ignored",
         [](QStringList& f) { f << "77" << "x"; }, RecordLineStatus::Read, 0,
         [](const TTAnkRec& t) { EXPECT_FALSE(t.LocallyDeleted); }},
        {"\"abc\" in field 1 stores nothing",
         [](QStringList& f) { f[0] = "abc"; }, RecordLineStatus::ConversionFailed, 1,
         [](const TTAnkRec& t) { EXPECT_EQ(t.tankShape, 0); EXPECT_EQ(t.waterlevel, 0); }},
        {"\"abc\" in field 90 stores fields 1 to 89",
         [](QStringList& f) { f[89] = "abc"; }, RecordLineStatus::ConversionFailed, 90,
         [](const TTAnkRec& t) {
             // Fields are stored as they are read, so a failure leaves a partly filled record:
             // what came before the bad field is new, the rest is still the slot's.
             EXPECT_TRUE(t.PurifiedWater);    // field 89
             EXPECT_EQ(t.TapWaterCa, 0);      // field 90
             EXPECT_EQ(t.TapWaterMg, 0);      // field 91
             EXPECT_TRUE(t.LocallyDeleted);   // field 133 keeps the slot's value
         }},
    };
    for (const Case& c : cases) {
        QStringList fields = handFields();
        c.edit(fields);
        TTAnkRec tank = before;
        const RecordLineResult r = DecTankData2(joinTankLine(fields), tank);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.failedField, c.failedField) << c.what;
        c.check(tank);
    }

    // A line under 20 characters leaves the slot as it was.
    TTAnkRec tank = before;
    // Three framed fields of 6 characters each make 18, just under the limit.
    EXPECT_EQ(DecTankData2(QStringLiteral("<|1|> <|2|> <|3|> "), tank).status, RecordLineStatus::TooShort);
    EXPECT_TRUE(tank == before);
}

// An unencoded |> inside a text would close its field early and push the following values into the
// wrong members. Fields 61, 101 and 113 carry such texts here.
TEST(TankLine, FieldMarksInFreeTextsNoLongerShiftTheLine) {
    DecimalSeparatorScope point(QLatin1Char('.'));
    TTAnkRec tank = handLineTank();
    tank.note = QStringLiteral("pump a|>b, >5 l/h\r\nline two");
    tank.rezTraceTyp1 = QStringLiteral(">Iodine|>");
    tank.WaterchangeRecTxt = QStringLiteral("|>");
    const QString line = EncTAnkData2(tank);
    EXPECT_EQ(SplitRecordLine(line)->size(), 133);
    TTAnkRec back;
    ASSERT_TRUE(DecTankData2(line, back).ok());
    EXPECT_EQ(differingFields(back, tank), std::vector<int>{});
}

TEST(TankLine, ReadsAHandMadeCp1252FileWithUmlautsAndDecimalCommas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tank.txt"));
    {
        // The block closes the file before it is read, so the bytes are on disk by then.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Field 101 holds "Becken Küche" with the cp1252 byte 0xFC; reals with decimal commas.
        QByteArray bytes = kHandLine.toLatin1();
        // The literal is split because c is a hex digit: written in one piece, the escape would
        // run on into the next letter.
        ASSERT_TRUE(bytes.contains("K\xfc" "che"));
        f.write(bytes + "\r\n");
    }
    // The file has decimal commas while the user's separator is a point, so the reals below depend
    // on the reader accepting both.
    DecimalSeparatorScope point(QLatin1Char('.'));
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(path, lines));
    ASSERT_EQ(lines.size(), 1);
    TTAnkRec tank;
    ASSERT_TRUE(DecTankData2(lines[0], tank).ok());
    EXPECT_EQ(tank.note, QStringLiteral("Becken K\u00fcche\r\nzweite Zeile"));
    EXPECT_DOUBLE_EQ(tank.densityActual, 1.02319);
    EXPECT_DOUBLE_EQ(tank.ReferencePO4Ist, 0.08);
}

// Texts that once broke their line: each goes into the note (field 101) and the separate trace
// text (field 108) of a tank, through the written file and back; every field, those after the
// texts above all, reads back as it was.
TEST(TankLine, HostileTextsReadBackWithEveryLaterFieldIntact) {
    DecimalSeparatorScope comma(QLatin1Char(','));
    // Lone \r, lone \n and the pair must stay distinct, and a text that looks like a mark, such as
    // <@CR@>, must come back as those characters and not as a line break. The last text has
    // letters that cp1252 lacks.
    const QString texts[] = {
        QStringLiteral("\r> top-off"), QStringLiteral("\n> top-off"), QStringLiteral("dose 5 ml |\r> check"),
        QStringLiteral("a\rb"), QStringLiteral("a\nb"), QStringLiteral("a\r\nb"), QStringLiteral("\n\r"),
        QStringLiteral("ends with |"), QStringLiteral("|"), QStringLiteral(">"), QStringLiteral("|>"),
        QStringLiteral("<@CLOSE@>"), QStringLiteral("<@CR@>"), QStringLiteral("<@GT@>"), QStringLiteral("<@LF@>"),
        QStringLiteral("<@@>"), QStringLiteral("<@"), QStringLiteral("<"), QStringLiteral("<|"), QStringLiteral("@>"),
        QStringLiteral("<@U+0141@>"), QString(QChar(0)) + QStringLiteral("after a NUL"),
        QStringLiteral("\u0141\u00f3d\u017a Riff \u20ac"),
    };
    QTemporaryDir dir;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        TTAnkRec tank = handLineTank();
        tank.note = text;
        // The added | stands directly before the closing |>, so the splitter must not end the
        // field one character too soon.
        tank.RezSepTraceProdTxt = text + QStringLiteral("|");
        // The same file is used in each round, and the helper demands exactly one line, so writing
        // has to replace the old content.
        const QString path = dir.filePath(QStringLiteral("line.txt"));
        TTAnkRec back;
        ASSERT_TRUE(TankLineThroughAFile(path, tank, back));
        EXPECT_EQ(differingFields(back, tank), std::vector<int>{});
        // Field 102 comes right after the note and would be the first to shift.
        EXPECT_EQ(back.ContainerSizeT, 500);
    }
}

// Random texts of the characters that matter to the framing, between two fields.
TEST(RecordLineFuzz, AnyTextReadsBackAndKeepsTheNextField) {
    // Mostly the pieces of the marks themselves, so that short random texts often form whole or
    // broken ones.
    const QChar alphabet[] = {u'<', u'|', u'>', u'@', u'\r', u'\n', QChar(0), u'C', u'R', u'U', u'+', u'0', u' ', u'x', QChar(0x141)};
    // The fixed seed makes the round number in a failure message enough to find the text again. It
    // must not be 0, because xorshift would then yield nothing but zeros.
    TestRandom random(20240305u);
    for (int round = 0; round < 5000; ++round) {
        // Lengths run from 0 to 11, so empty texts are covered too.
        const QString text = random.text(alphabet, 12);
        // No space separates the two fields here, so the text's closing mark touches the next
        // opening one.
        const QString line = FrameField(EncodeRecordText(text)) + FrameField(QStringLiteral("the next field"));
        const QString stored = DecodeTextFileBytes(EncodeTextFileLines({line}));
        const QStringList lines = SplitTextLines(stored);
        // A raw line break left in the encoded text would split it into more than one line.
        ASSERT_EQ(lines.size(), 1) << round;
        const auto fields = SplitRecordLine(lines[0]);
        ASSERT_TRUE(fields.has_value()) << round;
        ASSERT_EQ(fields->size(), 2) << round << ": " << lines[0].toStdString();
        EXPECT_EQ(DecodeRecordText(fields->at(0)), text) << round;
        EXPECT_EQ(fields->at(1), QStringLiteral("the next field")) << round;
    }
}

// The difference of two 32-bit counts can need 33 bits, so it has to be taken in a wider type
// before the division.
TEST(TankLine, CountsAtTheEdgesOf32BitsDeriveWithoutOverflow) {
    QStringList f = handFields();
    // Without fields 130 to 132 the daily values come from the start, end and days set below.
    f = f.mid(0, 100);
    f[34] = QStringLiteral("-2147483648"); // Ca start
    f[35] = QStringLiteral("2147483647");  // Ca end
    f[36] = QStringLiteral("1");           // Ca days
    f[37] = QStringLiteral("2147483647");  // Mg start
    f[38] = QStringLiteral("-2147483648"); // Mg end
    f[39] = QStringLiteral("2");           // Mg days
    TTAnkRec tank;
    ASSERT_TRUE(DecTankData2(joinTankLine(f), tank).ok());
    // (-2147483648 - 2147483647) / 1; the result is negative because the end lies above the start.
    EXPECT_DOUBLE_EQ(tank.caAlkMgConsumptionCa, -4294967295.0);
    EXPECT_DOUBLE_EQ(tank.caAlkMgConsumptionMg, 4294967295.0 / 2);
    // Beyond 32 bits a count does not read.
    f[34] = QStringLiteral("-2147483649");
    // One below the smallest 32-bit value fails at its own field, f[34], which is number 35.
    EXPECT_EQ(DecTankData2(joinTankLine(f), tank).failedField, 35);
}
