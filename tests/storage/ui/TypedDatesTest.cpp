// Dates typed key by key into every form of the real window, as a keeper types them after a click
// into the day: with dots, slashes or dashes, one- and two-digit parts, two-digit years, a day
// the shown month lacks, a US keeper's month first; and dates pasted into the entry form. Each row
// is saved as the date it reads in the field's order, or refused with a message while the form
// stays open; the records are read back from the files after a restart. In German and in English.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <map>
#include <span>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/AppState.h"
#include "core/DateTime.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/DateField.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "journal/ui/AnimalsPage.h"
#include "journal/ui/CalendarPage.h"
#include "journal/ui/DocuPicsPane.h"
#include "journal/ui/TAnimalEditForm.h"
#include "journal/ui/TCalendarEditForm.h"
#include "journal/ui/TFormWPEdit.h"
#include "journal/ui/TPicForm.h"
#include "journal/ui/WaterParamsPage.h"
#include "storage/TankFolder.h"
#include "support/AcrossARestart.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"
#include "support/TypedDate.h"

namespace {

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

struct TypedRow {
    const char* keys; // typed after a click into the day
    QDate shown;      // the date the field shows before
    QDate saved;      // invalid: refused
};

// The keeper's year is read in the window around today: the rows give two-digit years whose
// century does not depend on the year the test runs in.
const QDate kNov(2026, 11, 18), kFeb(2027, 2, 10);
const TypedRow kRows[] = {
    {"05.03.2025", kNov, QDate(2025, 3, 5)},
    {"5.3.2025", kNov, QDate(2025, 3, 5)},
    {"29.02.2024", kNov, QDate(2024, 2, 29)},
    {"05032025", kNov, QDate(2025, 3, 5)},
    {"5/3/2025", kNov, QDate(2025, 3, 5)},
    {"07-08-2023", kNov, QDate(2023, 8, 7)},
    {"5.3.99", kNov, QDate(1999, 3, 5)},
    {"31.12.2025", kNov, QDate(2025, 12, 31)}, // a day November lacks, then December
    {"29.02.2028", kFeb, QDate(2028, 2, 29)},   // a day the shown February lacks, then a leap year
    {"22.01.2027", kNov, QDate(2027, 1, 22)},
    {"12/01/2026", kNov, QDate(2026, 1, 12)},   // day first, as the field shows its order
    {"01/15/2027", kNov, {}},                   // a month first: month 15
    {"31.11.2026", kNov, {}},
    {"29.02.2027", kNov, {}},
    {"5.3.202", kNov, {}},                      // three digits of a year
    {"05.03.0026", kNov, {}},                   // no year of another era
};

// The entry form's date and time.
struct TimedRow {
    const char* keys;
    QDateTime saved; // invalid: refused
};
const TimedRow kTimeRows[] = {
    {"05.11.2025 18:30", QDateTime(QDate(2025, 11, 5), QTime(18, 30))},
    {"5.11.25 8:05", QDateTime(QDate(2025, 11, 5), QTime(8, 5))},
    {"051120250930", QDateTime(QDate(2025, 11, 5), QTime(9, 30))},
    {"05/11/2025 18.30", QDateTime(QDate(2025, 11, 5), QTime(18, 30))},
    {"05.11.2025 24:00", {}},
    {"11/30/2025 07:15", {}},
};

// Texts pasted into the entry form's date and time (Ctrl+V after a click into the day), read as
// their keys typed.
const TimedRow kPastedRows[] = {
    {" 05.11.2025 18:30\n", QDateTime(QDate(2025, 11, 5), QTime(18, 30))},
    {"12/01/2026 07:05", QDateTime(QDate(2026, 1, 12), QTime(7, 5))},
    {"11/30/2025 07:15", {}},
    {"5 Nov 2025", {}},
};

class TypedDates : public ProcessStateTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        QDir(DataRoot()).removeRecursively();
        SetDialogResponder([this](const DialogRecord& d) {
            boxes.push_back(d.text);
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override {
        SetFormResponder({});
        SetDialogResponder({});
        QDir(DataRoot()).removeRecursively();
    }
    // The date shown before is the form's own (set as the form sets it, without a change to
    // answer); the first click stops the clock of a new entry. The keys are typed, or pasted.
    void typeRow(TDateField* field, const TypedRow& row) {
        QTest::mouseClick(FieldText(field), Qt::LeftButton);
        {
            const QSignalBlocker quiet(field);
            field->setDate(row.shown);
        }
        if (!pasting) {
            ClickAndType(field, QDateTimeEdit::DaySection, row.keys);
            return;
        }
        QGuiApplication::clipboard()->setText(QString::fromUtf8(row.keys));
        ClickAndType(field, QDateTimeEdit::DaySection, "");
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : field, Qt::Key_V, Qt::ControlModifier);
    }
    bool pasting = false;
    // A click on the form's save button; a refused date keeps the form open with its message,
    // and the keeper closes it.
    void save(QDialog& f, QPushButton* button, const TypedRow& row, TDateField* field) {
        boxes.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        if (row.saved.isValid()) {
            EXPECT_TRUE(boxes.empty()) << boxes.join('\n').toStdString();
            return;
        }
        EXPECT_TRUE(f.isVisible()) << "the form stays open";
        ASSERT_EQ(boxes.size(), 1) << "the refusal is told";
        EXPECT_EQ(boxes[0], field->RefusalText());
        EXPECT_TRUE(boxes[0].contains(FieldText(field)->text())) << "the message shows what was typed";
        EXPECT_TRUE(boxes[0].contains(UiText(4400).left(10))) << "and the field's order";
        f.reject();
    }
    // The program opens the form (open); the keeper fills what names the row (fill), types the
    // row into the form's date field and clicks its save button.
    template <class Form>
    void typeIntoForm(const TypedRow& row, TDateField* Form::*field, QPushButton* Form::*button, const std::function<void(Form&)>& fill,
                      const std::function<void()>& open) {
        SetFormResponder([&](QDialog& d) {
            auto& f = static_cast<Form&>(d);
            EXPECT_TRUE(ShowOnScreen(f));
            fill(f);
            typeRow(f.*field, row);
            save(f, f.*button, row, f.*field);
            return f.result();
        });
        open();
    }
    QStringList boxes;
};

std::string iso(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate).toStdString() : "refused"; }
std::string isoOf(TDateTime t) { return iso(TDateTimeToQDateTime(t).date()); }
// The name of a row's record: its number and its keys.
QString rowName(int i) { return QStringLiteral("Row %1 (%2)").arg(i).arg(QLatin1String(kRows[i].keys)); }

} // namespace

INSTANTIATE_TEST_SUITE_P(InGermanAndEnglish, TypedDates, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? std::string("German") : std::string("English"); });

TEST_P(TypedDates, EveryFormSavesTheTypedDateOrRefusesIt) {
    const int n = static_cast<int>(std::size(kRows));
    std::map<std::string, std::string> tanks, entries, times, animals, tasks;
    std::string lastPicture;
    {
        // The first start of the installation, with one tank.
        TForm1 first;
        WireSettingsFile(first);
        first.FormCreate();
        first.FormCreatePaintGUI();
        AddTankAsUser(first, QStringLiteral("Reef"), 300);
        SelectTankAsUser(first, 0);
        first.FormClose();
    }
    {
        TForm1 form;
        StartShown(form);
        SetLanguage(form.Ctx, GetParam());
        AppState& s = form.State;
        ASSERT_EQ(s.CurrentTankIndex, 0);
        const QString folder = TankFolderPath(s.DataFolder, s.ListsTankID);
        ASSERT_TRUE(QDir().mkpath(folder));
        // One documentation picture, whose date each row types anew.
        TDocuPicRec p;
        p.ID = QStringLiteral("DOC-1");
        p.thumbID = p.ID + "T";
        p.journalID = p.ID + "J";
        p.date = EncodeDateTime(2026, 12, 17);
        QImage image(QSize(60, 40), QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(PicID2Filename(s.DataFolder, s.ListsTankID, p.ID), "JPEG"));
        s.LocalDocuPics.append(p);
        form.pages.get<WaterParamsPage>();
        DocuPicsPane& pictures = *form.pages.get<DocuPicsPane>();
        pictures.tankShown(0);
        lastPicture = isoOf(p.date);

        for (int i = 0; i < n; ++i) {
            const TypedRow& row = kRows[i];
            SCOPED_TRACE(row.keys);
            const QString name = rowName(i);
            // The entry form: its date and time; the comment names the row.
            typeIntoForm<TFormWPEdit>(
                row, &TFormWPEdit::WPCalPanel, &TFormWPEdit::BtnSaveWPs, [&](TFormWPEdit& f) { f.MWPComment->setPlainText(name); },
                [&] { form.pages.get<WaterParamsPage>()->AddNewWPRequested(); });
            entries[name.toStdString()] = iso(row.saved);
            // The animal form: the buying date.
            typeIntoForm<TAnimalEditForm>(
                row, &TAnimalEditForm::DTPBuyingDate, &TAnimalEditForm::BtnSaveAnimal, [&](TAnimalEditForm& f) { f.EAnimalName->setText(name); },
                [&] { form.pages.get<AnimalsPage>()->AddAnimal(); });
            animals[name.toStdString()] = iso(row.saved);
            // The calendar's task form.
            typeIntoForm<TCalendarEditForm>(
                row, &TCalendarEditForm::CalCalPanel, &TCalendarEditForm::BtnSaveCalendarTask,
                [&](TCalendarEditForm& f) { f.ECalComment->setText(name); }, [&] { form.pages.get<CalendarPage>()->BtnSaveCalenderClick(); });
            tasks[name.toStdString()] = iso(row.saved);
            // The documentation picture's form.
            SetFormResponder([&](QDialog& d) {
                auto& f = static_cast<TPicForm&>(d);
                EXPECT_TRUE(ShowOnScreen(f));
                typeRow(f.DTPDate, row);
                // The save button shows once the date changed: a text that never read as a date
                // leaves it hidden, and the field refuses the text.
                if (!f.BtnSaveChanges->isVisibleTo(&f)) {
                    EXPECT_FALSE(row.saved.isValid()) << "the typed date shows the save button";
                    EXPECT_FALSE(f.DTPDate->EndTyping());
                    f.reject();
                } else {
                    save(f, f.BtnSaveChanges, row, f.DTPDate);
                }
                return f.result();
            });
            pictures.ImageEnDocuPicDblClick();
            if (row.saved.isValid()) lastPicture = iso(row.saved);
            EXPECT_EQ(isoOf(s.LocalDocuPics[1].date), lastPicture) << "the picture";
        }
        // The entry form's date and time, typed on from the date, then pasted.
        for (const bool paste : {false, true}) {
            pasting = paste;
            for (const TimedRow& row : paste ? std::span<const TimedRow>(kPastedRows) : std::span<const TimedRow>(kTimeRows)) {
                SCOPED_TRACE(row.keys);
                const QString name = QStringLiteral("%1 (%2)").arg(paste ? QStringLiteral("Pasted") : QStringLiteral("Time"),
                                                                   QString::fromUtf8(row.keys).trimmed());
                const TypedRow asRow{row.keys, kNov, row.saved.date()};
                typeIntoForm<TFormWPEdit>(
                    asRow, &TFormWPEdit::WPCalPanel, &TFormWPEdit::BtnSaveWPs,
                    [&](TFormWPEdit& f) { f.MWPComment->setPlainText(name); },
                    [&] { form.pages.get<WaterParamsPage>()->AddNewWPRequested(); });
                times[name.toStdString()] = row.saved.isValid() ? row.saved.toString(Qt::ISODate).toStdString() : "refused";
            }
        }
        pasting = false;
        // The new-tank form: each row a new tank, named after it.
        for (int i = 0; i < n; ++i) {
            const TypedRow& row = kRows[i];
            SCOPED_TRACE(row.keys);
            const QString name = rowName(i);
            typeIntoForm<TNewTankForm>(
                row, &TNewTankForm::DatePickerTankEstablished, &TNewTankForm::BtnConfirmTankChange,
                [&](TNewTankForm& f) { f.EMyTankName->setText(name); }, [&] { form.pages.get<TanksTab>()->ImgTankAddClick(); });
            tanks[name.toStdString()] = iso(row.saved);
        }
        SetFormResponder({});
        SelectTankAsUser(form, 0);
        form.FormClose();
    }

    // After a restart, from the files.
    TForm1 form;
    StartShown(form);
    AppState& s = form.State;
    ASSERT_EQ(s.CurrentTankIndex, 0);
    const auto found = [](const std::map<std::string, std::string>& expected, const std::function<std::map<std::string, std::string>()>& read) {
        const std::map<std::string, std::string> read_ = read();
        std::map<std::string, std::string> got;
        for (const auto& [name, date] : expected) got[name] = read_.count(name) ? read_.at(name) : "refused";
        return got;
    };
    EXPECT_EQ(found(entries, [&] {
                  std::map<std::string, std::string> m;
                  for (const TMeasurementRec& r : s.LocalMeasurements) m[r.comment.toStdString()] = isoOf(UTCToLocalTime(r.date));
                  return m;
              }),
              entries)
        << "the entry form";
    EXPECT_EQ(found(times, [&] {
                  std::map<std::string, std::string> m;
                  for (const TMeasurementRec& r : s.LocalMeasurements)
                      m[r.comment.toStdString()] = TDateTimeToQDateTime(UTCToLocalTime(r.date)).toString(Qt::ISODate).toStdString();
                  return m;
              }),
              times)
        << "the entry form's time";
    EXPECT_EQ(found(animals, [&] {
                  std::map<std::string, std::string> m;
                  for (const TAnimalRec& a : s.LocalAnimals) m[a.name.toStdString()] = isoOf(a.BuyingDate);
                  return m;
              }),
              animals)
        << "the animal form";
    EXPECT_EQ(found(tasks, [&] {
                  std::map<std::string, std::string> m;
                  for (const TCalRec& t : s.LocalCalendar) m[t.Comment.toStdString()] = isoOf(t.date);
                  return m;
              }),
              tasks)
        << "the task form";
    EXPECT_EQ(found(tanks, [&] {
                  std::map<std::string, std::string> m;
                  for (int i = 1; i < s.TankCount; ++i) m[s.TankList[static_cast<size_t>(i)].name.toStdString()] = isoOf(s.TankList[static_cast<size_t>(i)].established);
                  return m;
              }),
              tanks)
        << "the new-tank form";
    ASSERT_EQ(s.LocalDocuPics.count(), 1);
    EXPECT_EQ(isoOf(s.LocalDocuPics[1].date), lastPicture) << "the picture form";
    form.FormClose();
}
