/*
 * Builds the tank sheet on its settings tab and keeps it in step with two models, one for the tank
 * list and its selection, one for the water values. What the user chooses or types goes to a
 * model, whose signals come back to paint functions that read the model's state. The tank records
 * themselves live in ctx_.State.TankList and are addressed by the chooser's index, so chooser
 * entries and slots must keep the same order. The constructor creates the widgets first, then sets
 * the texts, connects the signals and paints once from what the models already hold. Adding and
 * editing share a single dialog, while deleting has to take the tank out of the service, the
 * chooser, its folder and its slot in step.
 */
#include "core/ui/TanksTab.h"

#include <QApplication>
#include "core/ui/widgets/DateField.h"
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/SyncedRecord.h"
#include "core/Numbers.h"
#include "core/Pictures.h"
#include "core/TankList.h"
#include "i18n/UnitTexts.h"
#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/ShownPicture.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TTankQSelectorForm.h"
#include "core/ui/TankWaterModel.h"
#include "core/ui/TanksModel.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/TanksToDeleteNimbo.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"
#include "core/ui/widgets/TextStyle.h"

namespace {

// A round symbol button: "+" to add, "x" to delete, a camera for the picture.
QPixmap symbol(const QString& glyph, const QColor& color, int size = 28) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // The circle is inset by one pixel so that its smoothed edge is not cut off: at size 28 it
    // spans 26 pixels.
    p.drawEllipse(1, 1, size - 2, size - 2);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    // Integer arithmetic: 28 gives a glyph of 18 pixels, 22 gives 14 and 40 gives 26.
    f.setPixelSize(size * 2 / 3);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}
} // namespace

// Creates the widgets mostly without captions, which PaintTexts supplies. Labels that have no
// member are found there by object name, so a name changed here must be changed in its list too.
// No signal is connected yet, so values set here reach neither model.
void TanksTab::build(QWidget* tab) {
    LSettingMyTank = PageHeader(tab, "LSettingMyTank");

    // The tanks: the chooser with its badge and add picture, and the current tank's panel. The
    // group frames them from behind, so that they keep their places on the tab.
    GBMyTanks = named(new QGroupBox(tab), "GBMyTanks");
    GBMyTanks->setGeometry(8, 40, 722, 194);
    GBMyTanks->lower();
    CBoxMyTanks = named(new TComboBox(tab), "CBoxMyTanks");
    CBoxMyTanks->setGeometry(80, 60, 330, 28);
    SIMyTanks = named(new TBadge(tab), "SIMyTanks");
    SIMyTanks->move(414, 62);
    ImgTankAdd = named(new TImage(tab), "ImgTankAdd");
    ImgTankAdd->setPicture([] { return symbol(QStringLiteral("+"), QColor(40, 150, 80)); }, QSize(28, 28));
    ImgTankAdd->setGeometry(446, 60, 28, 28);
    ImgTankAdd->setCursor(Qt::PointingHandCursor);

    PanTankdata = named(new TBorderFrame({QColor(0xc8, 0xd4, 0xe0), 1, 4, Qt::white}, tab), "PanTankdata");
    PanTankdata->setGeometry(80, 94, 600, 134);
    PanTankdata->setCursor(Qt::PointingHandCursor);
    LTanksName = named(new TLinkLabel({}, PanTankdata), "LTanksName");
    LTanksName->setGeometry(12, 10, 330, 26);
    SetTextStyle(LTanksName, u"font-size: 16px; font-weight: bold; color: #1c4e80;");
    LMyTankVol = named(new TLinkLabel({}, PanTankdata), "LMyTankVol");
    LMyTankVol->setGeometry(12, 46, 220, 22);
    LMyTankWWVol = named(new TLinkLabel({}, PanTankdata), "LMyTankWWVol");
    LMyTankWWVol->setGeometry(12, 72, 220, 22);
    LSettingsMytankVol = named(new QLabel(PanTankdata), "LSettingsMytankVol");
    LSettingsMytankVol->setGeometry(236, 46, 80, 22);
    LSettingsMytankWWVol = named(new QLabel(PanTankdata), "LSettingsMytankWWVol");
    LSettingsMytankWWVol->setGeometry(236, 72, 80, 22);
    for (QLabel* l : {LSettingsMytankVol, LSettingsMytankWWVol}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetTextStyle(l, u"font-weight: bold;");
    }
    LMyTankvolU1 = named(new QLabel(PanTankdata), "LMyTankvolU1");
    LMyTankvolU1->setGeometry(320, 46, 50, 22);
    LMyTankvolU2 = named(new QLabel(PanTankdata), "LMyTankvolU2");
    LMyTankvolU2->setGeometry(320, 72, 50, 22);
    ImgTankDelete = named(new TImage(PanTankdata), "ImgTankDelete");
    ImgTankDelete->setPicture([] { return symbol(QStringLiteral("\u00d7"), QColor(190, 50, 50)); }, QSize(28, 28));
    ImgTankDelete->setGeometry(12, 100, 28, 28);
    ImgTankDelete->setCursor(Qt::PointingHandCursor);
    ImgTankImageAdd = named(new TImage(PanTankdata), "ImgTankImageAdd");
    ImgTankImageAdd->setPicture([] { return symbol(QStringLiteral("\u25a3"), QColor(40, 110, 180)); }, QSize(28, 28));
    ImgTankImageAdd->setGeometry(346, 100, 28, 28);
    ImgTankImageAdd->setCursor(Qt::PointingHandCursor);
    ImgEnTankPic = named(new TImage(PanTankdata), "ImgEnTankPic");
    ImgEnTankPic->setGeometry(384, 8, 204, 118);
    ImgEnTankPic->setAlignment(Qt::AlignCenter);
    SetTextStyle(ImgEnTankPic, u"background: #eef3f8;");
    // A child of the picture view, not of the panel, so it disappears with the view when the tank
    // has no picture. Its position is relative to the view: 178 + 22 leaves 4 pixels to the right
    // edge at 204.
    ImgTankImageDelete = named(new TImage(ImgEnTankPic), "ImgTankImageDelete");
    ImgTankImageDelete->setPicture([] { return symbol(QStringLiteral("\u00d7"), QColor(190, 50, 50), 22); }, QSize(22, 22));
    ImgTankImageDelete->setGeometry(178, 4, 22, 22);
    ImgEnTankPic->hide();

    GBFreshWater = named(new QGroupBox(tab), "GBFreshWater");
    // The right part of the row holds the salinity measuring method.
    GBFreshWater->setGeometry(8, 238, 450, 136);
    RGFreshwater = named(new TRadioGroup(GBFreshWater), "RGFreshwater");
    // The two items are created empty because PaintTexts sets captions 0 and 1 on existing items.
    // Their order matters: the index goes to the water model as the choice, and 0 is purified
    // water in showFreshwater.
    RGFreshwater->setItems({QString(), QString()});
    RGFreshwater->setGeometry(8, 20, 178, 108);
    // Purified water: its picture and what it is made with.
    PanROWater = named(new QFrame(GBFreshWater), "PanROWater");
    PanROWater->setGeometry(188, 20, 256, 108);
    ImgTreatedWater = named(new TImage(PanROWater), "ImgTreatedWater");
    ImgTreatedWater->setPicture([] { return symbol(QStringLiteral("\u2248"), QColor(60, 150, 210), 40); }, QSize(40, 40));
    ImgTreatedWater->setGeometry(4, 8, 40, 40);
    auto* roText = named(new QLabel(PanROWater), "MROWater");
    roText->setGeometry(54, 4, 200, 100);
    roText->setWordWrap(true);
    roText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Tap water: its picture, the warning and its composition.
    PanTapwaterData = named(new QFrame(GBFreshWater), "PanTapwaterData");
    // The same rectangle as the purified water's panel. The two lie on top of each other, and
    // showFreshwater makes one visible as it hides the other.
    PanTapwaterData->setGeometry(188, 20, 256, 108);
    Img_Freshwater = named(new TImage(PanTapwaterData), "Img_Freshwater");
    Img_Freshwater->setPicture([] { return symbol(QStringLiteral("\u2248"), QColor(120, 140, 160), 40); }, QSize(40, 40));
    Img_Freshwater->setGeometry(4, 8, 40, 40);
    ImgTapWaterWarn = named(new TImage(PanTapwaterData), "ImgTapWaterWarn");
    ImgTapWaterWarn->setPicture([] { return symbol(QStringLiteral("!"), QColor(220, 140, 20), 22); }, QSize(22, 22));
    ImgTapWaterWarn->setGeometry(14, 60, 22, 22);
    auto* conc = named(new QLabel(PanTapwaterData), "LTapwaterConc");
    conc->setGeometry(54, 2, 200, 20);
    auto* values = new QWidget(PanTapwaterData);
    values->setGeometry(50, 22, 206, 84);
    auto* g = new QGridLayout(values);
    g->setContentsMargins(4, 0, 4, 0);
    g->setVerticalSpacing(2);
    // Each entry holds the address of the member to fill, so the loop can both create the editor
    // and store it. The three alkalinity editors share row 2, column 1, because they are
    // alternatives for one value in different units; they also share one caption and one unit
    // label.
    const struct { TFloatSpinEdit** edit; const char* name; int decimals; double step; int row, col; } edits[] = {
        {&SE_TapwaterCa, "SE_TapwaterCa", 0, 10, 0, 1},
        {&SE_TapwaterMg, "SE_TapwaterMg", 0, 10, 1, 1},
        {&SE_TapwaterKH, "SE_TapwaterKH", 1, 0.1, 2, 1},
        {&SE_TapwatermEq, "SE_TapwatermEq", 1, 0.1, 2, 1},
        {&SE_TapwaterAlkPPM, "SE_TapwaterAlkPPM", 1, 0.1, 2, 1},
    };
    for (const auto& e : edits) {
        *e.edit = named(new TFloatSpinEdit(values, e.decimals, e.step), e.name);
        (*e.edit)->setAlignment(Qt::AlignRight);
        (*e.edit)->setFixedWidth(90);
        g->addWidget(*e.edit, e.row, e.col);
    }
    g->addWidget(named(new QLabel(values), "LTapwaterCa"), 0, 0);
    g->addWidget(named(new QLabel(values), "LTapwaterMg"), 1, 0);
    g->addWidget(named(new QLabel(values), "LAlkalinityTapwater"), 2, 0);
    g->addWidget(named(new QLabel(values), "LTapwaterCaUnit"), 0, 2);
    g->addWidget(named(new QLabel(values), "LTapwaterMgUnit"), 1, 2);
    g->addWidget(LAlkUnitTapwater = named(new QLabel(values), "LAlkUnitTapwater"), 2, 2);
    g->setColumnStretch(3, 1);
    PanTapwaterData->hide();

    // The reference temperature of relative-density readings, in °C or °F.
    GBSalInput = named(new QGroupBox(tab), "GBSalInput");
    GBSalInput->setGeometry(372, 468, 358, 80);
    {
        auto* h = new QGridLayout(GBSalInput);
        h->setVerticalSpacing(0);
        h->addWidget(named(new QLabel(GBSalInput), "LRelDensityTxt1"), 0, 0, 1, 3);
        h->addWidget(named(new QLabel(GBSalInput), "LRelDensityTxt2"), 1, 0);
        SERelDensTemp = named(new TFloatSpinEdit(GBSalInput, 1, 0.1), "SERelDensTemp");
        SERelDensTemp->setDesignRange(1, 100);
        SERelDensTempF = named(new TFloatSpinEdit(GBSalInput, 1, 0.1), "SERelDensTempF");
        SERelDensTempF->setDesignRange(1, 200);
        for (TFloatSpinEdit* e : {SERelDensTemp, SERelDensTempF}) {
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(80);
            e->setMinimumHeight(24);
            h->addWidget(e, 1, 1);
        }
        // Both editors show the same temperature: 25 °C × 9/5 + 32 = 77 °F. They share one grid
        // cell, and the Fahrenheit one starts hidden. These are only first values, since wireWater
        // later shows what the water model holds.
        SERelDensTemp->setValue(25.0);
        SERelDensTempF->setValue(77.0);
        SERelDensTempF->hide();
        h->addWidget(LRelDensitySetUnity = named(new QLabel(GBSalInput), "LRelDensitySetUnity"), 1, 2);
        h->setColumnStretch(3, 1);
        LRelDensityHlp = named(new QLabel(GBSalInput), "LRelDensityHlp");
        LRelDensityHlp2 = named(new QLabel(GBSalInput), "LRelDensityHlp2");
        LRelDensityHlp->hide();
        LRelDensityHlp2->hide();
    }
}

// Runs from the constructor and again on each change of language, so it may only set texts and
// must not create anything or touch values.
void TanksTab::PaintTexts() {
    LMyTankVol->setText(UiText(79));
    LMyTankWWVol->setText(UiText(80));
    SetHint(ImgTankAdd, UiText(872));
    GBFreshWater->setTitle(UiText(450));
    RGFreshwater->setTitle(UiText(451));
    RGFreshwater->setItemCaption(0, UiText(452));
    RGFreshwater->setItemCaption(1, UiText(453));
    // The labels listed below have no member, so they are searched for by object name from the tab
    // downwards, which also reaches those nested in groups and panels. A name that is not found is
    // skipped silently.
    QWidget* tab = PanTankdata->parentWidget();
    const std::pair<const char*, int> captions[] = {{"MROWater", 454}, {"LTapwaterConc", 456}, {"LTapwaterCa", 96},
                                                    {"LTapwaterMg", 95}, {"LAlkalinityTapwater", 144},
                                                    {"LRelDensityTxt1", 231},
                                                    {"LRelDensityTxt2", 232}};
    for (const auto& [name, row] : captions)
        if (auto* l = tab->findChild<QLabel*>(QString::fromLatin1(name))) l->setText(UiText(row));
    GBSalInput->setTitle(UiText(13));
    SetHint(Img_Freshwater, UiText(455));
    SetHint(ImgTapWaterWarn, UiText(455));
}

namespace {
// Row numbers for UiText, which must match the text table. kRowAddTankHint is used for the
// dialog's title both when a tank is added and when one is edited.
constexpr int kRowTooManyTanks = 484;
constexpr int kRowEnterName = 1786;
constexpr int kRowAddTank = 81;
constexpr int kRowSave = 247;
constexpr int kRowAddTankHint = 872;
constexpr int kRowDeleteTank = 92;
constexpr int kRowDeletePicture = 517;
constexpr int kRowImportFailed = 805;
constexpr int kRowPictureTitle = 548;
constexpr int kRowPictureFilter = 474;

} // namespace

// The tab is the QObject parent, so the sheet is destroyed with it. Both models are held by
// reference and must outlive the sheet. build has to come first, because everything after it uses
// the widgets it creates.
TanksTab::TanksTab(TPageContext& ctx, TTanksModel& model, TTankWaterModel& water, QWidget* tab)
    : QObject(tab), Model(model), Water(water), ctx_(ctx) {
    setObjectName(QStringLiteral("TanksTabPage"));
    build(tab);
    PaintTexts();
    ctx_.Host.addPage(*this, *this);

    BorderChangeTankData = HighlightBorder(tab, "BorderChangeTankData");
    BorderTapwaterData01 = HighlightBorder(tab, "BorderTapwaterData01");
    BorderTapwaterData02 = HighlightBorder(tab, "BorderTapwaterData02");
    BorderSalinityToolUsed = HighlightBorder(tab, "BorderSalinityToolUsed");



    connect(CBoxMyTanks, &TComboBox::Change, this, &TanksTab::CBoxMyTanksChange);
    connect(ImgTankAdd, &TImage::clicked, this, &TanksTab::ImgTankAddClick);
    for (TLinkLabel* l : {LTanksName, LMyTankVol, LMyTankWWVol}) connect(l, &TLinkLabel::clicked, this, &TanksTab::LTanksNameClick);
    connect(ImgTankDelete, &TImage::clicked, this, &TanksTab::ImgTankDeleteClick);
    connect(ImgTankImageAdd, &TImage::clicked, this, &TanksTab::ImgTankImageAddClick);
    connect(ImgTankImageDelete, &TImage::clicked, this, &TanksTab::ImgTankImageDeleteClick);
    connect(ImgTankImageDelete, &TImage::mouseEntered, this, [] { QApplication::setOverrideCursor(Qt::PointingHandCursor); });
    connect(ImgTankImageDelete, &TImage::mouseLeft, this, [] { QApplication::restoreOverrideCursor(); });
    wireWater();

    // Kept as a callable member that ImgTankImageAddClick hands to ImportPic, so the way a file is
    // chosen can be replaced without changing the import.
    ChooseTankPicture = [this] {
        return ChooseOpenFileDialog(ctx_.Host.openDialog(), UiText(kRowPictureTitle), FileDialogFilter(UiText(kRowPictureFilter)));
    };

    // What the model shows here, as it was last painted.
    connect(&Model, &TTanksModel::chooserChanged, this, &TanksTab::paintChooser);
    connect(&Model, &TTanksModel::panelsDue, this, &TanksTab::paintPanels);
    connect(&Model, &TTanksModel::tankDue, this, &TanksTab::paintTank);
    connect(&Model, &TTanksModel::volumesDue, this, &TanksTab::paintVolumes);
    // Signals emitted before the sheet existed never reached it, so the first painting reads the
    // model's stored view directly. While that view has no tank name, the tank's own part stays as
    // build left it, with the picture hidden.
    paintChooser();
    paintVolumes();
    paintPanels();
    if (!Model.SheetView().Name.isEmpty()) paintTank();
}

// Refills the chooser only when its entries differ from the model's names. If the second of two
// tanks was renamed, the counts agree, the comparison stops at index 1 and the list is filled
// anew. The selection is set last and in both cases, because clearing the list drops it.
void TanksTab::paintChooser() {
    const QStringList names = Model.TankNames();
    bool same = CBoxMyTanks->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i) same = CBoxMyTanks->itemText(i) == names[i];
    if (!same) {
        CBoxMyTanks->clear();
        CBoxMyTanks->addItems(names);
    }
    CBoxMyTanks->setItemIndex(Model.ItemIndex());
}

// --- Adding and editing --------------------------------------------------------------------

TNewTankForm& TanksTab::NewTankForm() {
    // Created at the first use and then reused, with the window as its parent. The dialog
    // therefore still holds what the previous call put into it, and each caller must set all the
    // fields it relies on, including the button's tag and caption.
    if (!newTankForm_) newTankForm_ = new TNewTankForm(ctx_, Model, Water, ctx_.Host.window());
    return *newTankForm_;
}

TTankQSelectorForm& TanksTab::TankQSelectorForm() {
    if (!tankQSelectorForm_) tankQSelectorForm_ = new TTankQSelectorForm(ctx_, Model, ctx_.Host.window());
    return *tankQSelectorForm_;
}

// Prepares slot TI and fills the dialog, but does not show it. An index outside 0 to MaxTanks - 1
// changes nothing. The record is written before the user confirms, so the caller has to reset the
// slot if the dialog is closed without adding.
void TanksTab::AddATank(const QString& aTankName, double aTankVol, double aTankWWVol, int TI) {
    if (TI < 0 || TI >= MaxTanks) return;
    TNewTankForm& f = NewTankForm();
    f.setWindowTitle(UiText(kRowAddTankHint));
    // The new tank starts with the targets and settings the pages show for the current tank; a
    // page not made yet shows the start values.
    TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(TI)];
    // These must be set before the two copies from the pages, which would otherwise have their
    // values overwritten by the start values.
    t.CaActual = kStartCaActual;
    t.AlkActual = kStartAlkActual;
    t.MgActual = kStartMgActual;
    GUI2TankDataLocal(ctx_, TI);
    GUI2TankDataNimbo(ctx_, TI);
    // Assigned after the copies, so the new tank ends up with identifiers of its own whatever the
    // copies wrote into the record.
    t.TankID = CreateGuid(true);
    t.typeid_ = CreateGuid(false);
    // The dialog is shared: tag 1 goes with adding a tank, tag 2 in LTanksNameClick with saving an
    // existing one.
    SetTag(f.BtnConfirmTankChange, 1);
    f.BtnConfirmTankChange->setText(UiText(kRowAddTank));
    f.EMyTankName->setText(aTankName);
    SetLinked(f.SEMytankVol, aTankVol);
    SetLinked(f.SEMytankWWVol, aTankWWVol);
    f.DatePickerTankEstablished->setDate(QDate::currentDate());
    f.LLastChanged->setText(FormatShownDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), t.lastChanged));
    f.ETankNote->clear();
    f.PCTankType->setCurrentIndex(1);
    // The values follow the order used in LTanksNameClick: tiefe, waterlevel, GlassDicke, laenge,
    // breite, laenge2, breite2. Page 2, for example, starts with laenge 1020, laenge2 620 and
    // breite2 320; page 1 leaves out the last two.
    f.SetDimensions(1, 600, 500, 10, 1020, 1020);
    f.SetDimensions(2, 600, 500, 10, 1020, 1020, 620, 320);
    f.SetDimensions(3, 600, 500, 10, 1020, 1020, 820, 820);
}

void TanksTab::ImgTankAddClick() {
    // The number of tanks is also the index of the first free slot. With three tanks, slot 3 is
    // prepared; if the chooser still counts three after the dialog, nothing was added and slot 3
    // is set back to its start state.
    const int n = Model.count();
    if (n >= MaxTanks) {
        MessageDlg(UiText(kRowTooManyTanks), mtError, mbOK);
        return;
    }
    AddATank(UiText(kRowEnterName), 500, 50, n);
    TNewTankForm& f = NewTankForm();
    // Called directly, so the dialog is brought in line with its page even when the reused form
    // already stood on that page and setting the index changed nothing.
    f.PCTankTypeChange();
    f.EMyTankName->selectAll();
    f.EMyTankName->setFocus();
    ShowModal(f);
    // A form closed without adding leaves nothing of the prepared slot behind.
    if (Model.count() == n) ctx_.State.TankList[static_cast<size_t>(n)] = StartSlot();
    // Runs whether or not a tank was added, so the chooser's selected tank is made current in both
    // cases.
    Model.CBoxMyTanksChange();
}

void TanksTab::LTanksNameClick() {
    const int i = Model.ItemIndex();
    if (i < 0 || i >= ctx_.State.TankCount) return;
    const TTAnkRec& t = ctx_.State.TankList[static_cast<size_t>(i)];
    TNewTankForm& f = NewTankForm();
    f.setWindowTitle(UiText(kRowAddTankHint));
    SetTag(f.BtnConfirmTankChange, 2);
    f.BtnConfirmTankChange->setText(UiText(kRowSave));
    f.EMyTankName->setText(t.name);
    SetLinked(f.SEMytankVol, t.Vol);
    SetLinked(f.SEMytankWWVol, t.WWvol);
    const QDateTime established = TDateTimeToQDateTime(t.established);
    // A year up to 1950 counts as no date, and the picker then offers today: 1899 shows today,
    // while 1951 is kept. An invalid date has year 0 and is treated the same way.
    f.DatePickerTankEstablished->setDate(established.date().year() <= 1950 ? QDate::currentDate() : established.date());
    f.LLastChanged->setText(FormatShownDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), t.lastChanged));
    f.ETankNote->setText(t.note);
    // All three pages receive the same measurements, so changing the page in the dialog does not
    // start from those of a tank edited earlier.
    for (int page = 1; page <= 3; ++page)
        f.SetDimensions(page, t.tiefe, t.waterlevel, t.GlassDicke, t.laenge, t.breite, t.laenge2, t.breite2);
    // A stored shape outside the dialog's pages is moved to the nearest valid one: -1 becomes 0
    // and 7 becomes 3.
    f.PCTankType->setCurrentIndex(std::clamp(t.tankShape, 0, 3));
    f.PCTankTypeChange();
    ShowModal(f);
}

// --- Deleting ------------------------------------------------------------------------------

void TanksTab::DeleteSelectedTank() {
    AppState& S = ctx_.State;
    if (Model.count() == 0) return;
    if (MessageDlg(UiText(kRowDeleteTank), mtConfirmation, mbYes | mbNo) != mrYes) return;
    const int i = Model.ItemIndex();
    if (i < 0 || i >= S.TankCount) return;
    const QString tankID = S.TankList[static_cast<size_t>(i)].TankID;
    TankSyncServices& sync = SyncServices(ctx_);
    // The service is asked to delete only when logged in. Without a login, or when the deletion
    // fails, the identifier is noted under the default data folder instead, so the request is not
    // lost once the local record is gone.
    if (sync.NimboLoggedIn() && sync.Delete_Nimbo_tank(S, tankID, true)) {
        S.Connection.NimboTankCount = sync.GetNrOfNimboTanks(S);
        if (ctx_.Services.PaintConnectionStatus) ctx_.Services.PaintConnectionStatus();
    } else {
        Add2Tanks2DeleteInNimbo(S.Folders.DefaultDataFolder, tankID);
    }
    // The earlier value is put back instead of false, so that an update already under way around
    // this call stays marked.
    const bool wasUpdating = S.GuiUpdating;
    S.GuiUpdating = true;
    Model.removeTank(i);
    S.GuiUpdating = wasUpdating;
    // Only a folder the identifier names inside the data folder is deleted; failures stay silent.
    if (!tankID.isEmpty()) DeleteTankFolder(S.DataFolder, tankID);
    if (S.ListsTankID == tankID) S.ListsTankID.clear(); // its lists have nowhere to go
    // The chooser lost entry i above, and the slot follows here. Between the two steps, indexes
    // behind i do not match, so the selection's handler may run only after this line.
    RemoveTankSlot(S, i);
    // The pages still show the deleted tank: nothing of them may be saved into another slot.
    S.LastTankIndex = -1;
    if (Model.count() > 0) {
        // Selects the tank before the deleted one: deleting index 2 selects 1. Deleting index 0
        // selects 0 again, which is now the former second tank. SelectTank runs no handler, hence
        // the explicit call that follows.
        Model.SelectTank(i > 0 ? i - 1 : 0);
        Model.CBoxMyTanksChange();
    } else {
        Model.SelectTank(-1);
        Model.CBoxMyTanksChange();
        // No other tank's data will replace these lists, so they are emptied here, before the
        // calls below repaint the pages, and no entry of the deleted tank can be shown.
        S.LocalMeasurements.clear();
        S.LocalDocuPics.clear();
        S.DocuPicBrowseList.clear();
        S.LocalAnimals.clear();
        S.LocalCalendar.clear();
        TankDataNimbo2GUI(ctx_, -1);
        Model.TankVolChange();
        if (ctx_.Services.PaintJournalPages) ctx_.Services.PaintJournalPages();
    }
    // Comes last, so that pages following the tank list find the slots, the selection and the
    // lists in their final state.
    Model.TankListChanged();
}

// --- Switching -----------------------------------------------------------------------------

void TanksTab::CBoxMyTanksChange() { Model.chooseTank(CBoxMyTanks->ItemIndex()); }

// --- The copies between the record and the tab ---------------------------------------------

void TanksTab::paintTank() {
    const TTanksModel::TSheetView& v = Model.SheetView();
    LTanksName->setText(v.Name);
    SetHint(LTanksName, v.Hint);
    SetHint(PanTankdata, v.Hint);
    PaintTankImage(v.Picture);
}

// --- Painting the tank controls ------------------------------------------------------------

void TanksTab::paintPanels() {
    const TTanksModel::TSheetView& v = Model.SheetView();
    SIMyTanks->setValue(v.Badge);
    PanTankdata->setVisible(v.TankPanel);
    GBSalInput->setVisible(v.SalInput);
    GBFreshWater->setVisible(v.FreshWater);
    ImgTankDelete->setVisible(v.DeleteButton);
    // The unit groups on this tab follow the tank list (tankListChanged).
}

void TanksTab::paintVolumes() {
    LSettingsMytankVol->setText(Model.SheetView().Volume);
    LSettingsMytankWWVol->setText(Model.SheetView().WaterChangeVolume);
}

void TanksTab::PaintTankImage(const QString& PicName) {
    TImage* view = ImgEnTankPic;
    // An empty name, a file that does not exist and a picture that cannot be loaded all end as a
    // null image, which hides the view instead of reporting an error.
    const QImage picture = !PicName.isEmpty() && QFileInfo::exists(PicName) ? LoadShownPicture(PicName, view) : QImage();
    if (picture.isNull()) {
        view->setPicture(QPixmap());
        view->hide();
        return;
    }
    // The picture is fitted into the view with its proportions kept: in the 204 × 118 view a 4:3
    // picture becomes 157 × 118 and is centred.
    view->setPicture(QPixmap::fromImage(picture.scaled(view->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    view->show();
}

// --- The tank picture ----------------------------------------------------------------------

void TanksTab::ImgTankImageAddClick() {
    AppState& S = ctx_.State;
    const int i = Model.ItemIndex();
    if (i < 0 || i >= S.TankCount) return;
    TTAnkRec& t = S.TankList[static_cast<size_t>(i)];
    const QString picID = CreateGuid(true);
    const QString thumbID = CreateGuid(true);
    const QString file = PicID2Filename(S.DataFolder, t.TankID, picID);
    // When no file name can be formed, the import counts as failed before the user is asked for a
    // picture. Cancelling returns silently, while any other result except success shows the
    // message.
    const int result = file.isEmpty() ? static_cast<int>(ImportPicSaveFailed) : ImportPic(file, ctx_.State.PictureMaxWidth, ChooseTankPicture);
    if (result == ImportPicCancelled) return;
    if (result != ImportPicStored) {
        MessageDlg(UiText(kRowImportFailed), mtError, mbOK);
        return;
    }
    // The record is changed only once the file is stored, so a cancelled or failed import keeps
    // the tank's previous picture. The fields must be set before SaveTankData_Nimbo, which is
    // given only the slot's index and not the new identifiers.
    MarkEdited(t);
    t.PicDeleted = false;
    t.PicFileToBeUploaded = true;
    t.pictureID = picID;
    t.thumbID = thumbID;
    PaintTankImage(file);
    SyncServices(ctx_).SaveTankData_Nimbo(S, i, true, true, false);
}

void TanksTab::ImgTankImageDeleteClick() {
    AppState& S = ctx_.State;
    if (MessageDlg(UiText(kRowDeletePicture), mtConfirmation, mbOK | mbCancel) != mrOk) return;
    const int i = Model.ItemIndex();
    if (i < 0 || i >= S.TankCount) return;
    TTAnkRec& t = S.TankList[static_cast<size_t>(i)];
    const QString file = PicID2Filename(S.DataFolder, t.TankID, t.pictureID);
    if (!file.isEmpty() && QFileInfo::exists(file)) QFile::remove(file);
    if (!t.pictureID.isEmpty()) {
        // Until both service copies are gone the identifiers stay, marked for a later deletion;
        // the deletion clears them.
        t.PicDeleted = true;
        // If the service does not confirm the deletion, the record is marked as changed, so the
        // pending deletion is not forgotten.
        if (!SyncServices(ctx_).SaveTankData_Nimbo(S, i, false, false, true)) t.HasChanged = true;
    }
    // The local file has been removed, so an upload still waiting for it is dropped before the
    // record is saved again.
    t.PicFileToBeUploaded = false;
    SyncServices(ctx_).SaveTankData_Nimbo(S, i, true, false, false);
    PaintTankImage(QString());
}

void TanksTab::Change2MyTank() {
    // The border is placed anew at each jump, 4 pixels outside the panel on every side: a panel at
    // (80, 94) of 600 × 134 gets a frame at (76, 90) of 608 × 142.
    BorderChangeTankData->setGeometry(PanTankdata->geometry().adjusted(-4, -4, 4, 4));
    ctx_.Host.jumpToSettings(SettingsTab::Tanks, {BorderChangeTankData});
}

void TanksTab::showTapWater() {
    // Each border frames the client area of its group.
    const std::pair<QFrame*, QWidget*> frames[] = {{BorderTapwaterData01, GBFreshWater}, {BorderTapwaterData02, PanTapwaterData}};
    for (const auto& [border, group] : frames) {
        // The tap water panel lies inside the group, so its own position cannot be used on the
        // tab. mapTo converts it, and needs the border's parent to be an ancestor of both framed
        // widgets: (188, 20) in a group at (8, 238) becomes (196, 258).
        const QPoint at = group->mapTo(border->parentWidget(), group->contentsRect().topLeft());
        border->setGeometry(QRect(at, group->contentsRect().size()));
    }
    ctx_.Host.jumpToSettings(SettingsTab::Tanks, {BorderTapwaterData01, BorderTapwaterData02});
}


// --- The water values ------------------------------------------------------------------------

namespace {
using WaterEditor = TTankWaterModel::TEditor;
constexpr int kWaterEditors = static_cast<int>(WaterEditor::Count);

// Maps the water model's editor number to its widget. The list must follow the order of TEditor,
// or a value would appear in, and be stored from, the wrong field. An editor added to the enum
// needs its entry here, as a missing one leaves a null pointer at the end.
TFloatSpinEdit* waterEditorOf(TanksTab& sheet, int e) {
    TFloatSpinEdit* const editors[kWaterEditors] = {sheet.SE_TapwaterCa,     sheet.SE_TapwaterMg,     sheet.SE_TapwaterKH,
                                                   sheet.SE_TapwatermEq,    sheet.SE_TapwaterAlkPPM, sheet.SERelDensTemp,
                                                   sheet.SERelDensTempF};
    return editors[e];
}
} // namespace

// Connects the water widgets in both directions and shows the held values. Each editor is
// connected before its first value is shown, so the showing_ flag is needed from the start.
void TanksTab::wireWater() {
    for (int i = 0; i < kWaterEditors; ++i) {
        TFloatSpinEdit* ed = waterEditorOf(*this, i);
        connect(ed, &TFloatSpinEdit::Change, this, [this, i, ed] {
            // A value the sheet itself is showing must not return to the model as an edit by the
            // user. Without this check, showing a held value could overwrite it with the editor's
            // rounded one.
            if (showing_) return;
            Water.userEdit(static_cast<WaterEditor>(i), HeldOf(ed));
        });
        showWater(i);
    }
    connect(RGFreshwater, &TRadioGroup::Click, this, [this] {
        if (!showing_) Water.chooseFreshwater(RGFreshwater->ItemIndex());
    });
    connect(&Water, &TTankWaterModel::heldChanged, this, [this](WaterEditor e) { showWater(static_cast<int>(e)); });
    connect(&Water, &TTankWaterModel::freshwaterClicked, this, &TanksTab::showFreshwater);
    connect(&Water, &TTankWaterModel::relDensityHelpChanged, this, &TanksTab::showRelDensityHelp);
    // While the value is -2, the panels stay as build left them, with the purified water's visible
    // and the tap water's hidden.
    if (Water.FreshwaterShown() != -2) showFreshwater();
    showRelDensityHelp();
}

// Shows one editor's held value under the showing_ flag, which keeps the Change handler in
// wireWater quiet.
void TanksTab::showWater(int e) {
    showing_ = true;
    ShowHeld(waterEditorOf(*this, e), Water.held(static_cast<WaterEditor>(e)));
    showing_ = false;
}

// The panels of the top-off water show the choice of the last click.
void TanksTab::showFreshwater() {
    showing_ = true;
    RGFreshwater->setItemIndex(Water.Freshwater());
    showing_ = false;
    // The radio group follows Freshwater(), but the panels follow FreshwaterShown(), so the two
    // can differ. Only 0 shows the purified water's panel; every other value shows the tap
    // water's, with its warning.
    const bool purified = Water.FreshwaterShown() == 0;
    ImgTreatedWater->setVisible(purified);
    PanROWater->setVisible(purified);
    Img_Freshwater->setVisible(!purified);
    PanTapwaterData->setVisible(!purified);
    ImgTapWaterWarn->setVisible(!purified);
}

// The hidden holders show the reference temperature's captions (the language bindings copy them).
void TanksTab::showRelDensityHelp() {
    LRelDensityHlp->setText(Water.RelDensityUnit());
    LRelDensityHlp2->setText(Water.RelDensityUnitAt25());
}

// Renews only what PaintTexts sets. The tank's name, hint and volume texts come from the tank
// model and change through its signals.
void TanksTab::retranslate() {
    PaintTexts();
}
