/*
 * Builds a page of unit converters (volume, weight, temperature, alkalinity) and a larger salinity
 * converter, and ties it to the program's settings, units and standard values. Entering a field
 * records its index as the tag of the group's button and colours the field as source. Clicking the
 * button hands that index and the group's values to a conversion function, then writes the results
 * back into the fields. Programmatic writes go through one helper whose flag keeps the density and
 * conductivity change handlers quiet. The registration at the end fills in the Inputs callbacks
 * after the constructor has run, so units and captions are refreshed there a second time.
 */
#include "core/ui/ConverterPage.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "core/ui/PageContext.h"
#include "core/ui/PageKit.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/RelDensityCaptions.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/Numbers.h"
#include "core/Seawater.h"
#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "core/AppState.h"
#include "core/TargetValues.h"
#include "core/WaterValues.h"

namespace {

namespace D = ConverterDecimals;

// Number of the hint text that ApplyLanguage() puts on the fields whose double-click loads a
// standard value.
constexpr int kHintDoubleClickForStandard = 70;
// The settings file's values of this page go to and come from the model after the tabs' own.
constexpr int kStepConverter = 600;
// The colour of a converter's source field (the light blue of an active caption's gradient).
const QColor kSourceColor(0xB9, 0xD1, 0xEA);
// Marks the referred fields, which show computed values. paintSources() does not list them, so
// this colour stays.
const QColor kReadOnlyColor(0xEE, 0xF1, 0xF4);

// A field of the salinity converter, which may hold no value and then shows "---". Any edit by
// the user gives it a value again.
class TNoValueSpinEdit : public TFloatSpinEdit {
public:
    using TFloatSpinEdit::TFloatSpinEdit;
    // Check this before using the number: behind "---" the spin box holds 0, which is not a
    // measured zero.
    bool hasValue() const { return !noValue_; }
    // The flag is set first because textFromValue() looks at it while the spin box renders its
    // text. Signals are blocked so that blanking a field does not count as a change of its value,
    // and the text is written directly so that "---" appears even when the stored value was 0
    // already.
    void setNoValue() {
        noValue_ = true;
        const QSignalBlocker block(this);
        QDoubleSpinBox::setValue(0);
        lineEdit()->setText(textFromValue(0));
    }
    // Back to showing its value; true when it showed "---" before.
    bool clearNoValue() {
        // Only the flag changes here. The text stays "---" until the caller sets a value or steps,
        // so a call must be followed by one of these.
        const bool was = noValue_;
        noValue_ = false;
        return was;
    }
    // The flag has to fall before the step, or the text for the new value would again come out as
    // "---". Stepping a blank field starts from the stored 0.
    void stepBy(int steps) override {
        clearNoValue();
        TFloatSpinEdit::stepBy(steps);
    }

protected:
    // Every text the spin box makes from its value passes through here, so the flag alone decides
    // between the number and "---".
    QString textFromValue(double v) const override {
        return noValue_ ? QStringLiteral("---") : TFloatSpinEdit::textFromValue(v);
    }
    // Turns the first typed key in a blank field into the start of a new number. Without emptying
    // the line first, typing 3 would add to the dashes instead of replacing them. Keys without
    // printable text, such as Tab, leave "---" standing, except Backspace and Delete, which count
    // as typing. Read-only fields keep their dashes.
    void keyPressEvent(QKeyEvent* e) override {
        const bool typing = (!e->text().isEmpty() && e->text().at(0).isPrint()) || e->key() == Qt::Key_Backspace ||
                            e->key() == Qt::Key_Delete;
        if (noValue_ && typing && !isReadOnly()) {
            noValue_ = false;
            lineEdit()->clear();
        }
        TFloatSpinEdit::keyPressEvent(e);
    }

private:
    bool noValue_ = false;
};


// The colour behind a field's text. The field's edit takes it as well: under the group boxes'
// style sheet the edit keeps the palette it was polished with and would go on painting that one.
void setBase(QWidget* w, const QColor& c) {
    // The second entry is null when the widget has no line edit inside, hence the check in the
    // loop.
    for (QWidget* part : {w, static_cast<QWidget*>(w->findChild<QLineEdit*>())}) {
        if (!part) continue;
        QPalette p = part->palette();
        p.setColor(QPalette::Base, c);
        part->setPalette(p);
    }
}

} // namespace

ConverterPage::ConverterPage(QWidget* page) : QObject(page) {
    setObjectName(QStringLiteral("ConverterPage"));

    Image84 = named(new TImage(page), "Image84");
    Image84->setPicture(Artwork::Menu(Artwork::MenuIcon::Conversions, 32));
    Image84->setGeometry(40, 2, 32, 32);
    Image84->setCursor(Qt::PointingHandCursor);
    connect(Image84, &TImage::clicked, this, &ConverterPage::headerIconClicked);
    LConversionsHeader = label(page, "LConversionsHeader", 80, 4, 400, 30);
    SetTextStyle(LConversionsHeader, u"font-size: 20px; font-weight: bold; color: #1c4e80;");

    // Left column: the volume, weight, temperature and alkalinity converters.
    const int pairX[2] = {10, 120}, tripleX[3] = {10, 88, 166};
    // Positions inside a left group box: captions at 24, fields below them at 44. With two fields,
    // the second ends at 120 + 96 = 216; with three, the last ends at 166 + 72 = 238. Both leave
    // room for the button at 244, which is 86 wide and ends at 330 in a box of 340.
    const int fieldY = 44, unitY = 24;
    GBVolCalc = group(page, "GBVolCalc", 16, 48, 340, 80);
    LLiterTxt = label(GBVolCalc, "LLiterTxt", pairX[0], unitY, 100);
    SE_L = field(GBVolCalc, "SE_L", D::Litres, 10, pairX[0], fieldY, 96);
    LGalTxt = label(GBVolCalc, "LGalTxt", pairX[1], unitY, 100);
    SE_Gal = field(GBVolCalc, "SE_Gal", D::Gallons, 10, pairX[1], fieldY, 96);
    BtnLiter2Gal = calcButton(GBVolCalc, "BtnLiter2Gal", 244, fieldY);

    GBMassCalc = group(page, "GBMassCalc", 16, 136, 340, 80);
    LGrammTxt = label(GBMassCalc, "LGrammTxt", pairX[0], unitY, 100);
    SE_Gramm = field(GBMassCalc, "SE_Gramm", D::Grams, 100, pairX[0], fieldY, 96);
    LOzTxt = label(GBMassCalc, "LOzTxt", pairX[1], unitY, 100);
    SE_Oz = field(GBMassCalc, "SE_Oz", D::Ounces, 1, pairX[1], fieldY, 96);
    BtnGramm2Oz = calcButton(GBMassCalc, "BtnGramm2Oz", 244, fieldY);

    GBTempCalc = group(page, "GBTempCalc", 16, 224, 340, 80);
    LCelsiusTxt = label(GBTempCalc, "LCelsiusTxt", pairX[0], unitY, 100);
    SE_Celsius = field(GBTempCalc, "SE_Celsius", D::Celsius, 0.1, pairX[0], fieldY, 96);
    LFahrenheitTxt = label(GBTempCalc, "LFahrenheitTxt", pairX[1], unitY, 100);
    SE_Fahrenheit = field(GBTempCalc, "SE_Fahrenheit", D::Fahrenheit, 1, pairX[1], fieldY, 96);
    BtnCelsius2Fahrenheit = calcButton(GBTempCalc, "BtnCelsius2Fahrenheit", 244, fieldY);

    GBAlkCalc = group(page, "GBAlkCalc", 16, 312, 340, 80);
    LDHTxt = label(GBAlkCalc, "LDHTxt", tripleX[0], unitY, 72);
    SE_ConvertDH = field(GBAlkCalc, "SE_ConvertDH", D::DKH, 0.1, tripleX[0], fieldY, 72);
    LmEqTxt = label(GBAlkCalc, "LmEqTxt", tripleX[1], unitY, 72);
    SE_ConvertmEq = field(GBAlkCalc, "SE_ConvertmEq", D::Meq, 0.1, tripleX[1], fieldY, 72);
    LppmTxt = label(GBAlkCalc, "LppmTxt", tripleX[2], unitY, 72);
    SE_Convertppm = field(GBAlkCalc, "SE_Convertppm", D::Ppm, 0.1, tripleX[2], fieldY, 72);
    BtnDh2mEq = calcButton(GBAlkCalc, "BtnDh2mEq", 244, fieldY);

    // Right column: the salinity converter. Captions, fields and their units in three columns.
    GBSaltConvMain = group(page, "GBSaltConvMain", 372, 48, 352, 356);
    const int capX = 10, capW = 128, fX = 142, uX = 234, uW = 112;
    // The salinity fields are of the blankable kind, because a conversion may return no value for
    // some of them. write() and read() recognise the kind by a dynamic cast, so a plain field made
    // here would show 0 instead of "---".
    const auto salField = [&](const char* name, int decimals, double step, int y) {
        auto* f = new TNoValueSpinEdit(GBSaltConvMain, decimals, step);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(fX, y, 86, 26);
        return f;
    };
    // A field for a result only: no typing, no arrows, no focus by click or Tab. Its value comes
    // from a change handler or from the salinity calculation.
    const auto referred = [&](const char* name, int decimals, int y) {
        TNoValueSpinEdit* f = salField(name, decimals, 0, y);
        f->setReadOnly(true);
        f->setButtonSymbols(QAbstractSpinBox::NoButtons);
        f->setFocusPolicy(Qt::NoFocus);
        setBase(f, kReadOnlyColor);
        return f;
    };
    LCalcTemp1 = label(GBSaltConvMain, "LCalcTemp1", capX, 30, capW);
    // The °C and °F fields lie on the same spot and UpdateUnits() shows one of them. The
    // calculations read SETemp whichever is visible, so the hidden field must be kept in step.
    SETemp = field(GBSaltConvMain, "SETemp", D::Temperature, 0.1, fX, 28, 86);
    SETempF = field(GBSaltConvMain, "SETempF", D::Temperature, 0.1, fX, 28, 86);
    LSalTempUnit1 = label(GBSaltConvMain, "LSalTempUnit1", uX, 30, uW);

    LSalConv = label(GBSaltConvMain, "LSalConv", capX, 74, capW);
    SESalinity = salField("SESalinity", D::Salinity, 0.1, 72);
    LSalinityUnity = label(GBSaltConvMain, "LSalinityUnity", uX, 74, uW);

    LSalConv2 = label(GBSaltConvMain, "LSalConv2", capX, 114, capW);
    SEDensity = salField("SEDensity", D::Density, 0.0001, 112);
    LDensityUnity = label(GBSaltConvMain, "LDensityUnity", uX, 114, uW);
    SEDensity25 = referred("SEDensity25", D::Density, 142);
    LDensityUnityT = label(GBSaltConvMain, "LDensityUnityT", uX, 144, uW);

    // Twice the height of a single line, with wrapping and top alignment, because this caption is
    // longer and stands beside two fields.
    LSalConv3 = label(GBSaltConvMain, "LSalConv3", capX, 184, capW, 40);
    LSalConv3->setWordWrap(true);
    LSalConv3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SERelDensity = salField("SERelDensity", D::RelDensity, 0.0001, 182);
    LRelDensityUnity = label(GBSaltConvMain, "LRelDensityUnity", uX, 184, uW);
    SERelDensity25 = referred("SERelDensity25", D::RelDensity, 212);
    LRelDensityUnityT = label(GBSaltConvMain, "LRelDensityUnityT", uX, 214, uW);

    LSalConv4 = label(GBSaltConvMain, "LSalConv4", capX, 254, capW);
    SECond = salField("SECond", D::Conductivity, 0.01, 252);
    LCondUnity = label(GBSaltConvMain, "LCondUnity", uX, 254, uW);
    SECond25 = referred("SECond25", D::Conductivity, 282);
    LCondUnityT = label(GBSaltConvMain, "LCondUnityT", uX, 284, uW);

    BtnCalcFromSalinity = calcButton(GBSaltConvMain, "BtnCalcFromSalinity", fX, 320);
    BtnCalcFromSalinity->setFixedWidth(86);

    // Start values; the referred fields of the densities show 1 until first computed.
    SETemp->setValue(25.0);
    // Both temperature fields start at the same temperature, 25 °C being 77 °F. The start values
    // are set before the signals are connected, so no handler of this page runs for them.
    SETempF->setValue(Celsius2Fahrenheit(25.0));
    SEDensity->setValue(1.02319);
    SEDensity25->setValue(1.0);
    SERelDensity->setValue(1.02617);
    SERelDensity25->setValue(1.0);
    SECond->setValue(52.8);
    // Source 0 is the first field of each group, so every button has a valid source before the
    // user has entered any field. The tags must be set before paintSources() reads them.
    for (QPushButton* b : {BtnLiter2Gal, BtnGramm2Oz, BtnCelsius2Fahrenheit, BtnDh2mEq, BtnCalcFromSalinity}) SetTag(b, 0);
    paintSources();

    connect(SE_L, &TFloatSpinEdit::Enter, this, &ConverterPage::SE_LEnter);
    connect(SE_Gal, &TFloatSpinEdit::Enter, this, &ConverterPage::SE_GalEnter);
    connect(BtnLiter2Gal, &QPushButton::clicked, this, &ConverterPage::BtnLiter2GalClick);
    connect(SE_Gramm, &TFloatSpinEdit::Enter, this, &ConverterPage::SE_GrammEnter);
    connect(SE_Oz, &TFloatSpinEdit::Enter, this, &ConverterPage::SE_OzEnter);
    connect(BtnGramm2Oz, &QPushButton::clicked, this, &ConverterPage::BtnGramm2OzClick);
    connect(SE_Celsius, &TFloatSpinEdit::Enter, this, &ConverterPage::SE_CelsiusEnter);
    connect(SE_Fahrenheit, &TFloatSpinEdit::Enter, this, &ConverterPage::SE_FahrenheitEnter);
    connect(BtnCelsius2Fahrenheit, &QPushButton::clicked, this, &ConverterPage::BtnCelsius2FahrenheitClick);
    connect(SE_ConvertDH, &TFloatSpinEdit::Enter, this, &ConverterPage::SE_ConvertDHEnter);
    connect(SE_ConvertmEq, &TFloatSpinEdit::Enter, this, &ConverterPage::SE_ConvertmEqEnter);
    connect(SE_Convertppm, &TFloatSpinEdit::Enter, this, &ConverterPage::SE_ConvertppmEnter);
    connect(BtnDh2mEq, &QPushButton::clicked, this, &ConverterPage::BtnDh2mEqClick);
    connect(SESalinity, &TFloatSpinEdit::Enter, this, &ConverterPage::SESalinityEnter);
    connect(SEDensity, &TFloatSpinEdit::Enter, this, &ConverterPage::SEDensityEnter);
    connect(SERelDensity, &TFloatSpinEdit::Enter, this, &ConverterPage::SERelDensityEnter);
    connect(SECond, &TFloatSpinEdit::Enter, this, &ConverterPage::SECondEnter);
    connect(BtnCalcFromSalinity, &QPushButton::clicked, this, &ConverterPage::BtnCalcFromSalinityClick);
    // Only fields with a referred counterpart, and the two temperatures, need a change handler.
    // Salinity has no referred field and therefore none.
    connect(SEDensity, &TFloatSpinEdit::Change, this, &ConverterPage::SEDensityChange);
    connect(SERelDensity, &TFloatSpinEdit::Change, this, &ConverterPage::SERelDensityChange);
    connect(SECond, &TFloatSpinEdit::Change, this, &ConverterPage::SECondChange);
    connect(SETemp, &TFloatSpinEdit::Change, this, &ConverterPage::SETempChange);
    connect(SETempF, &TFloatSpinEdit::Change, this, &ConverterPage::SETempFChange);
    connect(SESalinity, &TFloatSpinEdit::DblClick, this, &ConverterPage::SESalinityDblClick);
    connect(SEDensity, &TFloatSpinEdit::DblClick, this, &ConverterPage::SEDensityDblClick);
    connect(SECond, &TFloatSpinEdit::DblClick, this, &ConverterPage::SECondDblClick);
    // Both temperature fields share one handler, since the standard temperature is kept in °C and
    // converted for the other field.
    connect(SETemp, &TFloatSpinEdit::DblClick, this, &ConverterPage::SETempDblClick);
    connect(SETempF, &TFloatSpinEdit::DblClick, this, &ConverterPage::SETempDblClick);

    // Comes last because it writes to the labels, buttons and fields made above, and ends in
    // UpdateUnits(), which shows or hides the temperature fields.
    ApplyLanguage();
}

QGroupBox* ConverterPage::group(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* g = named(new QGroupBox(parent), name);
    g->setGeometry(x, y, w, h);
    // Bold is meant for the box's title; label() and calcButton() set the normal weight again on
    // what they put inside.
    g->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: #1c4e80; }"));
    return g;
}

// The converter's fields take any number typed (a water below 0 °C, a density below that of
// fresh water, a tank of millions of litres): the converter does not limit what it converts.
TFloatSpinEdit* ConverterPage::field(QWidget* parent, const char* name, int decimals, double step, int x, int y, int w) {
    auto* f = named(new TFloatSpinEdit(parent, decimals, step), name);
    f->setGeometry(x, y, w, 26);
    return f;
}

QLabel* ConverterPage::label(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(x, y, w, h);
    // Labels directly on the page, such as the header, are left without this style and get their
    // own from the caller.
    if (qobject_cast<QGroupBox*>(parent)) SetTextStyle(l, u"font-weight: normal; color: #202020;");
    return l;
}

QPushButton* ConverterPage::calcButton(QWidget* parent, const char* name, int x, int y) {
    auto* b = named(new QPushButton(parent), name);
    b->setGeometry(x, y, 86, 26);
    SetTextStyle(b, u"font-weight: normal;");
    // The hand cursor while the mouse is over the button, the default one elsewhere.
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// --- Texts and units ------------------------------------------------------------------------------

void ConverterPage::ApplyLanguage() {
    // Replaces texts and hints but no values, so it can run again whenever the language changes.
    LConversionsHeader->setText(UiText(387));
    GBVolCalc->setTitle(UiText(27));
    GBMassCalc->setTitle(UiText(388));
    GBTempCalc->setTitle(UiText(45));
    GBAlkCalc->setTitle(UiText(144));
    GBSaltConvMain->setTitle(UiText(36));
    for (QPushButton* b : {BtnLiter2Gal, BtnGramm2Oz, BtnCelsius2Fahrenheit, BtnDh2mEq, BtnCalcFromSalinity})
        b->setText(UiText(389));
    LLiterTxt->setText(UiText(515));
    // The converters' own units, whatever the unit system: metric and US columns of the unit rows.
    LGalTxt->setText(UiText(138, 2));
    LGrammTxt->setText(UiText(139, 1));
    LOzTxt->setText(UiText(139, 2));
    LCelsiusTxt->setText(UiText(137, 1));
    LFahrenheitTxt->setText(UiText(137, 2));
    LDHTxt->setText(UiText(143));
    LmEqTxt->setText(UiText(148));
    LppmTxt->setText(UiText(848));
    LCalcTemp1->setText(UiText(35));
    LSalConv->setText(UiText(37));
    LSalConv2->setText(UiText(38));
    LSalConv3->setText(UiText(229));
    LSalConv4->setText(UiText(39));
    LSalinityUnity->setText(QStringLiteral("[psu]"));
    LDensityUnity->setText(QStringLiteral("[g/cm³]"));
    LCondUnity->setText(QStringLiteral("[ms/cm]"));
    // The fields listed here are those with a double-click handler. A field that gains or loses
    // one should be added or removed here as well.
    for (QWidget* w : {static_cast<QWidget*>(SESalinity), static_cast<QWidget*>(SEDensity),
                       static_cast<QWidget*>(SECond), static_cast<QWidget*>(SETemp), static_cast<QWidget*>(SETempF)})
        SetHint(w, UiText(kHintDoubleClickForStandard));
    // Filled captions are kept on a later run, because by then they may name another reference
    // temperature than 25 °C. Their translation is renewed by the handler of the language's
    // applied signal in PageEntry.
    if (LRelDensityUnity->text().isEmpty()) {
        // Until the settings page hands over its captions: those of the start reference temperature.
        const TRelDensityCaptions c = RelDensityCaptions(25.0, 1);
        SetRelDensityUnitTexts(c.unit, c.unitAt25);
    }
    UpdateUnits();
}

// Fits captions and the visible temperature field to the unit system, 1 being metric and 2 US. It
// converts no value. For any other number the visibility and the captions of the referred fields
// stay as they were.
void ConverterPage::UpdateUnits() {
    const int unitSystem = Inputs.UnitSystem();
    LSalTempUnit1->setText(UnitText(137, unitSystem));
    if (unitSystem == 1 || unitSystem == 2) {
        const bool us = unitSystem == 2;
        SETemp->setVisible(!us);
        SETempF->setVisible(us);
        LDensityUnityT->setText(UiText(us ? 157 : 40));
        LCondUnityT->setText(UiText(us ? 158 : 41));
    }
}

void ConverterPage::SetRelDensityUnitTexts(const QString& unit, const QString& unitAt25) {
    LRelDensityUnity->setText(unit);
    LRelDensityUnityT->setText(unitAt25);
}

void ConverterPage::JoinSettings(TSettingsLoader& loader) {
    // Runs when the settings are gathered. Both temperatures are stored, each in its own unit, so
    // neither has to be derived from the other on loading.
    loader.CollectSettings.add(kStepConverter, [this](TSettingsModel& m) {
        m.SESalinity = SESalinity->Value();
        m.SETemp = SETemp->Value();
        m.SETempF = SETempF->Value();
        m.SEDensity = SEDensity->Value();
        m.SECond = SECond->Value();
    });
    // The temperature first: the referred fields that the density's and the conductivity's change
    // handlers compute depend on it.
    loader.ApplySettings.add(kStepConverter, [this](const TSettingsModel& m) {
        SETemp->setValue(m.SETemp);
        SETempF->setValue(m.SETempF);
        write(SESalinity, m.SESalinity);
        write(SEDensity, m.SEDensity);
        // write() silences the change handler, so the referred density must be computed by this
        // direct call. The same holds for the conductivity below.
        SEDensityChange();
        write(SECond, m.SECond);
        SECondChange();
    });
}

// --- Sources and colours --------------------------------------------------------------------------

void ConverterPage::enter(QPushButton* button, int source) {
    // Entering a field converts nothing; it just decides which value the next click of the button
    // starts from. The source is the field's index within its group, as listed in paintSources().
    SetTag(button, source);
    paintSources();
}

// Colours each group so that the field whose index equals the button's tag is blue and the others
// white. After SE_GalEnter() the tag of BtnLiter2Gal is 1, so SE_Gal turns blue and SE_L white.
// The order of the fields in this table must therefore match the source numbers given to enter(),
// including the Src constants of the salinity group.
void ConverterPage::paintSources() {
    const struct {
        QPushButton* button;
        std::vector<TFloatSpinEdit*> fields;
    } groups[] = {
        {BtnLiter2Gal, {SE_L, SE_Gal}},
        {BtnGramm2Oz, {SE_Gramm, SE_Oz}},
        {BtnCelsius2Fahrenheit, {SE_Celsius, SE_Fahrenheit}},
        {BtnDh2mEq, {SE_ConvertDH, SE_ConvertmEq, SE_Convertppm}},
        {BtnCalcFromSalinity, {SESalinity, SEDensity, SERelDensity, SECond}},
    };
    for (const auto& g : groups)
        for (size_t i = 0; i < g.fields.size(); ++i)
            setBase(g.fields[i], static_cast<int>(i) == Tag(g.button) ? kSourceColor : QColor(Qt::white));
}

// Last step of each calculation. Taking the focus away means that the next click into a field
// gives it the focus anew, even if it is the one used before.
void ConverterPage::finishCalculate() {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    paintSources();
}

// Sets a field from code without running the density and conductivity handlers, which return while
// writing_ is set. A caller that needs the referred value must call the handler itself afterwards.
// An empty value becomes "---" in a blankable field and 0 in a plain one. The flag is simply reset
// at the end, not counted, so calls must not be nested; the handlers' early return sees to that.
void ConverterPage::write(TFloatSpinEdit* f, FieldValue value) {
    writing_ = true;
    auto* blankable = dynamic_cast<TNoValueSpinEdit*>(f);
    if (!value && blankable) {
        blankable->setNoValue();
    } else {
        // Must precede setValue(), which would otherwise render the new number as "---".
        if (blankable) blankable->clearNoValue();
        f->setValue(value.value_or(0)); // shows the text again even when the value stays
    }
    writing_ = false;
}

// Keeps "no value" apart from zero: a field showing "---" gives nullopt, not the 0 stored behind
// it. Plain fields always have a value.
FieldValue ConverterPage::read(const TFloatSpinEdit* f) const {
    if (const auto* b = dynamic_cast<const TNoValueSpinEdit*>(f); b && !b->hasValue()) return std::nullopt;
    return f->Value();
}

SalinityFields ConverterPage::readSalinity() const {
    // Filled by position, so this order has to follow the members of SalinityFields: each quantity
    // is followed by its referred value, salinity having none.
    return {read(SESalinity), read(SEDensity), read(SEDensity25), read(SERelDensity),
            read(SERelDensity25), read(SECond), read(SECond25)};
}

// --- Handlers -------------------------------------------------------------------------------------

void ConverterPage::SE_LEnter() { enter(BtnLiter2Gal, 0); }
void ConverterPage::SE_GalEnter() { enter(BtnLiter2Gal, 1); }
void ConverterPage::SE_GrammEnter() { enter(BtnGramm2Oz, 0); }
void ConverterPage::SE_OzEnter() { enter(BtnGramm2Oz, 1); }
void ConverterPage::SE_CelsiusEnter() { enter(BtnCelsius2Fahrenheit, 0); }
void ConverterPage::SE_FahrenheitEnter() { enter(BtnCelsius2Fahrenheit, 1); }
void ConverterPage::SE_ConvertDHEnter() { enter(BtnDh2mEq, 0); }
void ConverterPage::SE_ConvertmEqEnter() { enter(BtnDh2mEq, 1); }
void ConverterPage::SE_ConvertppmEnter() { enter(BtnDh2mEq, 2); }
void ConverterPage::SESalinityEnter() { enter(BtnCalcFromSalinity, SrcSalinity); }
void ConverterPage::SEDensityEnter() { enter(BtnCalcFromSalinity, SrcDensity); }
void ConverterPage::SERelDensityEnter() { enter(BtnCalcFromSalinity, SrcRelDensity); }
void ConverterPage::SECondEnter() { enter(BtnCalcFromSalinity, SrcConductivity); }

void ConverterPage::BtnLiter2GalClick() {
    // The tag tells the conversion which of the two values to start from; the other one is passed
    // along as it stands. Both results are written back, the source field included. The weight,
    // temperature and alkalinity buttons work the same way.
    const TwoFields r = ConvertVolume(Tag(BtnLiter2Gal), {SE_L->Value(), SE_Gal->Value()});
    write(SE_L, r.first);
    write(SE_Gal, r.second);
    finishCalculate();
}

void ConverterPage::BtnGramm2OzClick() {
    const TwoFields r = ConvertWeight(Tag(BtnGramm2Oz), {SE_Gramm->Value(), SE_Oz->Value()});
    write(SE_Gramm, r.first);
    write(SE_Oz, r.second);
    finishCalculate();
}

void ConverterPage::BtnCelsius2FahrenheitClick() {
    const TwoFields r = ConvertTemperature(Tag(BtnCelsius2Fahrenheit), {SE_Celsius->Value(), SE_Fahrenheit->Value()});
    write(SE_Celsius, r.first);
    write(SE_Fahrenheit, r.second);
    finishCalculate();
}

void ConverterPage::BtnDh2mEqClick() {
    // Three fields instead of two, so the source runs from 0 to 2, in the order dKH, meq, ppm.
    const AlkalinityFields r =
        ConvertAlkalinity(Tag(BtnDh2mEq), {SE_ConvertDH->Value(), SE_ConvertmEq->Value(), SE_Convertppm->Value()});
    write(SE_ConvertDH, r.dKH);
    write(SE_ConvertmEq, r.meq);
    write(SE_Convertppm, r.ppm);
    finishCalculate();
}

void ConverterPage::BtnCalcFromSalinityClick() {
    const int source = Tag(BtnCalcFromSalinity);
    // A tag outside the four sources leaves all fields and the focus untouched.
    if (source < SrcSalinity || source > SrcConductivity) return;
    SalinityInput in;
    in.source = source;
    // Always °C. In US units SETemp is hidden but SETempFChange() keeps it up to date.
    in.T = SETemp->Value();
    in.Tref = Inputs.RelDensTemp();
    in.P = Inputs.MeasurementPressure();
    in.fields = readSalinity();
    const SalinityFields r = ConvertSalinity(in);
    // All seven results are written through write(), so the referred values shown are those of
    // this one conversion and are not replaced by the change handlers. A result without a value
    // appears as "---".
    write(SESalinity, r.salinity);
    write(SEDensity, r.density);
    write(SEDensity25, r.density25);
    write(SERelDensity, r.relDensity);
    write(SERelDensity25, r.relDensity25);
    write(SECond, r.cond);
    write(SECond25, r.cond25);
    finishCalculate();
}

void ConverterPage::SEDensityChange() {
    // While write() is setting SEDensity the referred value is left alone, because the code that
    // called write() takes care of it. The two handlers below follow the same rule.
    if (writing_) return;
    write(SEDensity25, ReferredDensity(SETemp->Value(), read(SEDensity)));
}

void ConverterPage::SERelDensityChange() {
    if (writing_) return;
    write(SERelDensity25, ReferredRelDensity(SETemp->Value(), read(SERelDensity)));
}

void ConverterPage::SECondChange() {
    if (writing_) return;
    // Unlike the two density handlers, this one also needs the measurement pressure.
    write(SECond25, ReferredConductivity(SETemp->Value(), Inputs.MeasurementPressure(), read(SECond)));
}

void ConverterPage::SETempChange() {
    // The visible field leads and the hidden one follows. In metric units typing 25 sets °F to 77;
    // if that change comes back through SETempFChange(), the unit check there stops it. Without
    // the two checks the fields could go on setting each other, with rounding creeping into the
    // number typed. Densities and conductivity are not recomputed here.
    if (Inputs.UnitSystem() == 1) SETempF->setValue(Celsius2Fahrenheit(SETemp->Value()));
}

void ConverterPage::SETempFChange() {
    if (Inputs.UnitSystem() == 2) SETemp->setValue(Fahrenheit2Celsius(SETempF->Value()));
}

// A value set by double-click counts as an edit of the field: its change handler runs.
void ConverterPage::SESalinityDblClick() { write(SESalinity, Inputs.StdSalinity()); }

void ConverterPage::SEDensityDblClick() {
    // write() and the handler belong together: the first sets the standard value silently, the
    // second then brings the referred density up to date.
    write(SEDensity, Inputs.StdDensity());
    SEDensityChange();
}

void ConverterPage::SECondDblClick() {
    write(SECond, Inputs.StdConductivity());
    SECondChange();
}

void ConverterPage::SETempDblClick() {
    // The standard value is in °C. In metric units the hidden °F field follows through
    // SETempChange(), which does nothing in US units.
    SETemp->setValue(Inputs.StdTemperature());
    // In US units the shown °F field follows as well, without its echo back into °C.
    if (Inputs.UnitSystem() == 2) {
        const QSignalBlocker block(SETempF);
        SETempF->setValue(Celsius2Fahrenheit(SETemp->Value()));
    }
}

// Page 26.
template <>
void PageEntry<ConverterPage>(TPageMaking& m) {
    // The first lambda makes the page inside the host's widget, the second connects the finished
    // page to the rest of the program. Its closures hold the context and the state by reference,
    // so both must outlive the page.
    m.Pages.add<ConverterPage>(
        {.pages = {Page::Convert}}, [&m] { return new ConverterPage(m.Ctx.Host.page(Page::Convert)); },
        [&m](ConverterPage& c) {
            TPageContext& ctx = m.Ctx;
            AppState& state = ctx.State;
            QObject::connect(&c, &ConverterPage::headerIconClicked, &c,
                             [&ctx] { ctx.Host.menuCommand(Page::Convert, -1, false); });
            // The converter reads the unit system, the pressure, the reference
            // temperature and the standard values where they live.
            c.Inputs.UnitSystem = [&state] { return state.Units.System; };
            c.Inputs.MeasurementPressure = [&state] { return state.MeasurementPressure; };
            c.Inputs.RelDensTemp = [&state] { return state.Water->RelDensTemp(); };
            c.Inputs.StdSalinity = [&state] { return state.Targets->value(TTargetParam::MyStdSal); };
            c.Inputs.StdDensity = [&state] { return state.Targets->value(TTargetParam::MyStdDens); };
            c.Inputs.StdConductivity = [&state] { return state.Targets->value(TTargetParam::MyStdCond); };
            c.Inputs.StdTemperature = [&state] { return state.Targets->value(TTargetParam::MyStdTemp); };
            m.joinSettings([&c](TSettingsLoader& loader) { c.JoinSettings(loader); });
            m.finishPages({Page::Convert});
            // The constructor already ran this, but before the callbacks above were set. Only now
            // does it see the program's own unit system.
            c.UpdateUnits();
            // The unit captions of its relative densities name the reference
            // temperature of the water model.
            const auto relDensityCaptions = [&state, &c] {
                // For a unit system other than 1 or 2 the captions keep their last text.
                const int u = state.Units.System;
                if (u != 1 && u != 2) return;
                const TRelDensityCaptions captions = RelDensityCaptions(state.Water->RelDensTempShown(u), u);
                c.SetRelDensityUnitTexts(captions.unit, captions.unitAt25);
            };
            // Three things can change these captions: the unit system, the language and the
            // reference temperature itself. The page is the context object of each connection, so
            // they end when it is deleted.
            QObject::connect(m.Pages.get<TUnitSettingsModel>(), &TUnitSettingsModel::unitsChanged, &c, relDensityCaptions);
            QObject::connect(m.Pages.get<TLanguageApplication>(), &TLanguageApplication::applied, &c, relDensityCaptions);
            QObject::connect(state.Water.get(), &TWaterValues::relDensTempChanged, &c, relDensityCaptions);
            // Run once directly, since none of the signals need have fired yet; this replaces the
            // captions for 25 °C that the constructor put in.
            relDensityCaptions();
        });
}
