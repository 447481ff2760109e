/*
 * Builds the controls of the general settings page and keeps the program state in step with them.
 * build() makes the widgets and join() connects them, so their handlers copy each choice into
 * ctx_.State. The same join() hooks the page into the settings loader, where one step gathers the
 * widget values into the model and its counterpart puts them back. The picture limit has one
 * handler for clicks, loading, painting and language changes, and the width it leaves in the radio
 * group's tag is what the reduction of stored pictures works with.
 */
#include "storage/ui/GeneralSettingsTab.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "core/AppState.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/PictureReduction.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "storage/SettingsLoader.h"

namespace {
// Place of this page in the loader's step lists; gathering and applying use the same number.
constexpr int kStepSettings = 20;
// The paint stage's step for the picture-size limit, after the salt list is painted.
constexpr int kPaintImageLimit = 190;
// Text table rows of the hint beside the picture limit: the first when there is no limit, the
// second when there is one.
constexpr int kRowNoLimitHint = 1179, kRowLimitHint = 1180;

QString networkCheckCaption(int n) { return QStringLiteral("Network-Check %1").arg(n); }
} // namespace

// The tab is the QObject parent, so this object is deleted together with it. build() has to come
// first, because join() connects and reads the widgets it creates.
GeneralSettingsTab::GeneralSettingsTab(TPageContext& ctx, QWidget* tab) : QObject(tab), ctx_(ctx) {
    setObjectName(QStringLiteral("GeneralSettingsTab"));
    build(tab);
    join();
}

QStringList GeneralSettingsTab::CurrencySymbols() {
    // The system's symbol goes in first and removeDuplicates() keeps the first of equal entries,
    // so it stays at the top. On a German system the euro sign is added twice and shown once. If
    // the system names no symbol, the empty entry is removed and the euro sign leads.
    QStringList symbols{QLocale::system().currencySymbol()};
    const QLocale common[] = {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates),
                              QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German, QLocale::Switzerland),
                              QLocale(QLocale::Swedish, QLocale::Sweden)};
    for (const QLocale& l : common) symbols << l.currencySymbol();
    symbols.removeAll(QString());
    symbols.removeDuplicates();
    return symbols;
}

void GeneralSettingsTab::build(QWidget* tab) {
    PageHeader(tab, "LSettingsMisc");

    RGImageMaxResolution = named(new TRadioGroup(tab), "RGImageMaxResolution");
    RGImageMaxResolution->setGeometry(16, 48, 350, 150);
    // Four entries without captions. The choice is stored by its position, so the order of the
    // entries is part of the meaning of a saved setting.
    RGImageMaxResolution->setItems({QString(), QString(), QString(), QString()});
    LImageMaxResolutionHint = named(new QLabel(tab), "LImageMaxResolutionHint");
    LImageMaxResolutionHint->setGeometry(380, 52, 342, 94);
    LImageMaxResolutionHint->setWordWrap(true);
    LImageMaxResolutionHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextStyle(LImageMaxResolutionHint, u"color: #4a6a8a;");
    BtnReduceImageSizes = named(new QPushButton(tab), "BtnReduceImageSizes");
    BtnReduceImageSizes->setGeometry(380, 150, 342, 32);

    CBShowWarnings = named(new QCheckBox(tab), "CBShowWarnings");
    CBShowWarnings->setGeometry(16, 214, 706, 24);
    CBShowWarnings->setChecked(true);

    named(new QLabel(tab), "LCurrencySymbolUsed")->setGeometry(16, 252, 250, 26);
    CBoxCurrency = named(new TComboBox(tab), "CBoxCurrency");
    CBoxCurrency->setGeometry(270, 252, 96, 26);
    CBoxCurrency->addItems(CurrencySymbols());
    // Selects the first symbol, the system's own where it has one.
    CBoxCurrency->setItemIndex(0);

    // Kept in the settings file, without effect: hidden.
    RGChangeDPISettings = named(new TRadioGroup(tab), "RGChangeDPISettings");
    RGChangeDPISettings->setGeometry(16, 300, 350, 130);
    RGChangeDPISettings->setItems({QString(), QString(), QString(), QString()});
    RGChangeDPISettings->setItemIndex(0);
    RGChangeDPISettings->hide();
    CBCorrectOffScreen = named(new QCheckBox(tab), "CBCorrectOffScreen");
    CBCorrectOffScreen->setGeometry(380, 300, 342, 24);
    CBCorrectOffDesktop = named(new QCheckBox(tab), "CBCorrectOffDesktop");
    CBCorrectOffDesktop->setGeometry(380, 330, 342, 24);
    // Hidden or not, these boxes take the loaded values and give them back when the settings are
    // gathered, so a stored choice survives a save.
    for (QCheckBox* c : {CBCorrectOffScreen, CBCorrectOffDesktop}) {
        c->setChecked(true);
        c->hide();
    }

    // The network checks: their places; they show once they can run.
    BtnNWCheck1 = named(new QPushButton(networkCheckCaption(1), tab), "BtnNWCheck1");
    BtnNWCheck1->setGeometry(16, 500, 160, 30);
    BtnNWCheck2 = named(new QPushButton(networkCheckCaption(2), tab), "BtnNWCheck2");
    BtnNWCheck2->setGeometry(186, 500, 160, 30);
    BtnNWCheck1->hide();
    BtnNWCheck2->hide();
}

void GeneralSettingsTab::join() {
    connect(RGImageMaxResolution, &TRadioGroup::Click, this, &GeneralSettingsTab::RGImageMaxResolutionClick);
    connect(BtnReduceImageSizes, &QPushButton::clicked, this, &GeneralSettingsTab::BtnReduceImageSizesClick);
    connect(CBShowWarnings, &QCheckBox::toggled, this, &GeneralSettingsTab::CBShowWarningsClick);
    connect(CBoxCurrency, &TComboBox::Change, this, &GeneralSettingsTab::CBoxCurrencyChange);
    connect(RGChangeDPISettings, &TRadioGroup::Click, this, &GeneralSettingsTab::RGChangeDPISettingsClick);
    connect(CBCorrectOffScreen, &QCheckBox::toggled, this, &GeneralSettingsTab::CBCorrectOffScreenClick);
    connect(CBCorrectOffDesktop, &QCheckBox::toggled, this, &GeneralSettingsTab::CBCorrectOffDesktopClick);

    // The settings loader's steps after reading.
    ctx_.Loader.AfterReading.add(ReadSteps::PictureLimit, [this] { RGImageMaxResolutionClick(); });
    ctx_.Loader.AfterReading.add(ReadSteps::Scale, [this] { ChangeDPI(); });
    ctx_.Host.addPage(*this, *this);

    TPageSteps& s = ctx_.Steps;
    s.PaintStage.add(kPaintImageLimit, [this] { RGImageMaxResolutionClick(); });
    // Gathering and applying must list the same fields. A field missing from the applying step
    // would be overwritten with the widget's start value at the next save.
    ctx_.Loader.CollectSettings.add(kStepSettings, [this](TSettingsModel& m) {
        m.RGImageMaxResolution = RGImageMaxResolution->ItemIndex();
        m.CBShowWarnings = CBShowWarnings->isChecked();
        m.RGChangeDPISettings = RGChangeDPISettings->ItemIndex();
        m.CBCorrectOffScreen = CBCorrectOffScreen->isChecked();
        m.CBCorrectOffDesktop = CBCorrectOffDesktop->isChecked();
    });
    ctx_.Loader.ApplySettings.add(kStepSettings, [this](const TSettingsModel& m) {
        RGImageMaxResolution->setItemIndex(m.RGImageMaxResolution);
        CBShowWarnings->setChecked(m.CBShowWarnings);
        RGChangeDPISettings->setItemIndex(m.RGChangeDPISettings);
        CBCorrectOffScreen->setChecked(m.CBCorrectOffScreen);
        CBCorrectOffDesktop->setChecked(m.CBCorrectOffDesktop);
    });

    RGImageMaxResolution->setItemIndex(2);
    // Both controls got their start values in build(), before their signals were connected, so the
    // handlers are called by hand to bring the state in line.
    CBShowWarningsClick();
    CBoxCurrencyChange();
}

// Derives everything from the selected index and adds nothing up, so it can run as often as
// needed. A width of 0 or less means no limit: the hint changes and the reduction button
// disappears, as there is no size to reduce to.
void GeneralSettingsTab::RGImageMaxResolutionClick() {
    const int width = PictureLimitWidth(RGImageMaxResolution->ItemIndex());
    SetTag(RGImageMaxResolution, width);
    ctx_.State.PictureMaxWidth = width;
    LImageMaxResolutionHint->setText(UiText(width > 0 ? kRowLimitHint : kRowNoLimitHint));
    BtnReduceImageSizes->setVisible(width > 0);
}

void GeneralSettingsTab::BtnReduceImageSizesClick() {
    const int width = Tag(RGImageMaxResolution);
    // Without a limit there is nothing to reduce to; the button is hidden then, and this check
    // also covers a direct call.
    if (width <= 0) return;
    TPictureReduction r;
    {
        // The inner block ends the busy cursor before the message opens, so the user does not
        // answer a dialog under a wait cursor.
        BusyCursor busy;
        r = ReduceStoredPictures(ctx_.State, SyncServices(ctx_), width);
    }
    // A single picture that failed is enough to turn the message into a warning.
    MessageDlg(PictureReductionMessage(r), r.failed > 0 ? mtWarning : mtInformation, {mbOK});
}

void GeneralSettingsTab::CBShowWarningsClick() { ctx_.State.ShowWarnings = CBShowWarnings->isChecked(); }

void GeneralSettingsTab::CBoxCurrencyChange() { ctx_.State.CurrencySymbol = CBoxCurrency->currentText(); }

void GeneralSettingsTab::retranslate() {
    // The hint text depends on the selected limit, so the handler looks it up again in the new
    // language; the width stays as it was.
    RGImageMaxResolutionClick();
}

// Settings tab 0. Until it is made the settings model holds its values.
template <>
void PageEntry<GeneralSettingsTab>(TPageMaking& m) {
    // Both lambdas hold m by reference and the tab is made late, so m must still be alive when
    // they run.
    m.Pages.add<GeneralSettingsTab>({.tabs = {SettingsTab::General}}, m.madeLate<GeneralSettingsTab>([&m] {
        return new GeneralSettingsTab(m.Ctx, m.Ctx.Host.settingsTab(SettingsTab::General));
    }),
                                    [&m](GeneralSettingsTab&) { m.finishTab(SettingsTab::General); });
}
