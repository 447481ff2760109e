#include <gtest/gtest.h>
#include <QApplication>

#include <functional>

#include <QLabel>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/Numbers.h"
#include "core/Pictures.h"
#include "core/TankList.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "app/MainMenu.h"
#include "app/TForm1.h"
#include "app/TankMenu.h"
#include "support/TankSheetDriver.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/widgets/DateField.h"
#include "core/ui/TTankQSelectorForm.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/UnitSettingsPage.h"
#include "dosing/ui/KalkwasserPage.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/TanksToDeleteNimbo.h"
#include "storage/CalendarFile.h"
#include "storage/TankLine.h"
#include "storage/TextFile.h"
#include "support/TypedDate.h"

namespace {

// The sync service as the tank switch sees it: every call is written to the log.
class RecordingSync : public TankSyncServices {
public:
    // Keeps references to the fixture's log and form, so entries written here and by the settings
    // writer land in one sequence.
    explicit RecordingSync(std::vector<QString>& log, TForm1& form) : log_(log), form_(form) {}
    bool loggedIn = true;
    bool uploadsSucceed = true;
    bool NimboLoggedIn() override { return loggedIn; }
    // The call is logged before its outcome is decided, so a refused upload shows up in the log
    // too. On failure it returns before touching the record, which leaves HasChanged and the
    // picture marks set for another try.
    bool SaveTankData_Nimbo(AppState& s, int TI, bool SaveData, bool, bool DeletePics) override {
        log_.push_back(QStringLiteral("upload ") + s.TankList[TI].name + (DeletePics ? QStringLiteral(" picture") : QString()));
        if (!loggedIn || !uploadsSucceed) return false;
        // The pending mark goes only when the data itself was to be saved; a call with SaveData
        // false leaves it standing.
        if (SaveData) s.TankList[TI].HasChanged = false;
        // Both service copies of the photo deleted: its identifiers go with them.
        if (DeletePics) {
            s.TankList[TI].PicDeleted = false;
            s.TankList[TI].pictureID.clear();
            s.TankList[TI].thumbID.clear();
        }
        return true;
    }
    // Also logs the tank name the sheet shows at this moment, which lets a test prove that the new
    // tank was painted before its journals were asked for.
    int LoadAllJournalsFromNimbo(AppState& s, const QString& id) override {
        log_.push_back(QStringLiteral("journals ") + name(s, id) + QStringLiteral(" shown:") + form_.pages.get<TanksTab>()->LTanksName->text());
        return 0;
    }
    int AddAllMatching_Nimbo_Measurements(AppState& s, const QString& id, int) override {
        log_.push_back(QStringLiteral("measurements ") + name(s, id));
        return 0;
    }
    int AddAllMatching_Nimbo_DocuPics(AppState& s, const QString& id) override {
        log_.push_back(QStringLiteral("pictures ") + name(s, id));
        return 0;
    }
    // Logs how many calendar entries are loaded at this moment; a count of 0 shows that the
    // calendar of the new tank has not been read yet.
    void AddAllMatching_Nimbo_Animals(AppState& s, const QString& id) override {
        log_.push_back(QStringLiteral("animals ") + name(s, id) + QStringLiteral(" calendar:%1").arg(s.LocalCalendar.count()));
    }

private:
    // Turns a tank ID into the tank's name for readable log lines. Looks only at the first
    // TankCount slots, so an ID that belongs to no current tank gives "?".
    static QString name(AppState& s, const QString& id) {
        for (int i = 0; i < s.TankCount; ++i)
            if (s.TankList[i].TankID == id) return s.TankList[i].name;
        return QStringLiteral("?");
    }
    std::vector<QString>& log_;
    TForm1& form_;
};

// Fixture with one prepared form, the recording service and scripted answers to message boxes. A
// test changes answer, rec or the form responder to steer what the form meets next.
class Tanks : public ::testing::Test {
protected:
    void SetUp() override {
        prepare(form);
        auto sync = std::make_unique<RecordingSync>(log, form);
        // The raw pointer is taken before the move, because ownership passes to the form; rec
        // stays usable for as long as the form keeps this service.
        rec = sync.get();
        form.Sync = std::move(sync);
        // Each message box is noted by its text and answered with the value answer has at that
        // moment, so a test can change the reply between two clicks.
        SetDialogResponder([this](const DialogRecord& d) {
            messages.push_back(d.text);
            return answer;
        });
    }
    // The responder from SetUp refers to this fixture, so it is replaced before the fixture goes
    // away. A message box that appears after this point counts as a failure and is answered with
    // cancel.
    void TearDown() override {
        SetFormResponder({});
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
    }
    // Takes the form as a parameter so that a test can set up a second form on the same folder and
    // play a restart of the program.
    void prepare(TForm1& f) {
        f.State.DataFolder = dir.path();
        f.State.Folders.DefaultDataFolder = dir.path();
        f.State.IsFirstStart = false;
        f.State.MainGuiReady = true;
        // The settings file: one tank line a line, as the settings stage reads and writes it.
        f.Ctx.Services.SaveIniFile = [this, &f] {
            // Saving is logged next to the service calls, which makes its place between upload and
            // loading checkable.
            log.push_back(QStringLiteral("settings saved"));
            QStringList lines;
            for (int i = 0; i < f.State.TankCount; ++i)
                lines << f.State.TankList[i].name + QLatin1Char('\t') + EncTAnkData2(f.State.TankList[i]);
            WriteTextFileLines(dir.filePath(QStringLiteral("tanks.ini")), lines);
        };
        // Returns false when the file cannot be read. Otherwise the number of lines becomes the
        // number of tanks, so the writer must put exactly one line per tank.
        f.Ctx.Services.LoadIniFile = [this, &f] {
            QStringList lines;
            if (!ReadTextFileLines(dir.filePath(QStringLiteral("tanks.ini")), lines)) return false;
            f.State.TankCount = static_cast<int>(lines.size());
            for (int i = 0; i < lines.size(); ++i) {
                // The first tab ends the name and the encoded record follows it. The name is set
                // after decoding, so it is the one in front of the tab that counts.
                const qsizetype tab = lines[i].indexOf(QLatin1Char('\t'));
                DecTankData2(lines[i].mid(tab + 1), f.State.TankList[i]);
                f.State.TankList[i].name = lines[i].left(tab);
            }
            return true;
        };
    }
    void addTank(const QString& name, double vol = 500) { AddTankAsUser(form, name, vol); }
    void select(int i) { SelectTankAsUser(form, i); }
    TTAnkRec& slot(int i) { return form.State.TankList[i]; }
    QString tankFolder(int i) { return dir.filePath(slot(i).TankID); }

    // Declared before form and therefore destroyed after it, so the folder still exists while the
    // form is being taken down.
    QTemporaryDir dir;
    TForm1 form;
    RecordingSync* rec = nullptr;
    std::vector<QString> log;
    std::vector<QString> messages;
    // Yes is the default reply, which lets deletions go through without extra setup.
    int answer = mrYes;
};

} // namespace

// Walks one form through the whole life of three tanks. The steps build on each other: the slots
// checked after the deletion hold what the edit before it stored.
TEST_F(Tanks, AddEditAndDelete) {
    EXPECT_FALSE(form.pages.get<TanksTab>()->PanTankdata->isVisibleTo(form.SettingsTabs[SettingsTab::Tanks]));
    addTank(QStringLiteral("Reef"), 400);
    addTank(QStringLiteral("Nano"), 60);
    addTank(QStringLiteral("Lagoon"), 900);
    ASSERT_EQ(form.State.TankCount, 3);
    EXPECT_EQ(form.pages.get<TTanksModel>()->TankNames(), (QStringList{QStringLiteral("Reef"), QStringLiteral("Nano"), QStringLiteral("Lagoon")}));
    EXPECT_EQ(form.State.CurrentTankIndex, 2) << "an added tank becomes current";
    EXPECT_DOUBLE_EQ(slot(0).Vol, 400);
    EXPECT_EQ(slot(0).tankShape, 1);
    EXPECT_EQ(slot(0).laenge, 1020);
    EXPECT_EQ(slot(0).laenge2, 0);
    EXPECT_NE(slot(0).TankID, slot(1).TankID);
    // Accepts a length of 57 or 58 and nothing else: for 58 the comparison adds 1 and expects 58,
    // for any other length it expects 57.
    EXPECT_EQ(slot(0).TankID.size(), 57 + (slot(0).TankID.size() == 58));
    EXPECT_EQ(form.pages.get<TanksTab>()->SIMyTanks->value(), 3);
    // With several tanks the menu shows the changer and hides the picture meant for a single one.
    EXPECT_TRUE(form.MainMenu->TankMenu->ImgTankChanger->isVisibleTo(&form));
    EXPECT_FALSE(form.MainMenu->TankMenu->ImgTankOnly->isVisibleTo(&form));
    EXPECT_EQ(form.MainMenu->TankMenu->LTanknameChoosen->text(), QStringLiteral("Lagoon [900 l]"));

    // Edit the second tank's master data.
    select(1);
    // Plays the user inside the edit form. The name is typed with blanks around it to show that
    // they are trimmed before it is stored.
    SetFormResponder([](QDialog& d) {
        auto& f = static_cast<TNewTankForm&>(d);
        EXPECT_EQ(f.EMyTankName->text(), QStringLiteral("Nano"));
        // The confirm button carries tag 2 when the form was opened to edit a tank.
        EXPECT_EQ(Tag(f.BtnConfirmTankChange), 2);
        f.EMyTankName->setText(QStringLiteral("  Nano cube "));
        f.SEMytankWWVol->setValue(12);
        f.PCTankType->setCurrentIndex(2);
        // The second length belongs to the page of shape 2, which was chosen just before. It was 0
        // for the tank as added and must arrive in the record as 620.
        f.DimField(2, TNewTankForm::L2)->setValue(620);
        f.BtnConfirmTankChangeClick();
        return 1;
    });
    form.pages.get<TanksTab>()->LTanksNameClick();
    EXPECT_EQ(slot(1).name, QStringLiteral("Nano cube"));
    EXPECT_EQ(form.pages.get<TanksTab>()->CBoxMyTanks->itemText(1), QStringLiteral("Nano cube"));
    EXPECT_DOUBLE_EQ(slot(1).WWvol, 12);
    EXPECT_EQ(slot(1).tankShape, 2);
    EXPECT_EQ(slot(1).laenge2, 620);

    // Delete the first tank: the others move down with their stamps, the freed slot starts afresh.
    form.State.NimboStamps[1].Measurements = 44000;
    // The stamps are set on slots 1 and 2 so that the move can be seen: after slot 0 is deleted,
    // they must be found in slots 0 and 1.
    form.State.NimboStamps[2].Pictures = 45000;
    // Makes sure the folder is there, so that its absence afterwards proves the deletion removed
    // it.
    ASSERT_TRUE(QDir().mkpath(tankFolder(0)));
    // ID and folder are read now, because after the deletion slot 0 holds the tank that moved down
    // into it.
    const QString deletedID = slot(0).TankID;
    const QString deletedFolder = tankFolder(0);
    // Without a login the service cannot be told of the deletion, so the ID has to end up in the
    // file of tanks still to be deleted there.
    rec->loggedIn = false;
    select(0);
    form.pages.get<TanksTab>()->DeleteSelectedTank();
    EXPECT_EQ(messages.back(), UiText(92));
    EXPECT_EQ(form.pages.get<TTanksModel>()->TankNames(), (QStringList{QStringLiteral("Nano cube"), QStringLiteral("Lagoon")}));
    EXPECT_EQ(form.State.TankCount, 2);
    EXPECT_EQ(form.State.NimboStamps[0].Measurements, 44000);
    EXPECT_EQ(form.State.NimboStamps[1].Pictures, 45000);
    // Three tanks became two, so slot 2 is the freed one; it must equal a fresh start slot and
    // keep nothing of the tank that moved out of it.
    EXPECT_EQ(slot(2), StartSlot());
    EXPECT_FALSE(QDir(deletedFolder).exists());
    QStringList pending;
    ASSERT_TRUE(ReadTextFileLines(dir.filePath(TanksToDeleteFileName), pending));
    EXPECT_EQ(pending, QStringList{deletedID}) << "not logged in: deleted on the service later";
    EXPECT_EQ(form.State.CurrentTankIndex, 0);
    EXPECT_EQ(form.pages.get<TanksTab>()->LTanksName->text(), QStringLiteral("Nano cube"));

    // Deleting the others leaves the empty state, and a calculator page asks for a tank.
    form.pages.get<TanksTab>()->DeleteSelectedTank();
    // No selection is needed between these calls, since a deletion leaves another tank selected as
    // long as one is left.
    form.pages.get<TanksTab>()->DeleteSelectedTank();
    EXPECT_EQ(form.State.TankCount, 0);
    // With no tank left the current index is -1, so code that indexes the tank list with it has to
    // check first.
    EXPECT_EQ(form.State.CurrentTankIndex, -1);
    EXPECT_EQ(form.pages.get<TanksTab>()->SIMyTanks->text(), QStringLiteral("0")) << "the badge counts the tanks that are left";
    EXPECT_TRUE(form.MainMenu->TankMenu->LNoTankYet->isVisibleTo(&form));
    EXPECT_FALSE(form.MainMenu->TankMenu->LTanknameChoosen->isVisibleTo(&form));
    EXPECT_FALSE(form.pages.get<TanksTab>()->PanTankdata->isVisibleTo(form.SettingsTabs[SettingsTab::Tanks]));
    answer = mrNo;
    EXPECT_FALSE(form.CheckIfTanksAreAvailable(true));
    EXPECT_EQ(messages.back(), UiText(1758));
}

// The form shows when a tank's master data last changed; a tank being added has no such date.
TEST_F(Tanks, TheFormShowsNoLastChangeForATankBeingAdded) {
    // Filled inside the responder, because the label's text is wanted as it stands while the form
    // is open for adding.
    QString shownWhenAdding;
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TNewTankForm&>(d);
        shownWhenAdding = f.LLastChanged->text();
        f.EMyTankName->setText(QStringLiteral("Reef"));
        f.BtnConfirmTankChangeClick();
        return 1;
    });
    form.pages.get<TanksTab>()->ImgTankAddClick();
    ASSERT_EQ(form.State.TankCount, 1);
    EXPECT_EQ(shownWhenAdding, QString());
    // A fixed moment is written straight into the record, so the text expected below does not
    // depend on when the test runs.
    slot(0).lastChanged = EncodeDateTime(2024, 3, 5, 14, 30);
    QString shownWhenEditing;
    SetFormResponder([&](QDialog& d) {
        // The form is only read here and not confirmed, so the record keeps the date just given to
        // it.
        shownWhenEditing = static_cast<TNewTankForm&>(d).LLastChanged->text();
        return 0;
    });
    form.pages.get<TanksTab>()->LTanksNameClick();
    EXPECT_EQ(shownWhenEditing, QStringLiteral("05.03.2024 14:30"));
}

// The user clicks into the day, the month and the year of the date the tank was set up and types
// each: the tank is saved with that date, a new one and an edited one alike.
TEST_F(Tanks, ADateTypedIntoTheFormIsTheTanksDate) {
    // Dates are compared as ISO text, which a failed check prints in readable form.
    const auto iso = [](const QDate& d) { return d.toString(Qt::ISODate).toStdString(); };
    // Takes just the date part of the stored value, so a time of day in it does not disturb the
    // comparison.
    const auto shown = [&](int i) { return iso(TDateTimeToQDateTime(slot(i).established).date()); };
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TNewTankForm&>(d);
        EXPECT_TRUE(ShowOnScreen(f));
        f.EMyTankName->setText(QStringLiteral("Reef"));
        ClickAndTypeDate(f.DatePickerTankEstablished, QDate(2019, 5, 31));
        f.BtnConfirmTankChangeClick();
        return 1;
    });
    form.pages.get<TanksTab>()->ImgTankAddClick();
    ASSERT_EQ(form.State.TankCount, 1);
    EXPECT_EQ(shown(0), iso(QDate(2019, 5, 31)));
    // Only the day typed: the month and the year stay.
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TNewTankForm&>(d);
        EXPECT_TRUE(ShowOnScreen(f));
        // From 31 May 2019 the day alone becomes 5, so 5 May 2019 is expected.
        ClickAndType(f.DatePickerTankEstablished, QDateTimeEdit::DaySection, "05");
        f.BtnConfirmTankChangeClick();
        return 1;
    });
    form.pages.get<TanksTab>()->LTanksNameClick();
    EXPECT_EQ(shown(0), iso(QDate(2019, 5, 5)));
    SetFormResponder({});
}

// Checks the upper limit of the tank list from both sides: refused when full, accepted again once
// a slot is free.
TEST_F(Tanks, TheFiftyFirstTankIsRefused) {
    // The list is filled directly in the state instead of through the form. The chooser knows
    // nothing of these tanks until FillTankChooser brings it into line.
    form.State.TankCount = MaxTanks;
    for (int i = 0; i < MaxTanks; ++i) slot(i).name = QStringLiteral("T%1").arg(i);
    form.pages.get<TTanksModel>()->FillTankChooser(0);
    // The limit has to be checked before the form is opened, so an opened form is itself a
    // failure.
    SetFormResponder([](QDialog&) {
        ADD_FAILURE() << "the form must not open";
        return 0;
    });
    form.pages.get<TanksTab>()->ImgTankAddClick();
    // Comparing the whole list means that exactly one box appeared, with this text.
    EXPECT_EQ(messages, std::vector<QString>{UiText(484)});
    EXPECT_EQ(form.State.TankCount, MaxTanks);
    // After one deletion a tank can be added again, into slot 49.
    select(10);
    // Tanks 11 to 49 move down to 10 to 48, which leaves slot 49 as the free one at the end.
    form.pages.get<TanksTab>()->DeleteSelectedTank();
    addTank(QStringLiteral("Again"));
    EXPECT_EQ(slot(49).name, QStringLiteral("Again"));
    EXPECT_EQ(form.State.TankCount, MaxTanks);
}

// A name must hold something other than blanks and must not belong to another tank, both when
// adding and when editing. Each case names the text table row of the expected message.
TEST_F(Tanks, NamesAreChecked) {
    addTank(QStringLiteral("Reef"));
    addTank(QStringLiteral("Nano"));
    const struct { const char* what; int mode; QString name; int row; } cases[] = {
        {"add without a name", 1, QStringLiteral("   "), 486},
        {"add a name that exists", 1, QStringLiteral("Reef"), 485},
        {"edit to an empty name", 2, QStringLiteral("  "), 486},
        {"edit to another tank's name", 2, QStringLiteral("Reef"), 485},
    };
    for (const auto& c : cases) {
        messages.clear();
        // Selects Nano, so in the edit cases the name Reef belongs to a different tank.
        select(1);
        SetFormResponder([&](QDialog& d) {
            auto& f = static_cast<TNewTankForm&>(d);
            f.EMyTankName->setText(c.name);
            f.BtnConfirmTankChangeClick();
            // The same result as in a confirmed edit is returned, so the unchanged list below must
            // come from the name check and not from the responder.
            return 1;
        });
        if (c.mode == 1) form.pages.get<TanksTab>()->ImgTankAddClick();
        else form.pages.get<TanksTab>()->LTanksNameClick();
        EXPECT_EQ(messages, std::vector<QString>{UiText(c.row)}) << c.what;
        EXPECT_EQ(form.pages.get<TTanksModel>()->TankNames(), (QStringList{QStringLiteral("Reef"), QStringLiteral("Nano")})) << c.what;
        EXPECT_EQ(form.State.TankCount, 2) << c.what;
    }
}

// Fixes the order of a tank switch. The old tank's data must be uploaded and saved before anything
// of the new tank is loaded.
TEST_F(Tanks, ASwitchSavesTheOldTankThenPaintsAndLoadsTheNewOne) {
    addTank(QStringLiteral("A"));
    addTank(QStringLiteral("B"));
    // B's calendar on disk.
    TCalRec task;
    task.date = EncodeDateTime(2024, 5, 1, 10);
    task.Comment = QStringLiteral("Change filter");
    ASSERT_TRUE(QDir().mkpath(tankFolder(1)));
    // One entry is put into the calendar file of B before the switch, so a count of 1 afterwards
    // can only mean the file was read.
    ASSERT_TRUE(WriteTextFileLines(QDir(tankFolder(1)).filePath(CalendarFileName), {EncCal(task)}));
    select(0);
    form.pages.get<TanksTab>()->SE_TapwaterCa->setValue(250); // an edit of tank A
    ASSERT_TRUE(slot(0).HasChanged);
    // Adding the tanks and selecting A have logged calls too; clearing leaves just the switch from
    // A to B.
    log.clear();
    select(1);
    // "shown:B" proves that B was painted before its journals were loaded, and "calendar:0" that
    // the animals were fetched before the calendar.
    const std::vector<QString> expected = {
        QStringLiteral("upload A"),         QStringLiteral("settings saved"),
        QStringLiteral("journals B shown:B"), QStringLiteral("measurements B"),
        QStringLiteral("pictures B"),       QStringLiteral("animals B calendar:0"),
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(form.State.LocalCalendar.count(), 1) << "the calendar is loaded last";
    EXPECT_EQ(slot(0).TapWaterCa, 250);
    EXPECT_EQ(form.State.LastTankID, slot(1).TankID);
    EXPECT_TRUE(form.State.NimboDataMerged);
}

// The switch through the tanks model alone, as the service stage and the quick selector run it:
// the old tank is saved with the unit system chosen for it, the new one brings its own, and the
// calculator pages show its volume in it (300 l in SI; 500 l / 3.785411784 = 132.09 gal).
TEST_F(Tanks, TheModelSwitchesTanksAndTheCalculatorPagesShowTheNewVolume) {
    // The record counts unit systems from 0 and the running state from 1: UsedUnitSystem 0 goes
    // with system 1 (SI), and 1 with system 2 (US).
    GiveTanks(form, 2, [](TTAnkRec& t, int i) {
        t.name = i == 0 ? QStringLiteral("Reef") : QStringLiteral("Nano");
        t.Vol = i == 0 ? 500 : 300;
        t.UsedUnitSystem = 0;
    });
    // The same label is read after every switch, so it also shows that the page is refreshed
    // without being opened.
    QLabel* volume = form.pages.get<KalkwasserPage>()->LKalkTankVol;
    // The page writes the volume with the user's decimal separator.
    const auto inLocale = [](QString text) { return text.replace(QLatin1Char('.'), LocaleDecimalSeparator()); };
    ASSERT_EQ(volume->text(), inLocale(QStringLiteral("500.0 L")));
    form.pages.get<TUnitSettingsModel>()->chooseUnitSystem(2);
    ASSERT_EQ(volume->text(), inLocale(QStringLiteral("132.1 gal")));
    ASSERT_TRUE(slot(0).HasChanged) << "a unit chosen for the tank is an edit of it";
    std::vector<QString> events;
    // Both signals write into one list, which makes their relative order visible.
    QObject::connect(form.pages.get<TTanksModel>(), &TTanksModel::tankListChanged, &form, [&events] { events.push_back(QStringLiteral("list")); });
    QObject::connect(form.pages.get<TTanksModel>(), &TTanksModel::currentTankChanged, &form, [&events](int TI) { events.push_back(QStringLiteral("current %1").arg(TI)); });
    log.clear();

    form.pages.get<TTanksModel>()->chooseTank(1);
    EXPECT_EQ(form.State.CurrentTankIndex, 1);
    EXPECT_EQ(form.pages.get<TTanksModel>()->StatusTankNumber, 1);
    EXPECT_EQ(form.State.Units.System, 1) << "the new tank brings its unit system";
    EXPECT_EQ(form.pages.get<TUnitSettingsModel>()->UnitSystemChoice(), 1);
    EXPECT_TRUE(form.pages.get<UnitSettingsPage>()->RB_SI_Units->isChecked());
    EXPECT_EQ(volume->text(), inLocale(QStringLiteral("300.0 L")));
    EXPECT_EQ(form.pages.get<TanksTab>()->CBoxMyTanks->currentText(), QStringLiteral("Nano")) << "the sheet's chooser shows the model";
    EXPECT_EQ(slot(0).UsedUnitSystem, 1) << "the old tank was saved in US units";
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), QStringLiteral("upload Reef"));
    // At least two events are required here, since the next checks look at the last and the one
    // before it.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), QStringLiteral("current 1")) << "the current tank is told last, after the tank list";
    EXPECT_EQ(events[events.size() - 2], QStringLiteral("list"));

    // Going back restores the US units saved with Reef on the way out, so its 500 l read 132.1 gal
    // again without a new choice.
    form.pages.get<TTanksModel>()->chooseTank(0);
    EXPECT_EQ(form.State.Units.System, 2);
    EXPECT_TRUE(form.pages.get<UnitSettingsPage>()->RB_US_Units->isChecked());
    EXPECT_EQ(volume->text(), inLocale(QStringLiteral("132.1 gal")));
}

// The chooser of the model selects as a list does when a tank is added, renamed or removed.
TEST_F(Tanks, TheModelsChooserSelectsAsAListDoes) {
    // One change to the chooser, with the names and the selected index expected after it.
    struct Case {
        const char* what;
        std::function<void(TTanksModel&)> change;
        QStringList names;
        int index;
    };
    // Every case starts from A, B, C with B selected (index 1). Removing A shifts the selection to
    // 0 so that it stays on B; removing B keeps index 1, which is now C; removing a selected last
    // tank steps back from 2 to 1. Appending selects the new tank only when the list was empty.
    const Case cases[] = {
        {"the first tank added to none", [](TTanksModel& m) { m.removeTank(0); m.removeTank(0); m.removeTank(0); m.appendTank("X"); }, {"X"}, 0},
        {"one added to three", [](TTanksModel& m) { m.appendTank("D"); }, {"A", "B", "C", "D"}, 1},
        {"renamed", [](TTanksModel& m) { m.renameTank(1, "Bb"); }, {"A", "Bb", "C"}, 1},
        {"one before the selection removed", [](TTanksModel& m) { m.removeTank(0); }, {"B", "C"}, 0},
        {"one after the selection removed", [](TTanksModel& m) { m.removeTank(2); }, {"A", "B"}, 1},
        {"the selection removed", [](TTanksModel& m) { m.removeTank(1); }, {"A", "C"}, 1},
        {"the last and selected removed", [](TTanksModel& m) { m.SelectTank(2); m.removeTank(2); }, {"A", "B"}, 1},
        {"no tank selected beyond the list", [](TTanksModel& m) { m.SelectTank(3); }, {"A", "B", "C"}, -1},
    };
    for (const Case& c : cases) {
        // The tanks are given anew for each case, so no case depends on what the one before it
        // left behind.
        GiveTanks(form, 3, [](TTAnkRec& t, int i) { t.name = QString(QChar(u'A' + i)); });
        form.pages.get<TTanksModel>()->SelectTank(1);
        c.change(*form.pages.get<TTanksModel>());
        EXPECT_EQ(form.pages.get<TTanksModel>()->TankNames(), c.names) << c.what;
        EXPECT_EQ(form.pages.get<TTanksModel>()->ItemIndex(), c.index) << c.what;
        // The sheet's chooser shows the same.
        QStringList shown;
        for (int i = 0; i < form.pages.get<TanksTab>()->CBoxMyTanks->count(); ++i) shown << form.pages.get<TanksTab>()->CBoxMyTanks->itemText(i);
        EXPECT_EQ(shown, c.names) << c.what;
        EXPECT_EQ(form.pages.get<TanksTab>()->CBoxMyTanks->currentIndex(), c.index) << c.what;
    }
}

// An edit on the sheet does two separate things: it marks the tank as changed and it copies the
// page into the record. The mark is set even while GuiUpdating holds the copy back.
TEST_F(Tanks, ThePerTankEditCopiesOnlyWhenThePagesShowTheTank) {
    addTank(QStringLiteral("A"));
    addTank(QStringLiteral("B"));
    select(1);
    slot(1).HasChanged = false;
    TanksTab& s = *form.pages.get<TanksTab>();

    form.State.GuiUpdating = true;
    s.SE_TapwaterMg->setValue(410);
    EXPECT_TRUE(slot(1).HasChanged);
    EXPECT_EQ(slot(1).TapWaterMg, 400) << "no copy while code changes linked controls";
    form.State.GuiUpdating = false;

    // The second condition for the copy is tested alone, with GuiUpdating already back to false.
    form.State.TankGuiReady = false;
    s.SE_TapwaterMg->setValue(420);
    EXPECT_EQ(slot(1).TapWaterMg, 400) << "no copy before the tank is painted";
    form.State.TankGuiReady = true;

    slot(1).HasChanged = false;
    // Item 1 stands for tap water, so PurifiedWater becomes false. The copy takes along the
    // magnesium of 420 that was typed while copying was blocked.
    s.RGFreshwater->setItemIndex(1);
    EXPECT_TRUE(slot(1).HasChanged);
    EXPECT_FALSE(slot(1).PurifiedWater);
    EXPECT_EQ(slot(1).TapWaterMg, 420) << "each copy takes every field of the page";
    EXPECT_EQ(slot(1).UID, QStringLiteral("1"));
    EXPECT_FALSE(slot(0).HasChanged) << "only the chooser's tank is marked";
}

// Follows one value, calcium 123 in tank A, through the record, two switches, the settings file
// and a second form.
TEST_F(Tanks, AnEditSurvivesSwitchesAndARestart) {
    addTank(QStringLiteral("A"));
    addTank(QStringLiteral("B"));
    form.State.StartupDone = true;
    select(0);
    form.pages.get<TanksTab>()->SE_TapwaterCa->setValue(123);
    select(1);
    // B still shows its own 300, so the edit of A did not leak into the next tank.
    EXPECT_EQ(form.pages.get<TanksTab>()->SE_TapwaterCa->Value(), 300);
    select(0);
    EXPECT_EQ(form.pages.get<TanksTab>()->SE_TapwaterCa->Value(), 123);
    select(1); // saves A once more
    form.FormClose();

    // A second form on the same folder plays the restarted program; what it knows about the tanks
    // comes from the file.
    TForm1 again;
    prepare(again);
    // The main window counts as not ready while the settings are read, and as ready again before
    // the paint stage runs.
    again.State.MainGuiReady = false;
    ASSERT_TRUE(again.Ctx.Services.LoadIniFile());
    again.State.MainGuiReady = true;
    // Tank B was current at closing, but the start selects the index given here, so A is expected.
    again.State.SelectedTankAtStart = 0;
    again.Ctx.Steps.PaintStage.run();
    EXPECT_EQ(again.pages.get<TTanksModel>()->TankNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(again.State.CurrentTankIndex, 0);
    EXPECT_EQ(again.pages.get<TanksTab>()->SE_TapwaterCa->Value(), 123);
    EXPECT_EQ(again.State.TankList[0].TapWaterCa, 123);
}

// HasChanged doubles as the reminder that an upload is due. A failure must leave it set, and
// painting a tank's values into the editors must not set it.
TEST_F(Tanks, AFailedUploadKeepsItsPendingMark) {
    addTank(QStringLiteral("A"));
    addTank(QStringLiteral("B"));
    form.State.StartupDone = true;
    select(0);
    form.pages.get<TanksTab>()->SE_TapwaterCa->setValue(260);
    rec->uploadsSucceed = false;
    select(1);
    EXPECT_TRUE(slot(0).HasChanged);
    select(0);
    EXPECT_TRUE(slot(0).HasChanged) << "selected again, it still waits for its upload";
    EXPECT_FALSE(slot(1).HasChanged) << "painting a tank is no edit";
    // No new edit follows, so the upload logged by the next switch can only come from the mark
    // that was kept.
    rec->uploadsSucceed = true;
    log.clear();
    select(1);
    EXPECT_EQ(log.front(), QStringLiteral("upload A"));
    EXPECT_FALSE(slot(0).HasChanged);
}

// Covers a tank picture from choosing the file to its removal on the service. The identifier has
// to outlive the local file, since the service needs it to find its copy.
TEST_F(Tanks, ATankPictureDeletedOfflineIsDeletedOnTheServiceLater) {
    addTank(QStringLiteral("A"));
    rec->loggedIn = false;
    const QString source = dir.filePath(QStringLiteral("photo.png"));
    QImage img(64, 48, QImage::Format_RGB888);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(source));
    // Takes the place of the file dialog by returning a path directly.
    form.pages.get<TanksTab>()->ChooseTankPicture = [&] { return source; };
    form.pages.get<TanksTab>()->ImgTankImageAddClick();
    const QString picID = slot(0).pictureID;
    ASSERT_FALSE(picID.isEmpty());
    // The picture is kept in the tank's folder as a .jpg named after its identifier, although the
    // chosen file was a .png.
    const QString file = QDir(tankFolder(0)).filePath(picID + QStringLiteral(".jpg"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(slot(0).PicFileToBeUploaded);
    EXPECT_TRUE(form.pages.get<TanksTab>()->ImgEnTankPic->isVisibleTo(form.pages.get<TanksTab>()->PanTankdata));

    // An empty path is what a cancelled file dialog amounts to.
    form.pages.get<TanksTab>()->ChooseTankPicture = [] { return QString(); };
    slot(0).HasChanged = false;
    form.pages.get<TanksTab>()->ImgTankImageAddClick();
    EXPECT_EQ(slot(0).pictureID, picID) << "a cancelled dialog changes nothing";
    EXPECT_FALSE(slot(0).HasChanged);

    // This question is confirmed with OK, not with the fixture's default of Yes.
    answer = mrOk;
    form.pages.get<TanksTab>()->ImgTankImageDeleteClick();
    EXPECT_EQ(messages.back(), UiText(517));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(form.pages.get<TanksTab>()->ImgEnTankPic->isVisibleTo(form.pages.get<TanksTab>()->PanTankdata));
    EXPECT_TRUE(slot(0).PicDeleted);
    EXPECT_EQ(slot(0).pictureID, picID) << "kept for the deletion on the service";
    EXPECT_TRUE(slot(0).HasChanged);
    EXPECT_FALSE(slot(0).PicFileToBeUploaded);

    // Once logged in, a second click sends the waiting deletion. The service then clears the mark
    // and the identifiers, which the next two checks look for.
    rec->loggedIn = true;
    form.pages.get<TanksTab>()->ImgTankImageDeleteClick();
    EXPECT_FALSE(slot(0).PicDeleted);
    EXPECT_TRUE(slot(0).pictureID.isEmpty());
}

TEST_F(Tanks, TheQuickSelectorShowsTheOtherTanks) {
    addTank(QStringLiteral("A"), 450);
    addTank(QStringLiteral("B"));
    select(0);
    TTankQSelectorForm& q = form.pages.get<TanksTab>()->TankQSelectorForm();
    q.FormShow();
    EXPECT_EQ(q.windowTitle(), UiText(900) + QStringLiteral("[A]"));
    ASSERT_EQ(q.SGTankSelector->rowCount(), 2);
    // The row of the current tank is hidden rather than left out, so row numbers stay equal to
    // tank indexes.
    EXPECT_TRUE(q.SGTankSelector->isRowHidden(0));
    EXPECT_FALSE(q.SGTankSelector->isRowHidden(1));
    EXPECT_EQ(q.SGTankSelector->item(1, 0)->text(), QStringLiteral("B"));
    // The arguments are column and row: (0, 1) picks row 1 and thus tank B.
    q.SGTankSelectorSelectCell(0, 1);
    EXPECT_EQ(form.State.CurrentTankIndex, 1);
    q.SGTankSelectorSelectCell(0, 0);
    EXPECT_EQ(form.State.CurrentTankIndex, 1) << "locked until the next showing";
}

// Under US units the volumes are gallons with a decimal: each column is wide enough for them.
TEST_F(Tanks, TheQuickSelectorShowsWholeVolumesUnderEitherUnits) {
    addTank(QStringLiteral("A"), 450);
    // A long name next to a large volume makes the columns compete for width.
    addTank(QStringLiteral("Display reef in the living room"), 3800);
    addTank(QStringLiteral("C"), 120);
    form.State.TankList[1].WWvol = 380;
    select(0);
    for (const int system : {2, 1}) {
        form.State.Units.System = system;
        TTankQSelectorForm& q = form.pages.get<TanksTab>()->TankQSelectorForm();
        q.show();
        // Lets the pending layout work run, so the widths measured below are those of the shown
        // window.
        QApplication::processEvents();
        QTableWidget& g = *q.SGTankSelector;
        // 3800 l are about 1003.85 gal, shown as 1003.9 [gal]; in litres the text has no decimals.
        EXPECT_EQ(g.item(1, 1)->text(), system == 2 ? FormatRealFixed(Liter2Gal(3800), 1) + " [gal]" : QStringLiteral("3800 [l]"));
        // The cast goes to the base class because sizeHintForColumn is public there but protected
        // in the table view.
        for (int c = 1; c <= 2; ++c)
            EXPECT_LE(static_cast<QAbstractItemView&>(g).sizeHintForColumn(c), g.columnWidth(c)) << "column " << c << " under system " << system;
        EXPECT_GE(g.columnWidth(0), g.viewport()->width() / 2) << "the name keeps most of the width";
        EXPECT_LE(g.columnWidth(0) + g.columnWidth(1) + g.columnWidth(2), g.viewport()->width());
        q.close();
    }
}

// Checks the volume estimate for the shapes, the dashes and warnings for unusable dimensions, and
// the sum with the extra volumes.
TEST_F(Tanks, TheEstimatorShowsEachShape) {
    addTank(QStringLiteral("A"));
    TNewTankForm& f = form.pages.get<TanksTab>()->NewTankForm();
    f.FormShow();
    auto fixed = [](double v, int d) { return FormatRealFixed(v, d); };
    // For shape 1 with 10 mm glass the inside is 1000 x 1000 mm and 590 mm high: 590 l gross, and
    // 500 l at a level of 500 mm. A level of 600 mm is above those 590, so only the actual volume
    // turns into dashes with a warning. Shape 2 has a base of 0.81 m², giving 478 and 405 l. Page
    // 0 shows dashes without a warning.
    const struct { int page; int glass; int level; const char* gross; const char* actual; bool warnGross, warnActual; } cases[] = {
        {1, 10, 500, "590", "500", false, false},
        {1, 5, 500, "---", "---", true, true},
        {1, 10, 600, "590", "---", false, true},
        {2, 10, 500, "478", "405", false, false},
        {3, 10, 500, "569", "482", false, false},
        {0, 10, 500, "---", "---", false, false},
    };
    for (const auto& c : cases) {
        // All three shapes get the case's level and glass; the page chosen afterwards decides
        // which of them is calculated.
        f.SetDimensions(1, 600, c.level, c.glass, 1020, 1020);
        f.SetDimensions(2, 600, c.level, c.glass, 1020, 1020, 620, 320);
        f.SetDimensions(3, 600, c.level, c.glass, 1020, 1020, 820, 820);
        f.PCTankType->setCurrentIndex(c.page);
        f.PaintTankInfos();
        EXPECT_EQ(f.LBruttoVolume->text(), QString::fromLatin1(c.gross)) << c.page << " " << c.glass;
        EXPECT_EQ(f.LNettoVolume->text(), QString::fromLatin1(c.actual)) << c.page << " " << c.glass;
        EXPECT_EQ(f.ImgWarnBruttoCalc->isVisibleTo(&f), c.warnGross) << c.page;
        EXPECT_EQ(f.ImgWarnNettoCalc->isVisibleTo(&f), c.warnActual) << c.page;
    }
    f.PCTankType->setCurrentIndex(1);
    // Back to a net volume of 500 l as the base of the sum. With 80 l added, 0.2011 l in the tube
    // and 30 l taken off for the reef, the total is 550.2011 l, shown as 550.
    f.SetDimensions(1, 600, 500, 10, 1020, 1020);
    f.SETubeVol[1]->setValue(100);
    f.SEMyTechTanks->setValue(80);
    f.SEReefConstruct[0]->setValue(30);
    EXPECT_EQ(f.LTubeVol[1]->text(), fixed(0.20, 2) + QStringLiteral(" [L]"));
    EXPECT_EQ(f.LTEstimatorTotal->text(), QStringLiteral("550 [l]"));
    EXPECT_NEAR(f.EstimatedTotalVolume, 500 + 80 + 0.2011 - 30, 1e-3);
    EXPECT_DOUBLE_EQ(f.SEMytankVol->Value(), 500) << "the estimate is never copied into the volume";
}

TEST_F(Tanks, UsUnitsDoNotChangeStoredValues) {
    addTank(QStringLiteral("A"), 500);
    form.State.Units.System = 2;
    slot(0).UsedUnitSystem = 1; // the tank's own unit system comes back with every switch to it
    SetFormResponder([](QDialog& d) {
        auto& f = static_cast<TNewTankForm&>(d);
        f.FormShow();
        // 1020 mm / 25.4 = 40.157 inch, shown as 40.2. Converting the shown number back would give
        // 1021 mm, so an untouched field must not be written back.
        EXPECT_EQ(f.DimTwin(1, TNewTankForm::L1)->text(), FormatRealFixed(40.2, 1));
        EXPECT_EQ(f.SEMytankVolFract->text(), FormatRealFixed(132.1, 1));
        f.BtnConfirmTankChangeClick();
        return 1;
    });
    form.pages.get<TanksTab>()->LTanksNameClick();
    EXPECT_EQ(slot(0).laenge, 1020) << "shown as 40.2 inch, the stored 1020 mm stays";
    EXPECT_EQ(slot(0).GlassDicke, 10);
    EXPECT_DOUBLE_EQ(slot(0).Vol, 500);

    SetFormResponder([](QDialog& d) {
        auto& f = static_cast<TNewTankForm&>(d);
        f.FormShow();
        // This time the inch and gallon fields are really edited, so their values have to be
        // converted and stored.
        f.DimTwin(1, TNewTankForm::L1)->setValue(48);
        f.SEMytankWWVolFract->setValue(10);
        f.BtnConfirmTankChangeClick();
        return 1;
    });
    form.pages.get<TanksTab>()->LTanksNameClick();
    EXPECT_EQ(slot(0).laenge, 1219) << "an edited inch field converts: Round(48 x 25.4)";
    EXPECT_NEAR(slot(0).WWvol, 37.8541, 1e-9) << "10 gal in exact litres, not in the litre field's one decimal";
    // The volume field was not touched in either round, so it still holds exactly 500 and not the
    // 500.05 or so that 132.1 gal would give.
    EXPECT_DOUBLE_EQ(slot(0).Vol, 500);
}

TEST_F(Tanks, VolumesThatOnlyPassThroughTheEditFormKeepTheirLitres) {
    // Litres with more decimals than the form's fields show: a confirmation that changes only
    // the name keeps them, in either unit system.
    for (int units : {1, 2}) {
        SCOPED_TRACE(units);
        // Litres are in force while the tank is added, and the tested system is set only
        // afterwards. The second round reuses the tank of the first.
        form.State.Units.System = 1;
        if (form.State.TankCount == 0) addTank(QStringLiteral("A"));
        // Both volumes carry more decimals than the fields show, so rounding through a field would
        // be noticed. 378.541 l are 100.0 gal, the text checked in the US round.
        slot(0).Vol = 378.541;
        slot(0).WWvol = 37.8541;
        form.State.Units.System = units;
        QString gallons;
        SetFormResponder([&](QDialog& d) {
            auto& f = static_cast<TNewTankForm&>(d);
            f.FormShow();
            gallons = f.SEMytankVolFract->text();
            // The name differs in each round, so finding it in the record proves that the
            // confirmation was stored and not skipped.
            f.EMyTankName->setText(QStringLiteral("B%1").arg(units));
            f.BtnConfirmTankChangeClick();
            return 1;
        });
        form.pages.get<TanksTab>()->LTanksNameClick();
        SetFormResponder({});
        EXPECT_EQ(slot(0).name, QStringLiteral("B%1").arg(units));
        EXPECT_NEAR(slot(0).Vol, 378.541, 1e-9);
        EXPECT_NEAR(slot(0).WWvol, 37.8541, 1e-9);
        if (units == 2) {
            EXPECT_EQ(gallons, FormatRealFixed(100, 1));
        }
    }
}
