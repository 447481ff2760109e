/*
 * Runs the dialog in which a new measurement is entered or a logged one is edited. AddNewWP and
 * EditRecord read the form into a TEntryFormState, let a preparing function change it, write it
 * back and open the window through ShowForm; BtnSaveWPsClick reads the form again and hands it to
 * SaveEntryForm. In between, CBWPClick and EWPChange keep units, red marks, gauges and corrections
 * in step. The flags mirroring_, preparing_ and clockSetting_ tell changes made by the code from
 * those of the user and have to be reset after use.
 */
#include "journal/ui/TFormWPEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/Names.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/DateField.h"
#include "dosing/RefSolutions.h"
#include "i18n/Language.h"
#include "i18n/TextTable.h"
#include "i18n/UnitTexts.h"
#include "journal/Measurements.h"
#include "journal/ui/TFormHannaChecker.h"
#include "journal/ui/WPGauge.h"
#include "online/Endpoints.h"
#include "salt/Salinity.h"
#include "storage/MeasurementFile.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/TargetValues.h"
#include "core/WaterValues.h"
#include "core/ui/RelDensityCaptions.h"
#include "core/ui/DosingCalls.h"
#include "core/ui/TargetsSheetModel.h"
#include "journal/WPCharts.h"

namespace {
constexpr int kRowCaptionNew = 656, kRowCaptionEdit = 248, kRowButtonAdd = 548, kRowButtonSave = 199;
constexpr int kRowOneLineOnly = 1416;
constexpr int kRowSalinityQuestion = 894;
constexpr int kRowNoInternet = 616, kRowNoFaq = 617;
constexpr int kRowKnowledgeBaseHint = 1972, kRowKnowledgeBase = 1973;
constexpr int kRowCorrectionFor = 668, kRowCorrectionImage = 1291, kRowSettings = 4;
constexpr int kRowHannaHint = 1066;
constexpr int kRowSalinity = 22, kRowDensity = 23, kRowRelDensity = 235, kRowConductivity = 24;
// The settings file keeps the last salinity readings and the two save boxes.
constexpr int kStepSettings = 710;

const QColor kRed(220, 0, 0);

// Changes the Text role alone, on a copy of the widget's own palette, so its other colours stay as
// they are.
void setTextColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// The image of each correctable slot, by name.
struct TCorImage {
    // The member pointer lets one table serve both uses: buildSlotPage stores the new image
    // through it, and FormShow and PaintCorrectionGUI reach the image by slot.
    int slot;
    TImage* TFormWPEdit::*image;
    const char* name;
};
const TCorImage kCorImages[] = {
    {2, &TFormWPEdit::ImgN3Cor, "ImgN3Cor"},   {5, &TFormWPEdit::ImgPO4Cor, "ImgPO4Cor"}, {4, &TFormWPEdit::ImgCaCor, "ImgCaCor"},
    {6, &TFormWPEdit::ImgAlkCor, "ImgAlkCor"}, {3, &TFormWPEdit::ImgMgCor, "ImgMgCor"},   {14, &TFormWPEdit::ImgKCor, "ImgKCor"},
    {11, &TFormWPEdit::ImgStroCor, "ImgStroCor"},
};

// A slot is the index into the arrays of this form; the WpId is the number in control names and
// the index into KbUrls. The two must not be mixed.
int wpIdOf(int slot) { return WPDefs()[static_cast<size_t>(slot)].WpId; }

// The salinity edit shows the decimals of the slot of its form: 12 psu, 66 density, 67 relative
// density, 68 conductivity.
int salinityDecimals(int salinityState) {
    // State 0, like a state outside 1..3, takes the decimals of the psu slot.
    const int slot = salinityState == 1 ? 66 : salinityState == 2 ? 67 : salinityState == 3 ? 68 : kSlotSalinity;
    return WPDefs()[static_cast<size_t>(slot)].Decimals;
}
} // namespace

TFormWPEdit::TFormWPEdit(TPageContext& ctx, const TTargetsSheetModel& targets, const TImageLists& images) : QDialog(nullptr), images_(images), ctx_(ctx) {
    setObjectName(QStringLiteral("TFormWPEdit"));
    setModal(true);
    build(images);
    // Runs after build(), since it gathers the named children that exist at this moment; a control
    // made later is not found by WPControl. The keys are in lower case because the control names
    // mix "EWP" and "EWp".
    for (QObject* o : findChildren<QObject*>())
        if (!o->objectName().isEmpty()) byLowerName_.insert(o->objectName().toLower(), o);

    // One tick a second moves the date field on to the current time. FormShow starts the timer for
    // a new entry, and ShowForm stops it when the dialog closes.
    TimerCalPanel.setInterval(1000);
    connect(&TimerCalPanel, &QTimer::timeout, this, [this] { setCalPanel(QDateTime::currentDateTime()); });
    connect(WPCalPanel, &TDateField::touched, this, &TFormWPEdit::WPCalPanelClick);
    // Whatever way the user changes the date (keys, an input method, the wheel, the pop-up), the
    // clock lets it be.
    connect(WPCalPanel, &TDateField::dateTimeChanged, this, [this] {
        // setCalPanel raises clockSetting_ around its own write, so a clock tick does not pass for
        // a choice of the user.
        if (!clockSetting_) WPCalPanelClick();
    });

    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        // toggled also fires when code changes a box, so WriteState, MarkAll and BtnHannaClick go
        // through CBWPClick too. It does not fire when the state stays the same, which is why
        // FormShow calls CBWPClick itself.
        connect(cb_[static_cast<size_t>(slot)], &QCheckBox::toggled, this, [this, slot] { CBWPClick(slot); });
        connect(edit_[static_cast<size_t>(slot)], &TFloatSpinEdit::Change, this, [this, slot] { EWPChange(slot); });
        if (TLinkLabel* l = label_[static_cast<size_t>(slot)])
            connect(l, &TLinkLabel::clicked, this, [this, slot] { LWPClick(wpIdOf(slot)); });
    }
    connect(EWp6Alk, &TFloatSpinEdit::Change, this, &TFormWPEdit::EWp6AlkChange);
    connect(EWp6PPM, &TFloatSpinEdit::Change, this, &TFormWPEdit::EWp6PPMChange);
    connect(EWp13Fah, &TFloatSpinEdit::Change, this, &TFormWPEdit::EWp13FahChange);
    connect(EWP60Fract, &TFloatSpinEdit::Change, this, &TFormWPEdit::EWP60FractChange);
    connect(BtnTimer, &QPushButton::clicked, this, [this] { ctx_.Host.showMeasureTimer(); });
    // The argument is a slot, not a WpId: 1, 5, 4 and the alkalinity slot are the cases
    // BtnHannaClick tells apart.
    connect(BtnHannaN2, &QPushButton::clicked, this, [this] { BtnHannaClick(1); });
    connect(BtnHannaPO4, &QPushButton::clicked, this, [this] { BtnHannaClick(5); });
    connect(BtnHannaCa, &QPushButton::clicked, this, [this] { BtnHannaClick(4); });
    connect(BtnHannaAlk, &QPushButton::clicked, this, [this] { BtnHannaClick(kSlotAlkalinity); });
    connect(BtnWP_MarkAll, &QPushButton::clicked, this, [this] { MarkAll(1, true); });
    connect(BtnWP_UnMarkAll, &QPushButton::clicked, this, [this] { MarkAll(1, false); });
    connect(BtnWP_MarkAllAdditional, &QPushButton::clicked, this, [this] { MarkAll(2, true); });
    connect(BtnWP_UnMarkAllAdditional, &QPushButton::clicked, this, [this] { MarkAll(2, false); });
    connect(MWPComment, &QPlainTextEdit::textChanged, this, &TFormWPEdit::MWPCommentChange);
    connect(SButtonErase, &QToolButton::clicked, this, &TFormWPEdit::SButtonEraseClick);
    // clicked, unlike toggled, fires for the user alone. The setChecked calls in WriteState,
    // CBWPClick and MWPCommentChange therefore leave the remembered defaults untouched.
    connect(CBSaveWP, &QCheckBox::clicked, this, [this](bool on) { SaveWPsDefault = on; });
    connect(CBSaveComment, &QCheckBox::clicked, this, [this](bool on) { SaveCommentDefault = on; });
    connect(BtnResetCalPanel, &QPushButton::clicked, this, &TFormWPEdit::BtnResetCalPanelClick);
    connect(LFMKnowledgeBase, &TLinkLabel::clicked, this, &TFormWPEdit::LFMKnowledgeBaseClick);
    connect(ImgFMKnowledgeBase, &TImage::clicked, this, &TFormWPEdit::LFMKnowledgeBaseClick);
    connect(BtnCopySaltCalc, &QPushButton::clicked, this, &TFormWPEdit::BtnCopySaltCalcClick);
    connect(BtnCopyCaMg, &QPushButton::clicked, this, &TFormWPEdit::BtnCopyCaMgClick);
    connect(BtnChangeReferenceSolSettings, &QPushButton::clicked, this, &TFormWPEdit::BtnChangeReferenceSolSettingsClick);
    connect(BtnSaveWPs, &QPushButton::clicked, this, &TFormWPEdit::BtnSaveWPsClick);
    connect(&targets, &TTargetsSheetModel::targetLimitChanged, this, &TFormWPEdit::TargetLimitChanged);
    // The alkalinity gauge draws its limits anew once the window is ready.
    connect(ctx_.State.Targets.get(), &TTargetValues::changed, this, [this](TTargetParam p) {
        using P = TTargetParam;
        for (const P limit : {P::MinKh, P::MaxKh, P::MinAlk, P::MaxAlk, P::MinAlkPPM, P::MaxAlkPPM})
            if (p == limit && ctx_.State.MainGuiReady) paintGaugeLines();
    });

    // Collecting and applying mirror each other under the same step number. A setting added to one
    // needs its counterpart in the other, or it is lost at the next start.
    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        const auto& r = ctx_.State.EntrySalinityReadings;
        m.EntryDensity = r[ReadingDensity];
        m.EntryRelDensity = r[ReadingRelDensity];
        m.EntryPsu = r[ReadingPsu];
        m.EntryCond = r[ReadingConductivity];
        m.SaveWPsDefault = SaveWPsDefault;
        m.SaveCommentDefault = SaveCommentDefault;
    });
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        auto& r = ctx_.State.EntrySalinityReadings;
        r[ReadingDensity] = m.EntryDensity;
        r[ReadingRelDensity] = m.EntryRelDensity;
        r[ReadingPsu] = m.EntryPsu;
        r[ReadingConductivity] = m.EntryCond;
        SaveWPsDefault = m.SaveWPsDefault;
        SaveCommentDefault = m.SaveCommentDefault;
    });
    PControlMeasurements->setCurrentIndex(0);
}

// Defaulted here, where TFormHannaChecker is a complete type, as the owning pointer hanna_ needs
// for its deletion.
TFormWPEdit::~TFormWPEdit() = default;

// --- Building ----------------------------------------------------------------------------------

QWidget* TFormWPEdit::buildSlotPage(int category) {
    // Makes the page of one category: the two mark buttons, then for each slot of that category a
    // box, an edit, a unit and a label, with a gauge on the first page. The control arrays are
    // filled by slot, so both pages together have to cover the slots that the loops over
    // 1..kEntrySlots use.
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* buttons = new QHBoxLayout;
    // References to the member pointers: the assignments below fill the pair of buttons that
    // belongs to this category.
    QPushButton*& mark = category == 1 ? BtnWP_MarkAll : BtnWP_MarkAllAdditional;
    QPushButton*& unmark = category == 1 ? BtnWP_UnMarkAll : BtnWP_UnMarkAllAdditional;
    mark = named(new QPushButton(page), category == 1 ? "BtnWP_MarkAll" : "BtnWP_MarkAllAdditional");
    unmark = named(new QPushButton(page), category == 1 ? "BtnWP_UnMarkAll" : "BtnWP_UnMarkAllAdditional");
    buttons->addWidget(mark);
    buttons->addWidget(unmark);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    outer->addLayout(grid);
    outer->addStretch(1);
    std::vector<int> slotList;
    for (int s = 1; s <= kEntrySlots; ++s)
        if (WPDefs()[static_cast<size_t>(s)].Category == category) slotList.push_back(s);
    // Basic parameters in two columns with their gauges, the elements in three.
    const int columns = category == 1 ? 2 : 3;
    // Rounded up so that the last column takes the remainder: 13 slots in 2 columns give (13 + 1)
    // / 2 = 7 rows, thus 7 and 6.
    const int perColumn = (static_cast<int>(slotList.size()) + columns - 1) / columns;
    const int fields = category == 1 ? 6 : 5; // box, edit, unit, label, [gauge], gap
    const QPixmap corPicture = Artwork::SignPicture(Artwork::Sign::Changed, 14);
    for (int k = 0; k < static_cast<int>(slotList.size()); ++k) {
        const int slot = slotList[static_cast<size_t>(k)];
        const auto i = static_cast<size_t>(slot);
        const int id = wpIdOf(slot);
        // The slots run down a column before the next begins. With 7 rows and 6 fields, k = 8
        // lands in row 1 at grid column 6, the first field of the second group.
        const int row = k % perColumn, col = (k / perColumn) * fields;
        cb_[i] = named(new QCheckBox(page), QStringLiteral("CBWP%1").arg(id));
        cb_[i]->setMinimumWidth(category == 1 ? 150 : 130);
        const int decimals = WPDefs()[i].Decimals;
        // One step changes the last decimal shown: 2 decimals give 0.01, 0 decimals give 1.
        edit_[i] = named(new TFloatSpinEdit(page, decimals, decimals == 0 ? 1 : 1.0 / std::pow(10, decimals)), QStringLiteral("EWP%1").arg(id));
        edit_[i]->setAlignment(Qt::AlignRight);
        edit_[i]->setFixedWidth(76);
        unit_[i] = named(new QLabel(page), QStringLiteral("LWPU%1").arg(id));
        unit_[i]->setMinimumWidth(category == 1 ? 58 : 44);
        label_[i] = named(new TLinkLabel(QString(), page), QStringLiteral("LWP%1").arg(id));
        label_[i]->setMinimumWidth(44);
        grid->addWidget(cb_[i], row, col);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(edit_[i]);
        // The twins of the alkalinity, the temperature and the evaporated water share the cell.
        if (slot == kSlotAlkalinity) {
            // UpdateInputFormat shows one of the three alkalinity edits by the unit chosen; the
            // dKH edit is kept up to date even while hidden, since other methods read it.
            EWp6Alk = named(new TFloatSpinEdit(page, 2, 0.01), "EWp6Alk");
            EWp6PPM = named(new TFloatSpinEdit(page, 0, 1), "EWp6PPM");
            for (TFloatSpinEdit* e : {EWp6Alk, EWp6PPM}) {
                e->setAlignment(Qt::AlignRight);
                e->setFixedWidth(76);
                cell->addWidget(e);
            }
        } else if (slot == kSlotTemperature) {
            EWp13Fah = named(new TFloatSpinEdit(page, 1, 0.1), "EWp13Fah");
            EWp13Fah->setAlignment(Qt::AlignRight);
            EWp13Fah->setFixedWidth(76);
            cell->addWidget(EWp13Fah);
        } else if (slot == kSlotEvaporated) {
            EWP60Fract = named(new TFloatSpinEdit(page, 2, 0.01), "EWP60Fract");
            EWP60Fract->setAlignment(Qt::AlignRight);
            EWP60Fract->setFixedWidth(76);
            cell->addWidget(EWP60Fract);
        }
        // No amount measured is below 0 and a pH lies within 0..14; a temperature and a redox
        // potential may be negative. The salinity's range follows its input format.
        const bool amount = WPDefs()[i].UnitKind != 0 || slot == kSlotAlkalinity || slot == kSlotEvaporated || slot == 61;
        // The twins get the lower limit of their main edit. The Fahrenheit edit is left out of the
        // list, as a temperature may be negative in either unit.
        for (TFloatSpinEdit* e : {edit_[i], slot == kSlotAlkalinity ? EWp6Alk : nullptr, slot == kSlotAlkalinity ? EWp6PPM : nullptr,
                                  slot == kSlotEvaporated ? EWP60Fract : nullptr}) {
            if (!e) continue;
            if (amount) e->setDesignRange(0, e->designMaximum());
            else if (slot == 8) e->setDesignRange(0, 14);
        }
        grid->addLayout(cell, row, col + 1);
        auto* unitCell = new QHBoxLayout;
        unitCell->setSpacing(2);
        unitCell->addWidget(unit_[i]);
        for (const TCorImage& c : kCorImages) {
            if (c.slot != slot) continue;
            TImage* img = named(new TImage(page), c.name);
            img->setPicture(corPicture);
            img->setFixedSize(14, 14);
            // Stores the image in the member that the table names for this slot; a slot without a
            // table entry gets no image.
            this->*c.image = img;
            unitCell->addWidget(img);
        }
        unitCell->addStretch(1);
        grid->addLayout(unitCell, row, col + 2);
        grid->addWidget(label_[i], row, col + 3);
        if (slot == kSlotSalinity) {
            // Shares the grid cell with the salinity's label, which FormShow hides. It carries the
            // psu value when the reading is in another form.
            LSalDisplay = named(new QLabel(page), "LSalDisplay");
            SetTextStyle(LSalDisplay, u"color: #1e5a96;");
            grid->addWidget(LSalDisplay, row, col + 3);
        }
        if (category == 1) {
            const int g = EntryGaugeOfSlot(slot);
            // Slot 50 shares the gauge of slot 7, so it gets none of its own; paintGaugePoint
            // decides which of the two shows.
            if (g >= 0 && slot != 50) {
                const TEntryGauge& def = EntryGauges()[static_cast<size_t>(g)];
                const double top = slot == kSlotSalinity ? kSalinityGaugeY * 2 : kGaugeY * 2;
                auto* gauge = named(new TWPGauge(page, top, slot == kSlotAlkalinity ? 3 : 0, slot == kSlotAlkalinity ? 15 : 0), def.chart);
                gauge->setFixedSize(92, 18);
                Gauges[static_cast<size_t>(g)] = gauge;
                grid->addWidget(gauge, row, col + 4);
            }
            // The last field of a group is the gap to the next: column 5 on this page, column 4
            // within each group of the other.
            if (col == 0) grid->setColumnMinimumWidth(col + 5, 14);
        } else if (col + 4 < fields * columns) {
            grid->setColumnMinimumWidth(col + 4, 10);
        }
    }
    return page;
}

// Lays out the window from top to bottom: the two slot pages, a row with comment, date, correction
// and actions, and the red note. Texts are mostly left to FormShow, which sets them each time the
// form opens.
void TFormWPEdit::build(const TImageLists& images) {
    Q_UNUSED(images);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    PControlMeasurements = named(new QTabWidget(this), "PControlMeasurements");
    TS_WP = named(buildSlotPage(1), "TS_WP");
    TS_AdditionalWP = named(buildSlotPage(2), "TS_AdditionalWP");
    PControlMeasurements->addTab(TS_WP, QString());
    PControlMeasurements->addTab(TS_AdditionalWP, QString());
    root->addWidget(PControlMeasurements);

    auto* bottom = new QGridLayout;
    bottom->setHorizontalSpacing(12);
    root->addLayout(bottom);

    // The comment.
    auto* commentBox = new QVBoxLayout;
    auto* commentHead = new QHBoxLayout;
    LWP_Remark = named(new QLabel(this), "LWP_Remark");
    SButtonErase = named(new QToolButton(this), "SButtonErase");
    SButtonErase->setIcon(QIcon(Artwork::Tool(Artwork::ToolIcon::ClearFilter, 16)));
    commentHead->addWidget(LWP_Remark);
    commentHead->addStretch(1);
    commentHead->addWidget(SButtonErase);
    commentBox->addLayout(commentHead);
    MWPComment = named(new QPlainTextEdit(this), "MWPComment");
    MWPComment->setFixedHeight(84);
    MWPComment->setMinimumWidth(260);
    commentBox->addWidget(MWPComment);
    CBSaveComment = named(new QCheckBox(this), "CBSaveComment");
    CBSaveWP = named(new QCheckBox(this), "CBSaveWP");
    commentBox->addWidget(CBSaveWP);
    commentBox->addWidget(CBSaveComment);
    bottom->addLayout(commentBox, 0, 0, 2, 1);

    // The date, the copies and the save.
    auto* dateBox = new QVBoxLayout;
    LSaveDate = named(new QLabel(this), "LSaveDate");
    dateBox->addWidget(LSaveDate);
    auto* dateRow = new QHBoxLayout;
    WPCalPanel = named(new TDateField(TDateField::Shows::DateAndTime, this), "WPCalPanel");
    BtnResetCalPanel = named(new QPushButton(this), "BtnResetCalPanel");
    BtnResetCalPanel->setIcon(QIcon(Artwork::SignPicture(Artwork::Sign::Arrow, 16)));
    BtnResetCalPanel->setFixedWidth(30);
    dateRow->addWidget(WPCalPanel, 1);
    dateRow->addWidget(BtnResetCalPanel);
    dateBox->addLayout(dateRow);
    GBCopyValues = named(new QGroupBox(this), "GBCopyValues");
    auto* copy = new QVBoxLayout(GBCopyValues);
    copy->setSpacing(3);
    BtnCopySaltCalc = named(new QPushButton(GBCopyValues), "BtnCopySaltCalc");
    BtnCopyCaMg = named(new QPushButton(GBCopyValues), "BtnCopyCaMg");
    CBAutoCopyWW = named(new QCheckBox(GBCopyValues), "CBAutoCopyWW");
    copy->addWidget(BtnCopySaltCalc);
    copy->addWidget(BtnCopyCaMg);
    copy->addWidget(CBAutoCopyWW);
    dateBox->addWidget(GBCopyValues);
    bottom->addLayout(dateBox, 0, 1, 2, 1);

    // The correction by reference solutions.
    auto* correction = new QVBoxLayout;
    auto* corHead = new QHBoxLayout;
    ImgWPCorrection = named(new TImage(this), "ImgWPCorrection");
    ImgWPCorrection->setPicture(Artwork::SignPicture(Artwork::Sign::Changed, 22));
    LWPCorrection01 = named(new QLabel(this), "LWPCorrection01");
    LWPCorrection01->setWordWrap(true);
    corHead->addWidget(ImgWPCorrection);
    corHead->addWidget(LWPCorrection01, 1);
    correction->addLayout(corHead);
    auto* corList = new QHBoxLayout;
    ImgWPCorrectionWarn = named(new TImage(this), "ImgWPCorrectionWarn");
    ImgWPCorrectionWarn->setPicture(Artwork::SignPicture(Artwork::Sign::Warning, 18));
    LWPCorrection02 = named(new QLabel(this), "LWPCorrection02");
    SetTextStyle(LWPCorrection02, u"font-weight: bold; color: #1e5a96;");
    corList->addWidget(ImgWPCorrectionWarn);
    corList->addWidget(LWPCorrection02, 1);
    correction->addLayout(corList);
    BtnChangeReferenceSolSettings = named(new QPushButton(this), "BtnChangeReferenceSolSettings");
    correction->addWidget(BtnChangeReferenceSolSettings, 0, Qt::AlignLeft);
    correction->addStretch(1);
    auto* kb = new QHBoxLayout;
    ImgFMKnowledgeBase = named(new TImage(this), "ImgFMKnowledgeBase");
    ImgFMKnowledgeBase->setPicture(Artwork::SignPicture(Artwork::Sign::Info, 20));
    ImgFMKnowledgeBase->setCursor(Qt::PointingHandCursor);
    LFMKnowledgeBase = named(new TLinkLabel(QString(), this), "LFMKnowledgeBase");
    LFMKnowledgeBase->setHoverColors(QColor(30, 90, 150), QColor(0, 120, 215));
    kb->addWidget(ImgFMKnowledgeBase);
    kb->addWidget(LFMKnowledgeBase, 1);
    correction->addLayout(kb);
    bottom->addLayout(correction, 0, 2, 2, 1);
    bottom->setColumnStretch(2, 1);

    auto* actions = new QVBoxLayout;
    BtnTimer = named(new QPushButton(this), "BtnTimer");
    actions->addWidget(BtnTimer);
    const std::pair<QPushButton**, const char*> hanna[] = {
        {&BtnHannaN2, "BtnHannaN2"}, {&BtnHannaPO4, "BtnHannaPO4"}, {&BtnHannaCa, "BtnHannaCa"}, {&BtnHannaAlk, "BtnHannaAlk"}};
    // In the order of the buttons above: the loop pairs both lists by index to caption each button
    // with the label of its slot.
    const int hannaSlots[] = {1, 5, 4, 6};
    auto* photometers = new QGridLayout;
    for (size_t k = 0; k < 4; ++k) {
        *hanna[k].first = named(new QPushButton(this), hanna[k].second);
        (*hanna[k].first)->setText(WPDefTexts()[static_cast<size_t>(hannaSlots[k])].Label);
        // Two buttons to a row: k = 2 goes to row 1, column 0.
        photometers->addWidget(*hanna[k].first, static_cast<int>(k / 2), static_cast<int>(k % 2));
    }
    actions->addLayout(photometers);
    actions->addStretch(1);
    BtnSaveWPs = named(new QPushButton(this), "BtnSaveWPs");
    BtnSaveWPs->setMinimumSize(130, 40);
    BtnSaveWPs->setDefault(true);
    SetTextStyle(BtnSaveWPs, u"font-weight: bold;");
    actions->addWidget(BtnSaveWPs);
    bottom->addLayout(actions, 0, 3, 2, 1);

    LWPAnnotation = named(new QLabel(this), "LWPAnnotation");
    SetTextStyle(LWPAnnotation, u"color: rgb(220, 0, 0);");
    // The note keeps its place while hidden: the rows above it stay where they are.
    QSizePolicy keepPlace = LWPAnnotation->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    LWPAnnotation->setSizePolicy(keepPlace);
    root->addWidget(LWPAnnotation);
}

// --- Lookups -----------------------------------------------------------------------------------

QObject* TFormWPEdit::WPControl(const QString& prefix, int wpId) const {
    // Finds a control by the parts of its name, whatever their case: "cbwp" and 13 find CBWP13. A
    // name that is not in the index gives null.
    return byLowerName_.value((prefix + QString::number(wpId)).toLower());
}

// Null for a slot outside 1..kEntrySlots, so callers have to check the result; EditOfSlot keeps
// the same rule.
QCheckBox* TFormWPEdit::CheckBoxOfSlot(int slot) const {
    return slot >= 1 && slot <= kEntrySlots ? cb_[static_cast<size_t>(slot)] : nullptr;
}

TFloatSpinEdit* TFormWPEdit::EditOfSlot(int slot) const {
    return slot >= 1 && slot <= kEntrySlots ? edit_[static_cast<size_t>(slot)] : nullptr;
}

int TFormWPEdit::alkalinityUnit() const { return ctx_.State.Units.Alkalinity; }
int TFormWPEdit::unitSystem() const { return ctx_.State.Units.System; }

// Reads the label's text, brackets included, as FormShow or UpdateInputFormat last set it. The
// slot is not checked against the array here.
QString TFormWPEdit::slotUnitText(int slot) const {
    return unit_[static_cast<size_t>(slot)] ? unit_[static_cast<size_t>(slot)]->text() : QString();
}

// --- State -------------------------------------------------------------------------------------

TEntryFormState TFormWPEdit::ReadState() const {
    // Takes a snapshot of the whole form, with the values of unchecked slots too; Checked tells
    // which of them count. Values come from LinkedValue, the counterpart of the SetLinked calls in
    // WriteState.
    TEntryFormState s;
    s.Tag = Tag;
    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        const auto i = static_cast<size_t>(slot);
        s.Checked[i] = cb_[i]->isChecked();
        s.Value[i] = LinkedValue(edit_[i]);
    }
    s.AlkMeq = LinkedValue(EWp6Alk);
    s.AlkPpm = LinkedValue(EWp6PPM);
    s.TempF = LinkedValue(EWp13Fah);
    s.EvaporatedGallons = LinkedValue(EWP60Fract);
    s.SalinityState = SalinityState;
    // Not read from a control: this is the psu value that EWPChange last worked out from the
    // reading, the temperature and the form of the reading.
    s.SalinityPsu = EntrySalinityPsu;
    s.Comment = MemoText(MWPComment);
    s.SaveWP = CBSaveWP->isChecked();
    s.SaveComment = CBSaveComment->isChecked();
    s.LocalDate = QDateTimeToTDateTime(WPCalPanel->dateTime());
    return s;
}

// The counterpart of ReadState. Callers set preparing_ around it, so that checking the boxes
// neither asks the salinity question nor counts corrections on a half-written form.
void TFormWPEdit::WriteState(const TEntryFormState& s) {
    Tag = s.Tag;
    SalinityState = s.SalinityState;
    // The salinity edit takes the decimals of its form before its reading.
    edit_[kSlotSalinity]->setDecimals(salinityDecimals(SalinityState));
    // The twins are written under the guard, so a change they raise does not run back into the
    // main edits.
    mirroring_ = true;
    SetLinked(EWp6Alk, s.AlkMeq);
    SetLinked(EWp6PPM, s.AlkPpm);
    SetLinked(EWp13Fah, s.TempF);
    SetLinked(EWP60Fract, s.EvaporatedGallons);
    mirroring_ = false;
    for (int slot = 1; slot <= kEntrySlots; ++slot) SetLinked(edit_[static_cast<size_t>(slot)], s.Value[static_cast<size_t>(slot)]);
    // The boxes follow the values, because a toggled box runs EWPChange, which judges and draws
    // the value present at that moment.
    for (int slot = 1; slot <= kEntrySlots; ++slot) cb_[static_cast<size_t>(slot)]->setChecked(s.Checked[static_cast<size_t>(slot)]);
    SetMemoText(MWPComment, s.Comment);
    // The two save boxes come after the slots and the comment: checking a slot sets CBSaveWP, and
    // a new comment sets CBSaveComment, so written earlier they would be overwritten here.
    CBSaveWP->setChecked(s.SaveWP);
    CBSaveComment->setChecked(s.SaveComment);
    setCalPanel(TDateTimeToQDateTime(s.LocalDate));
}

// --- The preparing steps -----------------------------------------------------------------------

void TFormWPEdit::AddNewWP() {
    AppState& state = ctx_.State;
    // Without a chosen tank there is no log to add to, and the form does not open.
    if (state.SelectedTankIndex < 0 || state.TankCount == 0) return;
    TEntryFormState s = ReadState();
    // The journal is asked for a start record just when it shows at least one measurement;
    // otherwise the preparation gets 0.
    const int start = Inputs.ShownMeasurementCount() >= 1 ? Inputs.StartRecord() : 0;
    PrepareNewEntry(s, state, start, Inputs.SalinityInputFormat(), SaveWPsDefault, SaveCommentDefault);
    preparing_ = true;
    WriteState(s);
    preparing_ = false;
    setWindowTitle(UiText(kRowCaptionNew));
    BtnSaveWPs->setText(UiText(kRowButtonAdd));
    // Run by hand, since writing an unchanged temperature need not raise a change. It goes on to
    // the salinity as well and so renews the psu value.
    EWPChange(kSlotTemperature);
    ShowForm();
}

// Records count from 1, so a smaller index means there is nothing to edit and is ignored in
// silence. More or fewer than one selected row brings the message instead.
void TFormWPEdit::EditWPClick(int recordIndex, int selectedRows) {
    if (recordIndex < 1) return;
    if (selectedRows != 1) {
        MessageDlg(UiText(kRowOneLineOnly), mtWarning, mbOK);
        return;
    }
    EditRecord(recordIndex);
}

void TFormWPEdit::EditRecord(int recordIndex) {
    TEntryFormState s = ReadState();
    // When the record cannot be prepared, the form stays closed and its controls keep what they
    // held.
    if (!PrepareEditEntry(s, ctx_.State, recordIndex)) return;
    preparing_ = true;
    WriteState(s);
    preparing_ = false;
    setWindowTitle(UiText(kRowCaptionEdit));
    BtnSaveWPs->setText(UiText(kRowButtonSave));
    ShowForm();
}

// FormShow goes first, so the window is placed and shown with its final texts and visible
// controls. The clock is stopped however the dialog was closed, and the modal result is passed on.
int TFormWPEdit::ShowForm() {
    FormShow();
    PlaceOverWindow(*this, *ctx_.Host.window());
    const int result = ShowModal(*this);
    TimerCalPanel.stop();
    return result;
}

// --- FormShow ----------------------------------------------------------------------------------

void TFormWPEdit::FormShow() {
    // Brings the form in line with the current units, language, targets and input format. The
    // steps build on one another: the slots are refreshed first, and the corrections are counted
    // before they are painted.
    const int format = Inputs.SalinityInputFormat();
    // 1. A salinity read as density, relative density or conductivity needs the temperature.
    if (cb_[kSlotSalinity]->isChecked() && !cb_[kSlotTemperature]->isChecked() && format != FormatPsu) {
        // The box is unchecked here instead of asking the user, as the form is not on screen yet.
        // The flag also keeps CBWPClick from counting corrections at this stage.
        preparing_ = true;
        cb_[kSlotSalinity]->setChecked(false);
        preparing_ = false;
    }
    // 2.
    BtnResetCalPanel->setVisible(editing());
    // 3. Captions, units and decimals of every slot.
    const TUnitChoice& units = ctx_.State.Units;
    const auto& defs = WPDefs();
    const auto& texts = WPDefTexts();
    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        const auto i = static_cast<size_t>(slot);
        if (slot != kSlotSalinity) cb_[i]->setText(UiText(defs[i].TextRow));
        else cb_[i]->setText(Inputs.SalinityInputFormatText());
        if (label_[i]) label_[i]->setText(QStringLiteral("(") + texts[i].Label + QStringLiteral(")"));
        // The salinity unit is missing from both branches because it depends on the form of the
        // reading; UpdateInputFormat sets it below.
        if (slot == kSlotAlkalinity) unit_[i]->setText(QStringLiteral("[") + WPUnitText(slot, units) + QStringLiteral("]"));
        else if (slot != kSlotSalinity)
            unit_[i]->setText(QStringLiteral("[") + (units.System == 2 ? texts[i].UnitUS : texts[i].UnitSI) + QStringLiteral("]"));
        if (slot == kSlotSalinity && edit_[i]->decimals() != salinityDecimals(SalinityState)) {
            // The reading is taken out before the decimals change and written back afterwards, so
            // that the change of format does not cost it digits.
            const double reading = LinkedValue(edit_[i]);
            edit_[i]->setDecimals(salinityDecimals(SalinityState));
            SetLinked(edit_[i], reading);
        }
    }
    LSalDisplay->setVisible(SalinityState != 0);
    label_[kSlotSalinity]->setVisible(false);
    preparing_ = true;
    // Called for checked and unchecked boxes alike, because a box that did not change raised no
    // signal, yet its edits, colours and gauge may be out of date. One checked slot is enough to
    // set the "save values" box again.
    for (int slot = 1; slot <= kEntrySlots; ++slot) CBWPClick(slot);
    preparing_ = false;
    // 4. Knowledge-base links.
    const EndpointSettings& e = Endpoints();
    // The member has the name of the free function, hence the leading colons. Entry 0 is the
    // address behind the general link; the others are found by WpId.
    KbUrls = ::KbUrls(Language, e.KnowledgeBaseRootDe, e.KnowledgeBaseRootEn);
    for (int slot = 1; slot <= kEntrySlots; ++slot) {
        TLinkLabel* l = label_[static_cast<size_t>(slot)];
        if (!l || !HasKnowledgeBaseLink(slot)) continue;
        // A label without an address keeps the arrow cursor and gets a grey hover colour and no
        // hint, so it does not look like a link.
        const bool link = !KbUrls[static_cast<size_t>(wpIdOf(slot))].isEmpty();
        SetHint(l, link ? UiText(kRowKnowledgeBaseHint) : QString());
        l->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        l->setHoverColors(link ? QColor(30, 90, 150) : QColor(140, 140, 140), link ? QColor(0, 120, 215) : QColor(140, 140, 140));
    }
    // 5. Texts.
    LSaveDate->setText(UiText(259));
    LWP_Remark->setText(UiText(106));
    BtnCopySaltCalc->setText(UiText(166));
    BtnCopyCaMg->setText(UiText(167));
    BtnTimer->setText(UiText(347));
    BtnWP_MarkAll->setText(UiText(874));
    BtnWP_MarkAllAdditional->setText(UiText(874));
    BtnWP_UnMarkAll->setText(UiText(875));
    BtnWP_UnMarkAllAdditional->setText(UiText(875));
    CBSaveWP->setText(UiText(674));
    CBSaveComment->setText(UiText(675));
    GBCopyValues->setTitle(UiText(680));
    CBAutoCopyWW->setText(UiText(681).trimmed());
    PControlMeasurements->setTabText(0, UiText(91));
    PControlMeasurements->setTabText(1, UiText(810));
    LWPAnnotation->setText(UiText(131));
    LFMKnowledgeBase->setText(UiText(kRowKnowledgeBase));
    BtnChangeReferenceSolSettings->setText(UiText(kRowSettings));
    SetHint(BtnResetCalPanel, UiText(910));
    SetHint(BtnHannaPO4, UiText(kRowHannaHint));
    SetHint(BtnHannaAlk, UiText(kRowHannaHint));
    const QString corHint = UiText(kRowCorrectionImage);
    for (const TCorImage& c : kCorImages) SetHint(this->*c.image, corHint);
    SetHint(LFMKnowledgeBase, UiText(kRowKnowledgeBaseHint));
    // 6.
    UpdateInputFormat();
    // 7. A new entry follows the clock until the user picks a date.
    if (!editing()) {
        TimerCalPanel.start();
        // Set at once, since the first tick comes a second after the start and the field would
        // show the previous date until then.
        setCalPanel(QDateTime::currentDateTime());
        MWPComment->setFocus();
    } else {
        TimerCalPanel.stop();
    }
    // 8.
    MWPCommentChange();
    // Counted once here for the finished form, because CBWPClick skips the count while preparing_
    // is set. PaintCorrectionGUI below relies on both results. Without a Calibration input, a
    // default calibration stands in.
    const TEntryCorrections c = EntryCorrections(ReadState(), WPCalibrationOf(Inputs.Calibration ? Inputs.Calibration() : TRefCalibration{}));
    CorrectionCount = c.CorrectionCount;
    CorrectionList = c.CorrectionList;
    // 9.
    paintGaugeLines();
    PaintCorrectionGUI();
}

// Chooses which of the twin edits is visible and fits the salinity edit to the form of its
// reading. System 2 shows Fahrenheit and gallons, other systems show Celsius and litres.
void TFormWPEdit::UpdateInputFormat() {
    const int system = unitSystem();
    edit_[kSlotTemperature]->setVisible(system != 2);
    EWp13Fah->setVisible(system == 2);
    edit_[kSlotEvaporated]->setVisible(system != 2);
    EWP60Fract->setVisible(system == 2);
    // A new entry follows the current input format; an edited record keeps the form in which it
    // was logged, whatever the setting is now.
    if (!editing()) SalinityState = LoggedSalinityState(Inputs.SalinityInputFormat());
    struct Spec {
        int captionRow;
        double min, max, step;
    };
    // Indexed by SalinityState: 0 psu, 1 density, 2 relative density, 3 conductivity. State 3, for
    // example, allows 0 to 60 in steps of 0.01. The order has to match the states.
    const Spec specs[4] = {{kRowSalinity, 0, 40, 0.1}, {kRowDensity, 1.0, 1.1, 0.001}, {kRowRelDensity, 1.0, 1.1, 0.001},
                           {kRowConductivity, 0, 60, 0.01}};
    const Spec& sp = specs[std::clamp(SalinityState, 0, 3)];
    QCheckBox* box = cb_[kSlotSalinity];
    TFloatSpinEdit* e = edit_[kSlotSalinity];
    box->setText(UiText(sp.captionRow));
    QLabel* unit = unit_[kSlotSalinity];
    // The unit of the reading: the salinity page's own label for a relative density.
    const int format = SalinityState == 1 ? FormatDensity : SalinityState == 3 ? FormatConductivity : FormatPsu;
    unit->setText(SalinityState == 2 ? Inputs.RelDensityUnitText() : QString::fromUtf8(InputFormatSpec(format)->unit));
    // Range and step are set before the reading is written, so the reading meets the range of its
    // own form: a conductivity of 53 fits 0 to 60 but not 1.0 to 1.1.
    e->setDesignRange(sp.min, sp.max);
    e->setSingleStep(sp.step);
    // The last reading is kept separately for each form, so a change of format brings back a
    // reading of that form. An edited record keeps the reading that WriteState put in.
    if (!editing()) writeSalinityReading(ctx_.State.EntrySalinityReadings[EntryReadingOfState(SalinityState)]);
    LSalDisplay->setVisible(SalinityState != 0);
    const int alk = alkalinityUnit();
    // The dKH edit is the fallback for a unit other than 2 or 3, so one of the three is visible
    // whatever the unit.
    edit_[kSlotAlkalinity]->setVisible(alk != 2 && alk != 3);
    EWp6Alk->setVisible(alk == 2);
    EWp6PPM->setVisible(alk == 3);
    // The state may have changed above, so psu, colour and gauge are worked out anew from the
    // reading.
    EWPChange(kSlotSalinity);
}

void TFormWPEdit::writeSalinityReading(double value) {
    TFloatSpinEdit* e = edit_[kSlotSalinity];
    SetLinked(e, value);
}

// --- Check boxes -------------------------------------------------------------------------------

void TFormWPEdit::CBWPClick(int slot) {
    // Follows a box whose state changed, by the user or by code, and enables its edits. It can
    // call itself through setChecked, as the salinity and the temperature depend on each other
    // unless the reading is in psu.
    const auto i = static_cast<size_t>(slot);
    const bool on = cb_[i]->isChecked();
    const int format = Inputs.SalinityInputFormat();
    // The question is for a single new decision of the user: marking a whole page, preparing the
    // form and editing a record pass without it.
    if (slot == kSlotSalinity && on && format != FormatPsu && !cb_[kSlotTemperature]->isChecked() && !BulkChecking &&
        !preparing_ && !editing()) {
        if (MessageDlg(UiText(kRowSalinityQuestion), mtConfirmation, mbYes | mbNo) == mrYes) {
            cb_[kSlotTemperature]->setChecked(true);
        } else {
            // Unchecking runs this method again for the salinity, and that inner call disables the
            // edit and refreshes the rest, so the outer call can stop.
            cb_[kSlotSalinity]->setChecked(false);
            return;
        }
    }
    // The reverse dependence: without a temperature, a reading that is not in psu cannot stay
    // checked. This holds while preparing and editing too.
    if (slot == kSlotTemperature && !on && format != FormatPsu) cb_[kSlotSalinity]->setChecked(false);
    edit_[i]->setEnabled(on);
    if (slot == kSlotAlkalinity) {
        EWp6Alk->setEnabled(on);
        EWp6PPM->setEnabled(on);
    } else if (slot == kSlotTemperature) {
        // Both conditions count here: the edit of the unit system not in use stays disabled even
        // when the box is checked.
        edit_[i]->setEnabled(on && unitSystem() != 2);
        EWp13Fah->setEnabled(on && unitSystem() == 2);
    } else if (slot == kSlotEvaporated) {
        EWP60Fract->setEnabled(on);
    }
    // The value has not changed, but whether it counts has: the red mark and the gauge point
    // depend on the box.
    EWPChange(slot);
    // Checking a slot implies that the values are to be saved. Unchecking does not take that back.
    if (on) CBSaveWP->setChecked(true);
    if (IsCorrectableSlot(slot)) {
        // During preparation each box would trigger a count over a form that is not complete;
        // FormShow counts once at its end.
        if (!preparing_) {
            const TEntryCorrections c = EntryCorrections(ReadState(), WPCalibrationOf(Inputs.Calibration ? Inputs.Calibration() : TRefCalibration{}));
            CorrectionCount = c.CorrectionCount;
            CorrectionList = c.CorrectionList;
        }
        PaintCorrectionGUI();
    }
}

// Category 1 is the first page, 2 the second. BulkChecking holds back the temperature question,
// which could otherwise interrupt the loop when the salinity is checked before the temperature.
// Boxes already in the wanted state raise no signal.
void TFormWPEdit::MarkAll(int category, bool checked) {
    BulkChecking = true;
    for (int slot = 1; slot <= kEntrySlots; ++slot)
        if (WPDefs()[static_cast<size_t>(slot)].Category == category) {
            cb_[static_cast<size_t>(slot)]->setChecked(checked);
        }
    BulkChecking = false;
}

// --- Value edits -------------------------------------------------------------------------------

void TFormWPEdit::EWPChange(int slot) {
    // The central update after a change of value: it mirrors the value into the twin edits, works
    // out the salinity, sets the red marks and renews note, gauge and hint. It leaves at once
    // under mirroring_, since such a change comes from another edit that does this work itself.
    if (mirroring_) return;
    const auto i = static_cast<size_t>(slot);
    TFloatSpinEdit* e = edit_[i];
    const double v = LinkedValue(e);
    const int system = unitSystem();
    mirroring_ = true;
    // Mirroring goes from the main edit to the twins just while the main edit is the one in use.
    // 25 degrees Celsius, for example, writes 77 into the Fahrenheit edit. In the other units the
    // twin is the source, and writing back would replace what the user typed with a converted
    // value.
    if (slot == kSlotAlkalinity && alkalinityUnit() == 1) {
        MirrorLinked(EWp6Alk, dKH2Alkalinity(v));
        MirrorLinked(EWp6PPM, dKH2AlkPPM(v));
    } else if (slot == kSlotTemperature && system != 2) {
        MirrorLinked(EWp13Fah, Celsius2Fahrenheit(v));
    } else if (slot == kSlotEvaporated && system != 2) {
        MirrorLinked(EWP60Fract, Liter2Gal(v));
    }
    mirroring_ = false;
    // The psu value of a density or conductivity depends on the temperature, so the salinity is
    // renewed as well. The salinity does not call back, so the recursion ends there.
    if (slot == kSlotTemperature) EWPChange(kSlotSalinity);
    if (slot == kSlotSalinity) {
        // Kept in a member, as ReadState and the salinity gauge need psu whatever the form of the
        // reading. The colons pick the free function of the same name.
        EntrySalinityPsu = ::EntrySalinityPsu(SalinityState, v, LinkedValue(edit_[kSlotTemperature]), Inputs.RelDensTemp(),
                                              ctx_.State.MeasurementPressure);
        if (SalinityState != 0) LSalDisplay->setText(FormatRealFixed(EntrySalinityPsu, 1) + QLatin1Char(' ') + QString::fromUtf8(InputFormatSpec(FormatPsu)->unit));
        // Remembers the reading under its own form for the next new entry and for the settings
        // file. SalinityEditLock keeps the remembered readings from being overwritten.
        if (!ctx_.State.SalinityEditLock) ctx_.State.EntrySalinityReadings[EntryReadingOfState(SalinityState)] = v;
    }
    const TEntryLimits limits = Inputs.Limits();
    const bool red = EntryValueIsRed(slot, v, cb_[i]->isChecked(), SalinityState, limits);
    // A slot without limits keeps its colour and tag; the redox slot is let through in any case.
    // The tag carries the result to CheckWP, which does not compare values itself.
    if (slot == kSlotRedox || EntryLimitsOfSlot(slot, SalinityState, limits)) {
        setTextColor(e, red ? kRed : palette().color(QPalette::Text));
        SetTag(e, red ? 1 : 0);
    }
    if (slot == kSlotAlkalinity) {
        // Each twin is judged in its own unit, 2 or 3, by its own value, although one box decides
        // for both.
        for (const auto& [twin, unit] : {std::pair{EWp6Alk, 2}, std::pair{EWp6PPM, 3}}) {
            const bool r = EntryAlkIsRed(unit, LinkedValue(twin), cb_[i]->isChecked(), limits);
            setTextColor(twin, r ? kRed : palette().color(QPalette::Text));
            SetTag(twin, r ? 1 : 0);
        }
    }
    // Follows the tags set above, from which the note below the form is decided.
    CheckWP();
    paintGaugePoint(slot);
    correctionHint(slot);
}

void TFormWPEdit::EWp6AlkChange() { alkalinityTwinChanged(2); }
void TFormWPEdit::EWp6PPMChange() { alkalinityTwinChanged(3); }

// The meq/l or ppm edit of the current unit writes the dKH edit and the other one.
void TFormWPEdit::alkalinityTwinChanged(int unit) {
    // When the typed twin belongs to the current unit, its value goes through a scratch state, of
    // which just the alkalinity fields are used, into the dKH edit and the other twin.
    if (mirroring_) return;
    if (alkalinityUnit() == unit) {
        TEntryFormState s;
        MirrorEntryAlkalinity(s, unit, LinkedValue(unit == 2 ? EWp6Alk : EWp6PPM));
        mirroring_ = true;
        MirrorLinked(edit_[kSlotAlkalinity], s.Value[kSlotAlkalinity]);
        MirrorLinked(unit == 2 ? EWp6PPM : EWp6Alk, unit == 2 ? s.AlkPpm : s.AlkMeq);
        mirroring_ = false;
    }
    // Stands outside the guard, as EWPChange would return at once under it. Since the unit is not
    // 1 for an edit in use, it does not write back into the twin just typed.
    EWPChange(kSlotAlkalinity);
}

void TFormWPEdit::EWp13FahChange() {
    // Fahrenheit is the source in system 2 alone. 77 becomes 25 in the Celsius edit, which holds
    // the value of the slot; EWPChange then renews the salinity and the marks from it.
    if (mirroring_ || unitSystem() != 2) return;
    mirroring_ = true;
    MirrorLinked(edit_[kSlotTemperature], Fahrenheit2Celsius(LinkedValue(EWp13Fah)));
    mirroring_ = false;
    EWPChange(kSlotTemperature);
}

void TFormWPEdit::EWP60FractChange() {
    // The litre edit holds the slot's value that ReadState passes on, so gallons typed in system 2
    // are converted into it at once.
    if (mirroring_ || unitSystem() != 2) return;
    mirroring_ = true;
    MirrorLinked(edit_[kSlotEvaporated], Gal2Liter(LinkedValue(EWP60Fract)));
    mirroring_ = false;
}

// Shows the note while at least one edit is tagged red. The alkalinity twins count just in their
// own unit, so a hidden twin does not raise the note. The colons reach the free function Tag, as
// the form has a member of that name.
void TFormWPEdit::CheckWP() {
    bool any = false;
    for (int slot = 1; slot <= kEntrySlots && !any; ++slot) any = ::Tag(edit_[static_cast<size_t>(slot)]) > 0;
    const int alk = alkalinityUnit();
    if (alk == 2) any = any || ::Tag(EWp6Alk) == 1;
    if (alk == 3) any = any || ::Tag(EWp6PPM) == 1;
    LWPAnnotation->setVisible(any);
}

void TFormWPEdit::paintGaugePoint(int slot) {
    const int g = EntryGaugeOfSlot(slot);
    // A negative index means the slot has no gauge, and the pointer may be null for a gauge that
    // was not built; both end here quietly.
    if (g < 0) return;
    TWPGauge* gauge = Gauges[static_cast<size_t>(g)];
    if (!gauge) return;
    if (slot == 7 || slot == 50) {
        // Ammonium and ammonia share a gauge: the one checked shows, ammonium first.
        for (const int s : {7, 50}) {
            if (cb_[static_cast<size_t>(s)]->isChecked()) {
                gauge->setPoint(LinkedValue(edit_[static_cast<size_t>(s)]));
                return;
            }
        }
        // Neither of the two is checked: an empty optional takes the point away.
        gauge->setPoint(std::nullopt);
        return;
    }
    // The salinity gauge is scaled in psu, so it takes the converted value; a density of 1.025
    // would otherwise be drawn as 1.025 psu. The other slots use the value of their main edit.
    const double x = slot == kSlotSalinity ? EntrySalinityPsu : LinkedValue(edit_[static_cast<size_t>(slot)]);
    gauge->setPoint(cb_[static_cast<size_t>(slot)]->isChecked() ? std::optional<double>(x) : std::nullopt);
}

// Sets both limits of the gauges from the current targets. A gauge whose slot has no limits keeps
// the lines it had.
void TFormWPEdit::paintGaugeLines() {
    const TEntryLimits limits = Inputs.Limits();
    for (size_t g = 0; g < EntryGauges().size(); ++g) {
        const int slot = EntryGauges()[g].slot;
        // The salinity gauge carries psu whatever the form of the reading.
        const std::optional<TWPRange> r = EntryLimitsOfSlot(slot, 0, limits);
        if (!r || !Gauges[g]) continue;
        Gauges[g]->setLowerLimit(r->min);
        Gauges[g]->setUpperLimit(r->max);
    }
}

// Moves a single line as soon as a target is changed on the targets sheet, with the value the
// signal brings; the opposite limit stays. Slots without a gauge are ignored.
void TFormWPEdit::TargetLimitChanged(int slot, bool upper, double value) {
    const int g = EntryGaugeOfSlot(slot);
    if (g < 0 || !Gauges[static_cast<size_t>(g)]) return;
    if (upper) Gauges[static_cast<size_t>(g)]->setUpperLimit(value);
    else Gauges[static_cast<size_t>(g)]->setLowerLimit(value);
}

void TFormWPEdit::correctionHint(int slot) {
    if (!IsCorrectableSlot(slot) || !Inputs.Calibration) return;
    const TWPCalibration c = WPCalibrationOf(Inputs.Calibration());
    const TEntryFormState s = ReadState();
    const int alk = alkalinityUnit();
    QWidget* target = edit_[static_cast<size_t>(slot)];
    // The hint belongs on the alkalinity edit the user can see, so it follows the unit, and the
    // value shown in the hint is taken in that same unit. The casts give both edits a common type.
    if (slot == kSlotAlkalinity) target = alk == 2 ? static_cast<QWidget*>(EWp6Alk) : alk == 3 ? static_cast<QWidget*>(EWp6PPM) : target;
    const double shown = slot == kSlotAlkalinity ? EntryAlkalinityShown(s, alk) : s.Value[static_cast<size_t>(slot)];
    const QString hint = EntryCorrectionHint(s, slot, alk, shown, c, slotUnitText(slot));
    SetHint(target, hint);
}

void TFormWPEdit::PaintCorrectionGUI() {
    const TWPCalibration c = WPCalibrationOf(Inputs.Calibration ? Inputs.Calibration() : TRefCalibration{});
    // Corrections are offered for new entries alone, and just when the last count found at least
    // one. CorrectionCount therefore has to be up to date before this method is called.
    const bool show = !editing() && CorrectionCount > 0;
    for (const TCorImage& img : kCorImages)
        (this->*img.image)->setVisible(show && c.Enabled[static_cast<size_t>(img.slot)] && cb_[static_cast<size_t>(img.slot)]->isChecked());
    if (show) {
        LWPCorrection01->setText(UiText(kRowCorrectionFor));
        // An optional input, called just while the corrections are visible.
        if (Inputs.CheckReferenceSolutionSettings) Inputs.CheckReferenceSolutionSettings();
        LWPCorrection02->setText(CorrectionList);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{LWPCorrection01, LWPCorrection02, ImgWPCorrection, ImgWPCorrectionWarn,
                                                      BtnChangeReferenceSolSettings})
        w->setVisible(show);
}

// --- Comment, date, links, copies --------------------------------------------------------------

void TFormWPEdit::MWPCommentChange() { CBSaveComment->setChecked(!MWPComment->toPlainText().isEmpty()); }

// Clearing raises textChanged, so MWPCommentChange also unchecks the "save comment" box. The focus
// returns to the field for a new text.
void TFormWPEdit::SButtonEraseClick() {
    MWPComment->clear();
    MWPComment->setFocus();
}

// Sets the present time once; the clock is not started, so the date then stands still.
void TFormWPEdit::BtnResetCalPanelClick() { setCalPanel(QDateTime::currentDateTime()); }

// The single way for code to set the date. Without clockSetting_ the change would be taken for one
// made by the user.
void TFormWPEdit::setCalPanel(const QDateTime& when) {
    clockSetting_ = true;
    WPCalPanel->setDateTime(when);
    clockSetting_ = false;
}

// Escape closes the form without saving. The other keys go on to QDialog, where Enter presses the
// default button, here the save button.
void TFormWPEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace {
// An empty address does nothing, without a message. Without an internet connection the user is
// told so instead of a browser opening on an error page.
void openIfConnected(const AppState& state, const QString& url) {
    if (url.isEmpty()) return;
    if (!state.Connection.InternetConnected) {
        MessageDlg(UiText(kRowNoInternet) + QStringLiteral("\r\n") + UiText(kRowNoFaq), mtInformation, mbOK);
        return;
    }
    BusyCursor busy;
    OpenUrl(QUrl(url));
}
} // namespace

void TFormWPEdit::LWPClick(int wpId) {
    // Starts at 1 because entry 0 is the general page, which LFMKnowledgeBaseClick opens.
    if (wpId < 1 || wpId > 100) return;
    openIfConnected(ctx_.State, KbUrls[static_cast<size_t>(wpId)]);
}

void TFormWPEdit::LFMKnowledgeBaseClick() { openIfConnected(ctx_.State, KbUrls[0]); }

// The salting page takes the values over from the water model as if they were typed (the
// temperature only for a reading that is not in psu).
void TFormWPEdit::BtnCopySaltCalcClick() {
    // The values are taken whether or not their boxes are checked. Slot 4 is Ca and slot 3 is Mg;
    // the alkalinity comes from the dKH edit, which the twins keep current in the other units.
    TActualWaterValues v;
    v.Reading = LinkedValue(edit_[kSlotSalinity]);
    v.TempC = LinkedValue(edit_[kSlotTemperature]);
    v.Ca = LinkedValue(edit_[4]);
    v.KH = LinkedValue(edit_[kSlotAlkalinity]);
    v.Mg = LinkedValue(edit_[3]);
    ctx_.State.Water->copyInActualValues(v);
}

void TFormWPEdit::BtnCopyCaMgClick() {
    // The order is Ca, dKH, Mg, as the receiver in PageEntry expects; three doubles in the wrong
    // order would compile without complaint.
    if (Inputs.CopyToCaAlkMg) Inputs.CopyToCaAlkMg(LinkedValue(edit_[4]), LinkedValue(edit_[kSlotAlkalinity]), LinkedValue(edit_[3]));
}

void TFormWPEdit::BtnChangeReferenceSolSettingsClick() {
    // The form is modal and would block the settings page, so it is closed first. What was entered
    // is not saved.
    reject();
    ctx_.Host.jumpToSettings(SettingsTab::RefSolutions, {});
}

// --- Photometer converter ---------------------------------------------------------------------

TFormHannaChecker& TFormWPEdit::HannaChecker() {
    // The converter is made at its first use and then kept, so its inputs are connected once. It
    // reads the unit through a function at each call and so follows a later change of unit.
    if (!hanna_) {
        hanna_ = std::make_unique<TFormHannaChecker>(images_, this);
        // The phosphate box's caption (its label where the box shows none).
        hanna_->Inputs.PhosphateCaption = [this] {
            for (const QString& t : {cb_[5]->text(), label_[5] ? label_[5]->text() : QString()})
                if (!t.isEmpty()) return t;
            return WPDefTexts()[5].Label;
        };
        hanna_->Inputs.AlkalinityUnit = [this] { return alkalinityUnit(); };
        hanna_->Inputs.Write = [this](const TPhotometerWrite& w) { takePhotometerValue(w); };
    }
    return *hanna_;
}

void TFormWPEdit::BtnHannaClick(int slot) {
    // Checked before the value is read, so that the edit is enabled and a value taken over from
    // the converter counts as measured.
    cb_[static_cast<size_t>(slot)]->setChecked(true);
    const double v = LinkedValue(edit_[static_cast<size_t>(slot)]);
    int tag = 1;
    double display = 0;
    switch (slot) {
    // Shown in thousandths as a whole number: 0.1 gives 100.
    case 1: display = std::nearbyint(v * 1000); break;
    // The value is divided by both factors and rounded: 0.1 / 1.023 * 1000 / 3.066 is about 31.88,
    // so 32 is shown.
    case 5: tag = 10; display = std::nearbyint(v / 1.023 * 1000 / 3.066); break;
    case 4: tag = 20; display = std::nearbyint(v); break;
    default:
        // Tag 31 stands for the ppm unit; the other two units share 30 and start from the dKH
        // value.
        tag = alkalinityUnit() == 3 ? 31 : 30;
        display = tag == 31 ? LinkedValue(EWp6PPM) : v; // the dKH edit follows the meq/l edit
        break;
    }
    TFormHannaChecker& f = HannaChecker();
    f.Prepare(tag, display);
    if (tag == 30 || tag == 31) {
        // The value is set again after the decimals, so that a display such as 7.5 keeps its
        // tenth.
        f.SEHannaDisplay->setDecimals(1);
        f.SEHannaDisplay->setSingleStep(0.1);
        f.SEHannaDisplay->setValue(display);
    }
    f.FormShow();
    PlaceOverWindow(f, *this);
    // A result comes back through Inputs.Write to takePhotometerValue while this call is still
    // running.
    ShowModal(f);
}

void TFormWPEdit::takePhotometerValue(const TPhotometerWrite& w) {
    // Puts the converter's result into the edit of its unit. The matching change handler is called
    // directly, so marks, gauge and twins are renewed even if writing the value raises no change.
    // A slot outside the form is ignored.
    if (w.slot < 1 || w.slot > kEntrySlots) return;
    if (w.slot != kSlotAlkalinity || w.alkalinityUnit == 1) {
        SetLinked(edit_[static_cast<size_t>(w.slot)], w.value);
        EWPChange(w.slot);
    } else if (w.alkalinityUnit == 2) {
        // A value in meq/l or ppm goes into its twin, and the handler carries it from there into
        // the dKH edit.
        SetLinked(EWp6Alk, w.value);
        EWp6AlkChange();
    } else {
        SetLinked(EWp6PPM, w.value);
        EWp6PPMChange();
    }
}

// --- Save --------------------------------------------------------------------------------------

void TFormWPEdit::BtnSaveWPsClick() {
    // Without an accepted date nothing is read or saved, and the form stays open.
    if (!DatesTaken({WPCalPanel})) return;
    AppState& state = ctx_.State;
    TEntryFormState s = ReadState();
    TEntrySaveInputs in;
    in.SaveWPCaption = CBSaveWP->text();
    in.SaveCommentCaption = CBSaveComment->text();
    in.AlkalinityUnit = alkalinityUnit();
    in.InputFormat = Inputs.SalinityInputFormat();
    if (Inputs.Calibration) in.Calibration = WPCalibrationOf(Inputs.Calibration());
    // The state is handed over and SaveWP is read back from it afterwards, so the box on the form
    // shows what the saving made of it.
    const TEntrySaveResult r = SaveEntryForm(s, state, in);
    CBSaveWP->setChecked(s.SaveWP);
    // The message is independent of success: it can come with a saved entry as well. If nothing
    // was saved, the form stays open with its values.
    if (!r.message.isEmpty()) MessageDlg(r.message, mtWarning, mbOK);
    if (!r.saved) return;
    // Copied after the entry was accepted, so refused values do not reach the other pages.
    if (CBAutoCopyWW->isChecked()) {
        BtnCopySaltCalcClick();
        BtnCopyCaMgClick();
    }
    // The log goes to the file and into synchronization before MeasurementSaved reports it and the
    // form closes.
    SaveMeasurementsAndSynchronizeWithNimbo(state, SyncServices(ctx_));
    Inputs.MeasurementSaved();
    accept();
}

// The measurement entry form, a window of its own. It keeps settings of its own: made late, it
// takes what the settings file gave. It reads the salinity page, the tank sheet, the targets
// sheet, the journal page and the reference-solution tab; the tab until it is made as it will show.
template <>
void PageEntry<TFormWPEdit>(TPageMaking& m) {
    // Registers the form with two functions: the first makes it when it is needed, the second
    // connects its inputs. The inputs are functions, not values, so the form sees the current
    // water model, units and targets at each call.
    m.Pages.add<TFormWPEdit>(
        {}, m.madeLate<TFormWPEdit>([&m] {
            // A form of 61 parameters takes a moment to make.
            BusyCursor busy;
            return m.Pages.own(std::make_unique<TFormWPEdit>(m.Ctx, *m.Pages.get<TTargetsSheetModel>(), m.Images));
        }),
        [&m](TFormWPEdit& form) {
            AppState& state = m.Ctx.State;
            TFormWPEdit::TInputs& in = form.Inputs;
            in.SalinityInputFormat = [&state] { return state.Water->SalinityInputFormat(); };
            in.SalinityInputFormatText = [&state] { return InputFormatName(state.Water->SalinityInputFormat()); };
            in.RelDensityUnitText = [&state] {
                const int u = state.Units.System;
                // The unit depends on the reference temperature and on the unit system, so both
                // are read when the text is asked for.
                return RelDensityCaptions(state.Water->RelDensTempShown(u), u).unit;
            };
            in.RelDensTemp = [&state] { return state.Water->RelDensTemp(); };
            in.Limits = [&state] {
                TEntryLimits l;
                l.targets = ChartTargetsOf(*state.Targets);
                // The iodine limits are read from the targets directly and put beside those from
                // ChartTargetsOf.
                l.Iod = {state.Targets->value(TTargetParam::MinIod), state.Targets->value(TTargetParam::MaxIod)};
                return l;
            };
            // The reference solutions' calibration and its checks are the window's (app/Pages.cpp).
            TPageHost& host = m.Ctx.Host;
            // AddNewWP asks ShownMeasurementCount first and calls this one just when the journal
            // shows a measurement.
            in.StartRecord = [&host] { return host.journal().StartRecordOfNewEntry(); };
            in.ShownMeasurementCount = [&host] { return host.journal().ShownMeasurementCount(); };
            in.CopyToCaAlkMg = [&host](double ca, double dkh, double mg) { host.caAlkMg().TakeActualValues(ca, dkh, mg); };
        });
}
