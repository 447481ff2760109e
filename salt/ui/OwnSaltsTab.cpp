/*
 * Builds the own-salt tab's controls and keeps them in step with the own-salt model, which holds
 * the state. Data runs in a circle: an edit in a control is handed to the model, and when the
 * model emits shownChanged, show copies its state back into the controls. Filling a control raises
 * signals just as an edit does, so showing_ marks the time of the copy and the edit handlers then
 * pass nothing on. Button clicks go straight to the model's handlers.
 */
#include "salt/ui/OwnSaltsTab.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/PageKit.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "salt/ui/SaltArtwork.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "salt/ui/OwnSaltsModel.h"

namespace {
TFloatSpinEdit* field(QWidget* parent, const char* name, TOwnSaltsModel::TField f, double step, double minimum, double maximum) {
    auto* e = named(new TFloatSpinEdit(parent, TOwnSaltsModel::decimals(f), step), name);
    e->setDesignRange(minimum, maximum);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(100);
    return e;
}
} // namespace

// The tab widget is the QObject parent, so this object is deleted with it. The order is fixed:
// show needs the controls made by build, and wire comes last so that the first fill reaches no
// handler.
OwnSaltsTab::OwnSaltsTab(TPageContext& ctx, TOwnSaltsModel& model, QWidget* tab) : QObject(tab), ctx_(ctx), model_(model) {
    setObjectName(QStringLiteral("OwnSaltsTabPage"));
    build(tab);
    show();
    wire();
}

void OwnSaltsTab::wire() {
    connect(CBMysalts, &TComboBox::Change, this, &OwnSaltsTab::CBMysaltsChange);
    connect(ImgAddMySalts, &TImage::clicked, this, &OwnSaltsTab::ImgAddMySaltsClick);
    connect(ImgAddMySalts, &TImage::mouseEntered, this, [] { QApplication::setOverrideCursor(Qt::PointingHandCursor); });
    connect(ImgAddMySalts, &TImage::mouseLeft, this, [] { QApplication::restoreOverrideCursor(); });
    connect(BtnMySaltsSave, &QPushButton::clicked, this, &OwnSaltsTab::BtnMySaltsSaveClick);
    connect(BtnMySaltsEdit, &QPushButton::clicked, this, &OwnSaltsTab::BtnMySaltsEditClick);
    connect(BTnMySaltsDelete, &QPushButton::clicked, this, &OwnSaltsTab::BTnMySaltsDeleteClick);
    connect(BtnMySaltsAbort, &QPushButton::clicked, this, &OwnSaltsTab::BtnMySaltsAbortClick);
    // What the list, the name and the number fields hold goes to the model, whoever set it.
    connect(CBMysalts, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Without this test show would feed its own work back: clear() on the list moves the index
        // to -1, and that -1 would go to userChoose as a choice.
        if (!showing_) model_.userChoose(i);
    });
    connect(EMysaltName, &QLineEdit::textChanged, this, [this](const QString& name) {
        if (!showing_) model_.userName(name);
    });
    for (int i = 0; i < static_cast<int>(TOwnSaltsModel::TField::Count); ++i) {
        const auto f = static_cast<TOwnSaltsModel::TField>(i);
        TFloatSpinEdit* e = editor(f);
        connect(e, &TFloatSpinEdit::Change, this, [this, f, e] {
            if (showing_) return;
            model_.userEdit(f, HeldOf(e));
        });
    }
    connect(&model_, &TOwnSaltsModel::shownChanged, this, &OwnSaltsTab::show);
    ctx_.Host.addPage(*this, *this);
}

TFloatSpinEdit* OwnSaltsTab::editor(TOwnSaltsModel::TField f) const {
    using F = TOwnSaltsModel::TField;
    // SalFact and the end marker Count both land in default. A field added to TField needs its own
    // case, or it would share the salt-factor editor.
    switch (f) {
    case F::Ca: return SEMySaltCa;
    case F::KH: return SEMySaltKH;
    case F::Mg: return SEMySaltMg;
    default: return SEMySaltSalfact;
    }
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
    // The values come from the model (show).
    using F = TOwnSaltsModel::TField;
    // The assignment inside the argument stores the member and passes the same editor on to the
    // grid. The numbers are step, minimum and maximum: calcium moves by 10 between 0 and 2000.
    row(1, "LMySaltCa", "Ca [mg/l]", SEMySaltCa = field(GBMySaltsSalt, "SEMySaltCa", F::Ca, 10, 0, 2000));
    row(2, "LMySaltKH", "Alk [°dKH]", SEMySaltKH = field(GBMySaltsSalt, "SEMySaltKH", F::KH, 1, 0, 2000));
    row(3, "LMySaltMg", "Mg [mg/l]", SEMySaltMg = field(GBMySaltsSalt, "SEMySaltMg", F::Mg, 10, 0, 2000));
    row(4, "LMySaltSalFactor", "", SEMySaltSalfact = field(GBMySaltsSalt, "SEMySaltSalfact", F::SalFact, 0.01, 0.7, 0.999));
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

// v refers to the model's own struct, so an edit signal let through during the copy could change
// values not yet read. That is why showing_ is set before the first control is touched.
void OwnSaltsTab::show() {
    const TOwnSaltsModel::TShown& v = model_.shown();
    showing_ = true;
    QStringList items;
    for (int i = 0; i < CBMysalts->count(); ++i) items << CBMysalts->itemText(i);
    if (items != v.items) {
        CBMysalts->clear();
        CBMysalts->addItems(v.items);
    }
    // Has to follow the refill: Qt makes the first item current when items are added to an empty
    // box, which would override a model index of -1 or 2.
    CBMysalts->setItemIndex(v.itemIndex);
    CBMysalts->setEnabled(v.listEnabled);
    SIMySalts->setValue(v.count);
    LMaxNrofSelfDefSalts->setVisible(v.limitShown);
    ImgAddMySalts->setVisible(v.addShown);
    GBMySaltsSalt->setVisible(v.editorShown);
    // Untouched changes no button, so the four stay as build left them. Otherwise each button is
    // set either way, and a switch leaves none of the other pair standing.
    if (v.buttons != TOwnSaltsModel::TButtons::Untouched) {
        const bool adding = v.buttons == TOwnSaltsModel::TButtons::Adding;
        BtnMySaltsSave->setVisible(adding);
        BtnMySaltsAbort->setVisible(adding);
        BtnMySaltsEdit->setVisible(!adding);
        BTnMySaltsDelete->setVisible(!adding);
    }
    // setText moves the cursor to the end and clears the undo history, so it must not run when the
    // model merely returns the name being typed.
    if (EMysaltName->text() != v.name) EMysaltName->setText(v.name);
    for (int i = 0; i < static_cast<int>(TOwnSaltsModel::TField::Count); ++i) {
        const auto f = static_cast<TOwnSaltsModel::TField>(i);
        ShowHeld(editor(f), model_.held(f));
    }
    LSaltneededperLiterPrefs->setText(v.factorText);
    LOwnSaltWarningEfficiency->setVisible(v.factorWarning);
    ImgOwnSaltWarningEfficiency->setVisible(v.factorWarning);
    layOut();
    // Must be reached on every path: after an early return above, the user's edits would no longer
    // get to the model.
    showing_ = false;
}

void OwnSaltsTab::layOut() {
    // isHidden asks whether the box itself was hidden, not whether it is on the screen, so the
    // rows are also laid out while the tab is not in view. activate does it now instead of at the
    // next pass of the event loop.
    if (!GBMySaltsSalt->isHidden()) GBMySaltsSalt->layout()->activate();
}

void OwnSaltsTab::ImgAddMySaltsClick() {
    model_.ImgAddMySaltsClick();
    EMysaltName->setFocus();
}

void OwnSaltsTab::retranslate() {
    layOut();
}

// Settings tab 8: its rules and what it shows live in the own-salt model.
template <>
void PageEntry<OwnSaltsTab>(TPageMaking& m) {
    // The maker's object needs no delete, as the settings tab is its parent. The own-salt model
    // must be registered by then, because the result of get is dereferenced.
    m.Pages.add<OwnSaltsTab>(
        {.tabs = {SettingsTab::MySalts}},
        [&m] { return new OwnSaltsTab(m.Ctx, *m.Pages.get<TOwnSaltsModel>(), m.Ctx.Host.settingsTab(SettingsTab::MySalts)); },
        [&m](OwnSaltsTab& tab) {
            m.finishTab(SettingsTab::MySalts);
            // Follows finishTab because the row heights depend on the texts.
            tab.layOut();
        });
}
