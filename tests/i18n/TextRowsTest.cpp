// The English column as the rest of the program quotes it: captions, messages and hints that
// other modules read by row number must hold exactly these texts.
#include <gtest/gtest.h>

#include <QString>

#include "i18n/TextTable.h"

namespace {

// The table is filled once for the whole suite, not before each test. That works as long as the
// tests here just read it; a test that refills or completes the table would change what the later
// ones see.
class TextRows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FillUiTextTable();
        // Has to come after the filling, since row 837 reads as empty until it gets a version and
        // an address. The count of English rows below includes row 837 and would be one short
        // without this call. The values themselves do not matter here, because no quoted row
        // contains them.
        CompleteQuestionMailRow(QStringLiteral("1.0.0.0"), QStringLiteral("support@example.invalid"));
    }
};

// Serves both lists: in kQuoted the text is the whole cell, in the list of long texts it is just
// the beginning.
struct Quoted {
    int row;
    // UTF-8, to match what toStdString() returns. Row 572 holds two zero-width spaces before
    // "between"; they are written as escapes because they cannot be seen in an editor, and
    // retyping the sentence without them breaks the match.
    const char* english;
};

// Leading and trailing blanks, line breaks, quotation marks and spellings count.
const Quoted kQuoted[] = {
    {4, "Settings"},
    {78, "Tank name"},
    {160, "Calcium/Alcalinity within rated range"},
    {161, "Calcium/Alcalinity too high"},
    {164, "Alcalinity compared Ca too low"},
    {223, " per day"},
    {251, "comp. of sev. synth. seawater mixes"},
    {252, "Data given by manufacturer"},
    {326, "Remind me again after done + "},
    {353, "equals "},
    {394, "..results in aprox. "},
    {474, "Graphic files |*.JPG;*.JPEG;*.BMP;*.PNG;*.GIF"},
    {485, "A tank with this name already exits"},
    {542, "Self defined salt recipe"},
    {572, "Convert values \u200b\u200bbetween different units of measurement..."},
    {618, "Standard e-mail software couldn't be opened!"},
    {619, "In case you are using a WebMailer, generate and send following e-mail\r\n\r\n1) To       :"},
    {636, "Fish"},
    {640, "Other"},
    {681, "Automatically take over Water values while saving "},
    {696, "Measure more precisely with reference solutions"},
    {719, "You are logged in as: "},
    {720, "en"},
    {723, "You successfully logged in to Nimbo"},
    {743, "I hereby apply for the cancellation of my Nimbo (OrloCalculator) Acount of following Nimbo ID:  "},
    {805, "Failed to import!\r\nImage can not be saved."},
    {838, "File is in use.\r\nClose it before altering it!"},
    {882, "Maximum saturation for container "},
    {894, "The displayed measurement results of \"density\", \"specific gravity\" and \"conductivity\" are depending on the water temperature!\r\n\r\nWithout temperature of the measured water salt content (salinity)  can not be correctly specified\r\ntemperature of water during measurement must be indicated."},
    {900, "Currently selected tank: "},
    {987, "Invalid setting of containers for liquid solution\r\nCalculating the dosage was discontinued.\r\n\r\nCorrect settings?"},
    {1052, "With each change of consumption (permanent adaptation) new liquid solutions are calculated\r\nand must be appropriately mixed / used for correct dosage!\r\n\r\nUse these setting only if you can not use any other way of dosing!"},
    {1060, "By determining the consumption, your Ca, Alk and Mg levels now are probably too low.\r\nThat's why you should bring them again to the area you want, before starting the daily dosage!\r\n\r\nShould we calculate the required dosage?"},
    {1128, "      Click on your measurement tool"},
    {1152, "More Alk than Ca\r\n(This is absolutely normal!)"},
    {1180, "Imagesize is automatically reduced during saving.\r\nThis saves disk space and spoofs Nimbo updates.\r\nYour images proportions are retained."},
    {1183, " images resolution was reduced"},
    {1190, " [ml] per 100[L] raise Ca by 10mg/l"},
    {1227, "The recipe you want to use defines a stoichometrically balanced dosage.\r\n\r\nHowever, your previous consumption is not balanced stoichiometrically!"},
    {1292, "Correction of the read value by correction factor | value will be saved as: "},
    {1377, "Make sure that your PO4 value does not drop to 0.0! (Risk of rapid tissue loss of stone corals!)\r\nException: ULNS tanks with separate feeding of corals"},
    {1402, "Offset-\r\ncorrection"},
    {1407, "You can only use OrloCalculator to a limited extent.\r\n(SQL encrypted functions like Nimbo / e-mail are not usable)"},
    {1487, "Values at desired salinity"},
    {1745, "Installed version: "},
    {1758, "We need some information about your aquarium before you can start ...\r\n\r\nCreate a new aquarium in OrloCalculator now?"},
    {1798, "At least one of the concentrations in your aquarium\r\nis higher than the target value!\r\n\r\nWaterchanges with simultaneous adjustment\r\nof Ca,Alk,Mg values in the aquarium are not possible.\r\n\r\nRecommendation:\r\n- Stop dosing the element with excessive concentration\r\n- Wait until the concentration is reduced by consumption\r\n- (Optional water change with a salt mixture with not excessive values)"},
    {1907, "2.) Give us some details about your aquarium  ... "},
    {1912, "(You can add more aquariums later)"},
    {1937, " different aquariums saved"},
    {1957, "This ICP analysis data has already been imported.\r\nImport again?"},
    {1969, " of this ICP-provider."},
};

// Column 2 is passed explicitly, so the result does not depend on the language currently set. A
// failure names the row, and the loop goes on to report the other rows that differ.
TEST_F(TextRows, EnglishColumnHoldsTheQuotedTexts) {
    for (const Quoted& q : kQuoted)
        EXPECT_EQ(UiText(q.row, 2).toStdString(), q.english) << "row " << q.row;
}

// Rows whose English text other modules only begin to quote: the start must match.
TEST_F(TextRows, LongTextsBeginAsQuoted) {
    const Quoted begins[] = {
        {1048, "This is the amount of product to be dissolved within your container for the liquid solution."},
        {1498, "OrloCalculator (Recommended setting):\r\n"},
        {1890, "We recommend you to create an account!"},
        {1939, "Critical issue!"},
        {1404, "We are downloading some files for you from the internet"},
    };
    // An empty cell fails too, since an empty string does not start with a non-empty one. The line
    // break that closes the quoted part of row 1498 has to match as well.
    for (const Quoted& q : begins)
        EXPECT_TRUE(UiText(q.row, 2).startsWith(QString::fromUtf8(q.english))) << "row " << q.row;
}

// The program shows 1,450 rows of the first 2,000. All but the two empty ones (664, 752) have an
// English text (the unit rows their US unit, the composed rows 837 and 1291 theirs), and so have
// the four unit rows that nothing reads (151, 349, 350, 436).
TEST_F(TextRows, EveryShownRowHasAnEnglishText) {
    // The 1450 shown rows less the two empty ones, 664 and 752. Adding or removing an English text
    // at or below row 2000 changes the count, so this number has to move with it; rows above 2000
    // do not enter.
    const int kShownRowsWithText = 1448;
    // Added to the expected total because the loop counts each filled row, whether or not
    // something reads it.
    const int unreadUnitRows[] = {151, 349, 350, 436};
    int withEnglish = 0;
    // Empty cells are simply not counted, so rows without a text need no list of their own.
    for (int row = 1; row <= 2000; ++row) // the rows after 2000 are the program's own
        if (!UiText(row, 2).isEmpty()) ++withEnglish;
    // Checked one by one as well, so that a missing unit row is reported by its number and not
    // just as a wrong total.
    for (int row : unreadUnitRows) EXPECT_FALSE(UiText(row, 2).isEmpty()) << "row " << row;
    // 1448 + 4 = 1452. The cast keeps both sides signed, as std::size returns an unsigned type.
    EXPECT_EQ(withEnglish, kShownRowsWithText + static_cast<int>(std::size(unreadUnitRows)));
}

} // namespace
