#include "salt/ui/OwnSaltsTab.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/AppState.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/SaltingCalls.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "salt/SaltProducts.h"
#include "salt/ui/SaltArtwork.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
constexpr int kStepOwnSalts = 460;
// The paint stage: the display after the salting page chose its salt (30) and before it shows it
// (32); again, with the list's selection, before the salinities are shown (220).
constexpr int kPaintOwnSalts = 31, kPaintOwnSaltsAgain = 219;

TFloatSpinEdit* field(QWidget* parent, const char* name, int decimals, double step, double minimum, double maximum, double start) {
    auto* e = named(new TFloatSpinEdit(parent, decimals, step), name);
    e->setDesignRange(minimum, maximum);
    e->setValue(start);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(100);
    return e;
}
} // namespace

OwnSaltsTab::OwnSaltsTab(TPageContext& ctx, QWidget* tab) : QObject(tab), ctx_(ctx) {
    setObjectName(QStringLiteral("OwnSaltsTabPage"));
    build(tab);
    connect(CBMysalts, &TComboBox::Change, this, &OwnSaltsTab::CBMysaltsChange);
    connect(SEMySaltSalfact, &TFloatSpinEdit::Change, this, &OwnSaltsTab::SEMySaltSalfactChange);
    connect(ImgAddMySalts, &TImage::clicked, this, &OwnSaltsTab::ImgAddMySaltsClick);
    connect(ImgAddMySalts, &TImage::mouseEntered, this, [] { QApplication::setOverrideCursor(Qt::PointingHandCursor); });
    connect(ImgAddMySalts, &TImage::mouseLeft, this, [] { QApplication::restoreOverrideCursor(); });
    connect(BtnMySaltsSave, &QPushButton::clicked, this, &OwnSaltsTab::BtnMySaltsSaveClick);
    connect(BtnMySaltsEdit, &QPushButton::clicked, this, &OwnSaltsTab::BtnMySaltsEditClick);
    connect(BTnMySaltsDelete, &QPushButton::clicked, this, &OwnSaltsTab::BTnMySaltsDeleteClick);
    connect(BtnMySaltsAbort, &QPushButton::clicked, this, &OwnSaltsTab::BtnMySaltsAbortClick);
    connect(&ctx_.Events, &TPageEvents::unitsChanged, this, &OwnSaltsTab::SEMySaltSalfactChange);

    const std::pair<const char*, void (OwnSaltsTab::*)()> handlers[] = {
        {"PaintMySaltDisplay", &OwnSaltsTab::PaintMySaltDisplay}, {"PaintMysalt", &OwnSaltsTab::PaintMysalt},
        {"CBMysaltsChange", &OwnSaltsTab::CBMysaltsChange},       {"SEMySaltSalfactChange", &OwnSaltsTab::SEMySaltSalfactChange},
    };
    for (const auto& [name, handler] : handlers) ctx_.Handlers.setHandler(QString::fromLatin1(name), [this, handler] { (this->*handler)(); });
    // The settings loader selects the first own salt it read.
    ctx_.Steps.ApplySettings.add(kStepOwnSalts, [this](const TSettingsModel& m) {
        CBMysalts->clear();
        CBMysalts->addItems(OwnSaltNames(m));
        CBMysalts->setItemIndex(m.CBMysalts);
    });
    ctx_.Steps.CollectSettings.add(kStepOwnSalts, [this](TSettingsModel& m) { m.CBMysalts = CBMysalts->ItemIndex(); });
    ctx_.Steps.PaintStage.add(kPaintOwnSalts, [this] { PaintMySaltDisplay(); });
    ctx_.Steps.PaintStage.add(kPaintOwnSaltsAgain, [this] {
        CBMysaltsChange();
        PaintMySaltDisplay();
    });
    PaintMySaltDisplay();
    SEMySaltSalfactChange();
}

namespace {
// The own salt's box holds its rows with the factor's two-line warning, so that the warning is not
// cut and squeezes no row.
constexpr int kSaltBoxHeight = 300;
} // namespace

void OwnSaltsTab::build(QWidget* tab) {
    LSettingsMysalts = PageHeader(tab, "LSettingsMysalts");
    LMySaltMixesInfo = named(new QLabel(tab), "LMySaltMixesInfo");
    LMySaltMixesInfo->setGeometry(80, 40, 640, 48);
    LMySaltMixesInfo->setWordWrap(true);
    SetTextStyle(LMySaltMixesInfo, u"color: #33475b;");

    GBMySalts = named(new QGroupBox(tab), "GBMySalts");
    GBMySalts->setGeometry(8, 96, 520, 110);
    CBMysalts = named(new TComboBox(GBMySalts), "CBMysalts");
    CBMysalts->setGeometry(12, 28, 424, 28);
    SIMySalts = named(new TBadge(GBMySalts), "SIMySalts");
    SIMySalts->move(444, 32);
    ImgAddMySalts = named(new TImage(GBMySalts), "ImgAddMySalts");
    ImgAddMySalts->setGeometry(480, 28, 28, 28);
    ImgAddMySalts->setPicture(SaltArtwork::AddPicture(28));
    LMaxNrofSelfDefSalts = named(new QLabel(GBMySalts), "LMaxNrofSelfDefSalts");
    LMaxNrofSelfDefSalts->setGeometry(12, 64, 496, 36);
    LMaxNrofSelfDefSalts->setWordWrap(true);
    SetTextStyle(LMaxNrofSelfDefSalts, u"color: #c0392b;");

    GBMySaltsSalt = named(new QGroupBox(tab), "GBMySaltsSalt");
    GBMySaltsSalt->setGeometry(8, 214, 520, kSaltBoxHeight);
    auto* g = new QGridLayout(GBMySaltsSalt);
    g->addWidget(named(new QLabel(GBMySaltsSalt), "LMySaltName"), 0, 0);
    EMysaltName = named(new QLineEdit(GBMySaltsSalt), "EMysaltName");
    g->addWidget(EMysaltName, 0, 1, 1, 3);
    const auto row = [&](int r, const char* caption, const char* unit, TFloatSpinEdit* e) {
        auto* l = named(new QLabel(GBMySaltsSalt), caption);
        g->addWidget(l, r, 0);
        g->addWidget(e, r, 1);
        g->addWidget(new QLabel(QString::fromUtf8(unit), GBMySaltsSalt), r, 2);
    };
    row(1, "LMySaltCa", "Ca [mg/l]", SEMySaltCa = field(GBMySaltsSalt, "SEMySaltCa", 0, 10, 0, 2000, 400));
    row(2, "LMySaltKH", "Alk [°dKH]", SEMySaltKH = field(GBMySaltsSalt, "SEMySaltKH", 1, 1, 0, 2000, 7.0));
    row(3, "LMySaltMg", "Mg [mg/l]", SEMySaltMg = field(GBMySaltsSalt, "SEMySaltMg", 0, 10, 0, 2000, 1300));
    row(4, "LMySaltSalFactor", "", SEMySaltSalfact = field(GBMySaltsSalt, "SEMySaltSalfact", 3, 0.01, 0.7, 0.999, 0.869));
    LSaltneededperLiterPrefs = named(new QLabel(GBMySaltsSalt), "LSaltneededperLiterPrefs");
    g->addWidget(LSaltneededperLiterPrefs, 5, 1, 1, 3);
    auto* warn = new QHBoxLayout;
    ImgOwnSaltWarningEfficiency = named(new TImage(GBMySaltsSalt), "ImgOwnSaltWarningEfficiency");
    ImgOwnSaltWarningEfficiency->setPicture(SaltArtwork::Warning(22));
    LOwnSaltWarningEfficiency = named(new QLabel(GBMySaltsSalt), "LOwnSaltWarningEfficiency");
    SetTextStyle(LOwnSaltWarningEfficiency, u"color: #c0392b;");
    warn->addWidget(ImgOwnSaltWarningEfficiency);
    warn->addWidget(LOwnSaltWarningEfficiency, 1);
    g->addLayout(warn, 6, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    BtnMySaltsSave = named(new QPushButton(GBMySaltsSalt), "BtnMySaltsSave");
    BtnMySaltsEdit = named(new QPushButton(GBMySaltsSalt), "BtnMySaltsEdit");
    BTnMySaltsDelete = named(new QPushButton(GBMySaltsSalt), "BTnMySaltsDelete");
    BtnMySaltsAbort = named(new QPushButton(GBMySaltsSalt), "BtnMySaltsAbort");
    for (QPushButton* b : {BtnMySaltsSave, BtnMySaltsEdit, BTnMySaltsDelete, BtnMySaltsAbort}) {
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    g->addLayout(buttons, 7, 0, 1, 4);
    g->setColumnStretch(3, 1);
}

void OwnSaltsTab::showCountControls() {
    const int n = ctx_.Settings.MySaltCount;
    SIMySalts->setValue(n);
    LMaxNrofSelfDefSalts->setVisible(n >= kMaxOwnSalts);
    ImgAddMySalts->setVisible(n < kMaxOwnSalts);
}

void OwnSaltsTab::PaintMySaltDisplay() {
    TSettingsModel& m = ctx_.Settings;
    if (m.MySaltCount < 0) m.MySaltCount = 0;
    CBMysalts->clear();
    CBMysalts->addItems(OwnSaltNames(m));
    GBMySaltsSalt->hide();
    if (m.MySaltCount > 0) {
        CBMysalts->setEnabled(true);
        CBMysalts->setItemIndex(CBMysalts->count() - 1);
        PaintMysalt();
    } else {
        CBMysalts->setEnabled(false);
        CBMysalts->setItemIndex(-1);
    }
    showCountControls();
}

void OwnSaltsTab::PaintMysalt() {
    SIMySalts->setValue(ctx_.Settings.MySaltCount);
    const int i = CBMysalts->ItemIndex();
    if (CBMysalts->count() == 0 || i < 0) {
        GBMySaltsSalt->hide();
        return;
    }
    const TSaltRec& s = ctx_.Settings.MySalts[static_cast<size_t>(std::min(i, kMaxOwnSalts - 1))];
    GBMySaltsSalt->setEnabled(true);
    GBMySaltsSalt->show();
    EMysaltName->setText(s.name);
    SetLinked(SEMySaltCa, s.Ca);
    SetLinked(SEMySaltKH, s.dKH);
    SetLinked(SEMySaltMg, s.MG);
    SetLinked(SEMySaltSalfact, s.SalFact);
    BtnMySaltsSave->hide();
    BtnMySaltsAbort->hide();
    BtnMySaltsEdit->show();
    BTnMySaltsDelete->show();
}

void OwnSaltsTab::SEMySaltSalfactChange() {
    const double f = LinkedValue(SEMySaltSalfact);
    LSaltneededperLiterPrefs->setText(OwnSaltFactorText(f, ctx_.State.Units.System));
    const bool warn = OwnSaltFactorWarning(f);
    LOwnSaltWarningEfficiency->setVisible(warn);
    ImgOwnSaltWarningEfficiency->setVisible(warn);
}

void OwnSaltsTab::ImgAddMySaltsClick() {
    GBMySaltsSalt->setEnabled(true);
    GBMySaltsSalt->show();
    BtnMySaltsSave->show();
    BtnMySaltsAbort->show();
    BtnMySaltsEdit->hide();
    BTnMySaltsDelete->hide();
    CBMysalts->setEnabled(false);
    ImgAddMySalts->hide();
    EMysaltName->clear();
    ctx_.Host.showPage(Page::Settings, SettingsTab::MySalts);
    EMysaltName->setFocus();
}

namespace {
TOwnSaltFields fieldsOf(const OwnSaltsTab& t) {
    TOwnSaltFields f;
    f.name = t.EMysaltName->text();
    f.Ca = t.SEMySaltCa->Value();
    f.dKH = LinkedValue(t.SEMySaltKH);
    f.MG = t.SEMySaltMg->Value();
    f.SalFact = LinkedValue(t.SEMySaltSalfact);
    return f;
}
} // namespace

void OwnSaltsTab::ownSaltsChanged() {
    CBMysalts->setEnabled(true);
    ctx_.Host.saltingPage().PaintSaltCombobox();
    ctx_.Host.saltingPage().UpdateDisplaySalting();
}

void OwnSaltsTab::MySaltSave() { stored(AddOwnSalt(ctx_.Settings, fieldsOf(*this))); }

void OwnSaltsTab::BtnMySaltsEditClick() { stored(ChangeOwnSalt(ctx_.Settings, CBMysalts->ItemIndex(), fieldsOf(*this))); }

// After "Add" or "Save Changes": the reason when nothing was stored, else the display of the own
// salts (the last one selected) with the editor closed.
void OwnSaltsTab::stored(int refusedRow) {
    if (refusedRow) {
        ShowMessage(UiText(refusedRow));
        return;
    }
    PaintMySaltDisplay();
    ownSaltsChanged();
    PaintMysalt();
    GBMySaltsSalt->hide();
}

void OwnSaltsTab::BTnMySaltsDeleteClick() {
    if (CBMysalts->count() == 0) return;
    const int select = DeleteOwnSalt(ctx_.Settings, CBMysalts->ItemIndex());
    ctx_.Host.saltingPage().PaintSaltCombobox();
    PaintMySaltDisplay();
    if (select >= 0) CBMysalts->setItemIndex(select);
    CBMysalts->setEnabled(CBMysalts->count() > 0);
    GBMySaltsSalt->hide();
    PaintMysalt();
    ctx_.Host.saltingPage().UpdateDisplaySalting();
}

void OwnSaltsTab::BtnMySaltsAbortClick() {
    CBMysalts->setEnabled(true);
    GBMySaltsSalt->hide();
    showCountControls();
}
