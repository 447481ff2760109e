/*
 * Builds and runs the dialog in which an animal is added or edited. Opening it refreshes the
 * captions, fills the fields from a record of the application state and blocks until the dialog
 * closes. Saving collects the fields into a TAnimalForm and hands it to the storage code; on
 * success it writes the tank's animals to disk, synchronizes them when logged in, sorts the list,
 * tells the owner and closes. AnimalEditMode and CurrentAnimal decide what a save does to the
 * list, so they have to agree with the record the dialog was opened for.
 */
#include "journal/ui/TAnimalEditForm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include "core/AppState.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "storage/AnimalFiles.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"
#include "core/ui/widgets/DateField.h"

#include <cmath>

namespace {
constexpr int kRowNewStock = 625, kRowSave = 629, kRowAdd = 548, kRowNameMissing = 630, kRowWarnCount = 807,
              kRowName = 620, kRowGenus = 641, kRowBought = 621, kRowState = 622, kRowBoughtAt = 663, kRowPrice = 623, kRowCount = 809,
              kRowNote = 624, kRowDiedAt = 642, kRowSeparately = 635, kRowLink = 3304;

// The date fields work in whole days: the time of day is dropped here, and tdate builds its value
// from year, month and day alone.
QDate qdate(TDateTime t) { return TDateTimeToQDateTime(t).date(); }
TDateTime tdate(const QDate& d) { return EncodeDateTime(d.year(), d.month(), d.day()); }
} // namespace

// Creates the controls and their layout, but leaves the captions and the combo boxes' entries
// empty; FormShow supplies them at each opening.
TAnimalEditForm::TAnimalEditForm(TPageContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TAnimalEditForm"));
    auto* grid = new QGridLayout(this);
    LAnimalHeader = named(new QLabel(this), "LAnimalHeader");
    SetTextStyle(LAnimalHeader, u"font-size: 16px; font-weight: bold; color: #1e5a96;");
    ImgGenus = named(new TImage(this), "ImgGenus");
    ImgGenus->setPicture([] { return Artwork::Menu(Artwork::MenuIcon::Animals, 32); }, QSize(32, 32));
    LAnimalNr = named(new QLabel(this), "LAnimalNr");
    LAnimalPicCount = named(new QLabel(this), "LAnimalPicCount");
    grid->addWidget(ImgGenus, 0, 0);
    grid->addWidget(LAnimalHeader, 0, 1, 1, 2);
    grid->addWidget(LAnimalNr, 0, 3);
    grid->addWidget(LAnimalPicCount, 0, 4);

    const auto label = [this](const char* name) { return named(new QLabel(this), name); };
    // The edit parameter is generic because line edits and the plain text note are different
    // classes that share only the name clear(). The edit is also the connection's context, so the
    // connection ends with it.
    const auto clearButton = [this](const char* name, auto* edit) {
        auto* b = named(new QPushButton(this), name);
        b->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
        b->setFixedSize(24, 24);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, edit, [edit] { edit->clear(); });
        return b;
    };
    const auto today = [this](const char* name, TDateField* edit) {
        auto* i = named(new TImage(this), name);
        i->setPicture(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(20, 20));
        i->setCursor(Qt::PointingHandCursor);
        i->installEventFilter(this);
        // Ties the icon to its date field. The event filter finds the field through this property,
        // so one filter serves both icons; the pointer is stored as QObject* and cast back there.
        i->setProperty("dateEdit", QVariant::fromValue<QObject*>(edit));
        return i;
    };
    // The running grid row: the last item placed in each row advances it, so a new row can be put
    // in between without renumbering the others.
    int r = 1;
    LName = label("LName");
    EAnimalName = named(new QLineEdit(this), "EAnimalName");
    BtnClearName = clearButton("BtnClearName", EAnimalName);
    grid->addWidget(LName, r, 0, 1, 1);
    grid->addWidget(EAnimalName, r, 1, 1, 3);
    grid->addWidget(BtnClearName, r++, 4);
    LGenus = label("LGenus");
    CBAnimalGenus = named(new TComboBox(this), "CBAnimalGenus");
    LStatus = label("LStatus");
    CBAnimalStatus = named(new TComboBox(this), "CBAnimalStatus");
    grid->addWidget(LGenus, r, 0);
    grid->addWidget(CBAnimalGenus, r, 1);
    grid->addWidget(LStatus, r, 2);
    grid->addWidget(CBAnimalStatus, r++, 3);
    LBuyingDate = label("LBuyingDate");
    DTPBuyingDate = named(new TDateField(TDateField::Shows::Date, this), "DTPBuyingDate");
    ImgBuyingToday = today("ImgBuyingToday", DTPBuyingDate);
    LDyingDate = label("LDyingDate");
    DTPDyingDate = named(new TDateField(TDateField::Shows::Date, this), "DTPDyingDate");
    ImgDyingToday = today("ImgDyingToday", DTPDyingDate);
    auto* dates = new QHBoxLayout;
    dates->addWidget(DTPBuyingDate);
    dates->addWidget(ImgBuyingToday);
    dates->addSpacing(12);
    dates->addWidget(LDyingDate);
    dates->addWidget(DTPDyingDate);
    dates->addWidget(ImgDyingToday);
    dates->addStretch();
    grid->addWidget(LBuyingDate, r, 0);
    grid->addLayout(dates, r++, 1, 1, 4);
    LPurchasedFrom = label("LPurchasedFrom");
    EPurchasedFrom = named(new QLineEdit(this), "EPurchasedFrom");
    BtnClearPurchasedFrom = clearButton("BtnClearPurchasedFrom", EPurchasedFrom);
    grid->addWidget(LPurchasedFrom, r, 0);
    grid->addWidget(EPurchasedFrom, r, 1, 1, 3);
    grid->addWidget(BtnClearPurchasedFrom, r++, 4);
    LPrice = label("LPrice");
    SEPrice = named(new TFloatSpinEdit(this, 2, 1), "SEPrice");
    LCurrency = label("LCurrency");
    LCount = label("LCount");
    SEAnimalCount = named(new QSpinBox(this), "SEAnimalCount");
    // The minimum of 1 means the form cannot record an entry with no animals.
    SEAnimalCount->setRange(1, 100000);
    auto* price = new QHBoxLayout;
    price->addWidget(SEPrice);
    price->addWidget(LCurrency);
    price->addSpacing(12);
    price->addWidget(LCount);
    price->addWidget(SEAnimalCount);
    price->addStretch();
    grid->addWidget(LPrice, r, 0);
    grid->addLayout(price, r++, 1, 1, 4);
    ImgCountWarning = named(new TImage(this), "ImgCountWarning");
    ImgCountWarning->setPicture(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(20, 20));
    LAnimalCountWarning = named(new QLabel(this), "LAnimalCountWarning");
    SetTextStyle(LAnimalCountWarning, u"color: rgb(200, 70, 60);");
    grid->addWidget(ImgCountWarning, r, 0, Qt::AlignRight);
    grid->addWidget(LAnimalCountWarning, r++, 1, 1, 4);
    LLink = label("LLink");
    EExternalLink = named(new QLineEdit(this), "EExternalLink");
    BtnClearLink = clearButton("BtnClearLink", EExternalLink);
    grid->addWidget(LLink, r, 0);
    grid->addWidget(EExternalLink, r, 1, 1, 3);
    grid->addWidget(BtnClearLink, r++, 4);
    LNote = label("LNote");
    MAnimalNote = named(new QPlainTextEdit(this), "MAnimalNote");
    MAnimalNote->setFixedHeight(80);
    BtnClearNote = clearButton("BtnClearNote", MAnimalNote);
    grid->addWidget(LNote, r, 0, Qt::AlignTop);
    grid->addWidget(MAnimalNote, r, 1, 1, 3);
    grid->addWidget(BtnClearNote, r++, 4, Qt::AlignTop);
    LNrOfAnimals = label("LNrOfAnimals");
    SENrOfAnimals = named(new QSpinBox(this), "SENrOfAnimals");
    SENrOfAnimals->setRange(1, MaxAnimals);
    BtnSaveAnimal = named(new QPushButton(this), "BtnSaveAnimal");
    // A default button would react to Enter from other fields as well; keyPressEvent holds that
    // back.
    BtnSaveAnimal->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LNrOfAnimals);
    bottom->addWidget(SENrOfAnimals);
    bottom->addStretch();
    bottom->addWidget(BtnSaveAnimal);
    grid->addLayout(bottom, r++, 0, 1, 5);

    connect(BtnSaveAnimal, &QPushButton::clicked, this, &TAnimalEditForm::BtnSaveAnimalClick);
    connect(EAnimalName, &QLineEdit::returnPressed, this, &TAnimalEditForm::BtnSaveAnimalClick);
    connect(CBAnimalGenus, &TComboBox::Change, this, &TAnimalEditForm::CBAnimalGenusChange);
    connect(CBAnimalStatus, &TComboBox::Change, this, &TAnimalEditForm::CBAnimalStatusChange);
    connect(SEAnimalCount, &QSpinBox::valueChanged, this, &TAnimalEditForm::SEAnimalCountChange);
    // Also covers closing by Esc or the window's close button, where no save resets the flag.
    connect(this, &QDialog::finished, this, [this] { AnimalEditOpen = false; });
}

void TAnimalEditForm::keyPressEvent(QKeyEvent* e) {
    // Esc closes; Enter saves only from the name (its own handler).
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Swallowed here, because QDialog would otherwise press the default button and save while the
    // user is still in another field.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !EAnimalName->hasFocus()) return;
    QDialog::keyPressEvent(e);
}

bool TAnimalEditForm::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        // The filter also sees double-clicks on objects without the property; the cast then yields
        // null and nothing is set.
        if (auto* edit = qobject_cast<TDateField*>(o->property("dateEdit").value<QObject*>())) edit->setDate(QDate::currentDate());
    }
    return QDialog::eventFilter(o, e);
}

// Runs at each opening, so the captions and the currency follow the current settings. Called by
// PrepareAnimal before it fills the fields.
void TAnimalEditForm::FormShow() {
    LName->setText(UiText(kRowName));
    LGenus->setText(UiText(kRowGenus));
    LStatus->setText(UiText(kRowState));
    LBuyingDate->setText(UiText(kRowBought));
    LDyingDate->setText(UiText(kRowDiedAt));
    LPurchasedFrom->setText(UiText(kRowBoughtAt));
    LPrice->setText(UiText(kRowPrice));
    LCount->setText(UiText(kRowCount));
    LNote->setText(UiText(kRowNote));
    LLink->setText(UiText(kRowLink));
    LNrOfAnimals->setText(UiText(kRowSeparately));
    LAnimalCountWarning->setText(UiText(kRowWarnCount));
    LCurrency->setText(ctx_.State.CurrencySymbol);
    // Clearing the boxes loses their selection, so both indexes are noted first and put back once
    // the entries exist again.
    const int genus = CBAnimalGenus->ItemIndex(), status = CBAnimalStatus->ItemIndex();
    CBAnimalStatus->clear();
    // The position in the box is the stored value, so the order of the rows matters: 632 is status
    // 0, 633 is 1 and 634 is 2.
    for (int row = 632; row <= 634; ++row) CBAnimalStatus->addItem(UiText(row));
    CBAnimalGenus->clear();
    // Same rule for the genus: rows 636 to 640 become the values 0 to 4.
    for (int row = 636; row <= 640; ++row) CBAnimalGenus->addItem(UiText(row));
    CBAnimalGenus->setItemIndex(genus);
    CBAnimalStatus->setItemIndex(status);
    // Both handlers are called directly, so visibility is right whether or not filling the
    // controls sent a change signal.
    CBAnimalStatusChange();
    SEAnimalCountChange();
}

// PrepareAnimal puts the animal's name in the header after filling the boxes; choosing another
// genus later replaces that name in edit mode.
void TAnimalEditForm::CBAnimalGenusChange() {
    // Edit mode: the genus name as the header; new mode: "New life stock".
    LAnimalHeader->setText(AnimalEditMode == 1 ? AnimalGenusText(CBAnimalGenus->ItemIndex()) : UiText(kRowNewStock));
}

void TAnimalEditForm::CBAnimalStatusChange() {
    const int s = CBAnimalStatus->ItemIndex();
    // Only statuses 1 and 2 have a date of dying. Hiding the field does not clear it: formValues
    // still reads its date.
    const bool gone = s == 1 || s == 2;
    LDyingDate->setVisible(gone);
    DTPDyingDate->setVisible(gone);
    ImgDyingToday->setVisible(gone);
}

void TAnimalEditForm::SEAnimalCountChange() {
    const bool many = SEAnimalCount->value() > 1;
    ImgCountWarning->setVisible(many);
    LAnimalCountWarning->setVisible(many);
}

// Opens the dialog for record AnimalNr, or for a new animal when it is 0. It sets neither
// AnimalEditMode nor CurrentAnimal, which the save reads, so both must be right before the call.
// Returns only after the dialog has closed.
void TAnimalEditForm::PrepareAnimal(int AnimalNr) {
    AppState& s = ctx_.State;
    // The records count from 1, so a number equal to count() is still valid: with 5 animals, 0 to
    // 5 pass.
    if (AnimalNr < 0 || AnimalNr > s.LocalAnimals.count()) return;
    // Valid only for filling the fields. A save made in the dialog changes and sorts the list, so
    // do not read this reference after ShowModal. For a new animal, record 0 supplies the starting
    // values.
    const TAnimalRec& a = s.LocalAnimals[AnimalNr];
    FormShow();
    const bool edit = AnimalNr > 0;
    BtnSaveAnimal->setText(UiText(edit ? kRowSave : kRowAdd));
    LAnimalNr->setText(QString::number(edit ? AnimalNr : 0));
    LAnimalPicCount->setText(QString::number(edit ? a.NrOfPics : 0));
    EAnimalName->setText(a.name);
    MAnimalNote->setPlainText(a.note);
    EExternalLink->setText(a.ExternalLink);
    EPurchasedFrom->setText(a.PurchasedFrom);
    // Stored values outside the boxes' entries are mapped to an existing one: a genus of 7 or -1
    // selects the last entry, 4, and an unknown status selects 0.
    CBAnimalGenus->setItemIndex(a.Genus >= 0 && a.Genus <= 4 ? a.Genus : 4);
    CBAnimalStatus->setItemIndex(a.Status >= 0 && a.Status <= 2 ? a.Status : 0);
    DTPBuyingDate->setDate(qdate(a.BuyingDate));
    DTPDyingDate->setDate(qdate(a.DyingDate));
    SEPrice->setValue(a.Price);
    // A stored count of 0 is shown as 1, in line with the box's range.
    SEAnimalCount->setValue(edit ? std::max(1, a.NrOfAnimals) : 1);
    SENrOfAnimals->setValue(1);
    // Adding several separate entries at once makes sense only for a new animal. The value was set
    // to 1 above, so an edit passes 1 even though the box is hidden.
    SENrOfAnimals->setVisible(!edit);
    LNrOfAnimals->setVisible(!edit);
    CBAnimalStatusChange();
    SEAnimalCountChange();
    // The header: the animal's name with its identifier as the hint; a new animal's text.
    LAnimalHeader->setText(edit ? a.name : UiText(kRowNewStock));
    LAnimalHeader->setToolTip(edit ? QStringLiteral("Animal-ID: ") + a.ID : QString());
    // Stays true while the modal loop runs. A save clears it earlier, and the line after the loop
    // clears it on every other way out.
    AnimalEditOpen = true;
    ShowModal(*this);
    AnimalEditOpen = false;
}

TAnimalForm TAnimalEditForm::formValues() const {
    TAnimalForm f;
    f.name = EAnimalName->text();
    f.note = MAnimalNote->toPlainText();
    f.PurchasedFrom = EPurchasedFrom->text();
    f.ExternalLink = EExternalLink->text();
    // A combo box without a selection can report a negative index; 0 is saved in that case.
    f.Genus = std::max(0, CBAnimalGenus->ItemIndex());
    f.Status = std::max(0, CBAnimalStatus->ItemIndex());
    f.BuyingDate = tdate(DTPBuyingDate->date());
    f.DyingDate = tdate(DTPDyingDate->date());
    f.Price = SEPrice->value();
    f.NrOfAnimals = SEAnimalCount->value();
    return f;
}

// Works on the list in memory first, then on disk, then on the service. Both the button and Enter
// in the name field lead here.
void TAnimalEditForm::BtnSaveAnimalClick() {
    AppState& s = ctx_.State;
    // Mode 2 adds, while any other value is treated as an edit of CurrentAnimal.
    const bool newMode = AnimalEditMode == 2;
    switch (SaveAnimalForm(s, newMode, CurrentAnimal, SENrOfAnimals->value(), formValues())) {
    // Each refusal returns before accept(), so the dialog stays open with everything the user
    // typed.
    case TAnimalSave::NameMissing: MessageDlg(UiText(kRowNameMissing), mtWarning, mbOK); return;
    case TAnimalSave::ListFull: MessageDlg(AnimalListFullMessage(s), mtWarning, mbOK); return;
    case TAnimalSave::NoAnimal: return;
    case TAnimalSave::Saved: break;
    }
    // Cleared before the synchronization, although the dialog is still on screen until accept().
    AnimalEditOpen = false;
    TankSyncServices& sync = SyncServices(ctx_);
    // Without a folder or a current tank, the change stays in memory and the dialog still closes
    // as saved.
    if (const QString folder = CurrentTankFolder(s, sync); !folder.isEmpty() && s.currentTank()) {
        QString error;
        // A failed write is reported but does not stop the rest: synchronizing, sorting and
        // closing go on.
        if (!SaveAllAnimals_Local(s, folder, s.currentTank()->TankID, &error)) sync.NotifyFailure(error);
        // Sent as every save of the animals sends, after what changed on the service: an edit made
        // here before a deletion elsewhere yields to that deletion instead of bringing it back.
        if (sync.NimboLoggedIn()) SaveAnimalsAndSynchronizeWithNimbo(s, sync);
    }
    // Done before the callback, so the owner sees the list in its final order. The sort can move
    // records, so an animal's number from before the save may now belong to another one.
    SortLocalAnimalData(s);
    // The callback is optional; its argument tells the owner whether animals were added or an
    // existing one was changed.
    if (Saved) Saved(newMode);
    accept();
}
