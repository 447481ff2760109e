/*
 * Shows an ionic balance in three panels: the start values, the consumption beside the dosage on
 * two meters, and the end values. ShowFor stores the values and the mode in members, and FormShow
 * passes them to IonicBalanceDisplay, which works out the bar lengths, the meter scale and the
 * recommendation texts. The form itself only formats and places that result. The first and third
 * panels come from the same builder, valuesPanel, and differ in their name suffix.
 */
#include "dosing/ui/TFormIonicBalance.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/Numbers.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "dosing/ui/TLineMeter.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"

namespace {
const char* const kHeaderStyle = "font-weight: bold; font-size: 13px;";
// The meters' good range and markers.
constexpr int kGoodFrom = 85, kGoodTo = 120;

// Wrapping is on by default for the long texts; the axis and meter labels turn it off to stay on
// one line.
QLabel* Text(QWidget* parent, const QString& name, bool wrap = true) {
    auto* l = named(new QLabel(parent), name);
    l->setWordWrap(wrap);
    return l;
}
QFrame* Panel(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}
} // namespace

// Builds a panel with a row for each of Ca, Alk and Mg, and hands the labels and bars back through
// the reference parameters. Object names are put together from suffix and symbol: "01" and "Alk"
// give LAlk_01 and PBarIonBal01Alk. The panel is returned without being added to the form's
// layout, which is left to the caller.
QFrame* TFormIonicBalance::valuesPanel(const char* name, const char* suffix, QLabel*& header, QLabel*& fit, QLabel*& instr,
                                       std::array<QLabel*, 3>& values, std::array<QProgressBar*, 3>& bars) {
    QFrame* panel = Panel(this, name);
    auto* v = new QVBoxLayout(panel);
    header = Text(panel, QStringLiteral("LHeaderBal") + QLatin1String(suffix));
    header->setStyleSheet(QLatin1String(kHeaderStyle));
    v->addWidget(header);
    auto* row = new QHBoxLayout;
    auto* grid = new QGridLayout;
    const char* symbols[] = {"Ca", "Alk", "Mg"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(symbols[i]), panel), i, 0);
        const QString stem = QString::fromLatin1(symbols[i]);
        values[i] = named(new QLabel(panel), QStringLiteral("L") + stem + QLatin1Char('_') + QLatin1String(suffix));
        values[i]->setMinimumWidth(44);
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(values[i], i, 1);
        bars[i] = named(new QProgressBar(panel), QStringLiteral("PBarIonBal") + QLatin1String(suffix) + stem);
        bars[i]->setRange(0, 100);
        // Qt replaces %v with the bar's value; the last percent sign is plain text, so 85 reads
        // "85 %".
        bars[i]->setFormat(QStringLiteral("%v %"));
        bars[i]->setMinimumWidth(180);
        grid->addWidget(bars[i], i, 2);
    }
    row->addLayout(grid);
    auto* texts = new QVBoxLayout;
    fit = Text(panel, QStringLiteral("LNaturalSWFit_") + QLatin1String(suffix));
    SetTextStyle(fit, u"font-style: italic;");
    texts->addWidget(fit);
    instr = Text(panel, QStringLiteral("LIonBal") + QLatin1String(suffix) + QStringLiteral("Instr"));
    texts->addWidget(instr);
    texts->addStretch();
    // The stretch of 1 gives spare width to the texts, while the grid of values keeps its size.
    row->addLayout(texts, 1);
    v->addLayout(row);
    return panel;
}

TFormIonicBalance::TFormIonicBalance(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormIonicBalance"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    LMainInfo = Text(this, QStringLiteral("LMainInfo"));
    layout->addWidget(LMainInfo);
    LIonBalDoThis = Text(this, QStringLiteral("LIonBalDoThis"));
    LIonBalDoThis->setStyleSheet(QLatin1String(kHeaderStyle));
    layout->addWidget(LIonBalDoThis);

    // Only carry the pointers from valuesPanel to the named members set at the end of the
    // constructor; the widgets themselves belong to their panels.
    std::array<QLabel*, 3> values1{}, values3{};
    std::array<QProgressBar*, 3> bars1{}, bars3{};
    PanIonBal01 = valuesPanel("PanIonBal01", "01", LHeaderBal01, LNaturalSWFit_01, LIonBal01Instr, values1, bars1);
    layout->addWidget(PanIonBal01);

    PanIonBal02 = Panel(this, "PanIonBal02");
    auto* v2 = new QVBoxLayout(PanIonBal02);
    LHeaderBal02 = Text(PanIonBal02, QStringLiteral("LHeaderBal02"));
    LHeaderBal02->setStyleSheet(QLatin1String(kHeaderStyle));
    v2->addWidget(LHeaderBal02);
    auto* row2 = new QHBoxLayout;
    LIBYAxis = Text(PanIonBal02, QStringLiteral("LIBYAxis"), false);
    row2->addWidget(LIBYAxis, 0, Qt::AlignVCenter);
    // Makes a meter with its label beneath and appends both as a column to row2, so the order of
    // the calls is the order from left to right. The label comes back through the reference, the
    // meter as the return value.
    auto meter = [&](const char* name, const char* labelName, QLabel*& label, bool scale, const QColor& marker) {
        auto* col = new QVBoxLayout;
        auto* m = named(new TLineMeter(PanIonBal02), name);
        m->setGoodRange(kGoodFrom, kGoodTo);
        m->setScaleShown(scale);
        m->setMarkerColour(marker);
        m->setFixedHeight(170);
        col->addWidget(m, 0, Qt::AlignHCenter);
        label = Text(PanIonBal02, QString::fromLatin1(labelName), false);
        label->setAlignment(Qt::AlignCenter);
        col->addWidget(label);
        row2->addLayout(col);
        return m;
    };
    LMeterIonBal_CA2_Consumption = meter("LMeterIonBal_CA2_Consumption", "LConsumption", LConsumption, true, Qt::black);
    // Drawn without a scale of its own: it is read against the scale of the consumption meter to
    // its left, so the two must always share one range.
    LMeterIonBal_CA2_Dosage = meter("LMeterIonBal_CA2_Dosage", "LDosage", LDosage, false, QColor(0, 255, 0));
    auto* right = new QVBoxLayout;
    LIonBal02Instr = Text(PanIonBal02, QStringLiteral("LIonBal02Instr"));
    right->addWidget(LIonBal02Instr);
    right->addSpacing(6);
    auto* recRow = new QHBoxLayout;
    ImgCaAlkBalance = named(new QLabel(PanIonBal02), "ImgCaAlkBalance");
    ImgCaAlkBalance->setPixmap(Artwork::SignPicture(Artwork::Sign::Info, 40));
    // Lets eventFilter change the mouse pointer over the picture, whose tooltip holds the hint.
    ImgCaAlkBalance->installEventFilter(this);
    recRow->addWidget(ImgCaAlkBalance, 0, Qt::AlignTop);
    auto* recs = new QVBoxLayout;
    LRecommendation_02a = Text(PanIonBal02, QStringLiteral("LRecommendation_02a"));
    SetTextStyle(LRecommendation_02a, u"font-weight: bold;");
    recs->addWidget(LRecommendation_02a);
    LRecommendation_02b = Text(PanIonBal02, QStringLiteral("LRecommendation_02b"));
    recs->addWidget(LRecommendation_02b);
    recRow->addLayout(recs, 1);
    right->addLayout(recRow);
    right->addStretch();
    row2->addSpacing(10);
    row2->addLayout(right, 1);
    v2->addLayout(row2);
    layout->addWidget(PanIonBal02);

    PanIonBal03 = valuesPanel("PanIonBal03", "03", LHeaderBal03, LNaturalSWFit_03, LIonBal03Instr, values3, bars3);
    layout->addWidget(PanIonBal03);

    // The indexes follow the order of symbols in valuesPanel: 0 is Ca, 1 is Alk, 2 is Mg. Changing
    // that order there means changing it here.
    LCa_01 = values1[0], LAlk_01 = values1[1], LMg_01 = values1[2];
    LCa_03 = values3[0], LAlk_03 = values3[1], LMg_03 = values3[2];
    PBarIonBal01Ca = bars1[0], PBarIonBal01Alk = bars1[1], PBarIonBal01Mg = bars1[2];
    PBarIonBal03Ca = bars3[0], PBarIonBal03Alk = bars3[1], PBarIonBal03Mg = bars3[2];
    setMinimumWidth(760);
}

// Only sets or resets the pointer and passes the event on, so the tooltip still works.
bool TFormIonicBalance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ImgCaAlkBalance) {
        if (event->type() == QEvent::Enter) ImgCaAlkBalance->setCursor(Qt::WhatsThisCursor);
        else if (event->type() == QEvent::Leave) ImgCaAlkBalance->unsetCursor();
    }
    return QDialog::eventFilter(watched, event);
}

// Repaints the whole form from Values and CaAlkMode, so both must be set before it is called. The
// fixed texts are read again each time and follow the current language.
void TFormIonicBalance::FormShow() {
    setWindowTitle(UiText(1144));
    LIBYAxis->setText(UiText(1144));
    LMainInfo->setText(UiText(1145));
    LHeaderBal01->setText(UiText(1146));
    LHeaderBal02->setText(UiText(1147));
    LHeaderBal03->setText(UiText(1148));
    LNaturalSWFit_01->setText(UiText(1149));
    LNaturalSWFit_03->setText(UiText(1149));
    LIonBal01Instr->setText(UiText(1150));
    LIonBal02Instr->setText(UiText(1151));
    LIonBal03Instr->setText(UiText(1173));
    LConsumption->setText(UiText(1169));
    LDosage->setText(UiText(236));
    LIonBalDoThis->setText(UiText(1157));

    const TIonicBalanceDisplay d = IonicBalanceDisplay(Values, CaAlkMode);
    // Takes over the values the calculation hands back, so the numbers shown belong to the same
    // set as the bars and meters. A second FormShow would start from these and not from the ones
    // the caller gave.
    Values = d.Values;
    // Ca and Mg are shown without decimals, Alk with one: 420.4 reads 420, while 7.8 keeps its
    // decimal.
    LCa_01->setText(FormatRealFixed(Values.CaStart, 0));
    LAlk_01->setText(FormatRealFixed(Values.AlkStart, 1));
    LMg_01->setText(FormatRealFixed(Values.MgStart, 0));
    LCa_03->setText(FormatRealFixed(Values.CaEnd, 0));
    LAlk_03->setText(FormatRealFixed(Values.AlkEnd, 1));
    LMg_03->setText(FormatRealFixed(Values.MgEnd, 0));
    // The bars run from 0 to 100, and QProgressBar ignores a value outside its range: the bar
    // would keep its former length, so the calculation has to deliver values within it.
    PBarIonBal01Ca->setValue(d.BarCaStart);
    PBarIonBal01Alk->setValue(d.BarAlkStart);
    PBarIonBal01Mg->setValue(d.BarMgStart);
    PBarIonBal03Ca->setValue(d.BarCaEnd);
    PBarIonBal03Alk->setValue(d.BarAlkEnd);
    PBarIonBal03Mg->setValue(d.BarMgEnd);

    LRecommendation_02a->setText(UiText(d.RecommendationRowA));
    // Row 0 stands for no second recommendation; the label is then emptied and hidden, so it takes
    // no room in the layout.
    LRecommendation_02b->setText(d.RecommendationRowB ? UiText(d.RecommendationRowB) : QString());
    LRecommendation_02b->setVisible(d.RecommendationRowB != 0);
    ImgCaAlkBalance->setToolTip(d.Hint);

    // Both meters get the same range and steps, as only one of them shows a scale; equal values
    // then stand at equal heights.
    for (TLineMeter* m : {LMeterIonBal_CA2_Consumption, LMeterIonBal_CA2_Dosage}) {
        m->setRange(0, d.Scale.Max);
        m->setSteps(d.Scale.Step, d.Scale.SmallStep);
    }
    LMeterIonBal_CA2_Consumption->setValue(d.MeterConsumption);
    LMeterIonBal_CA2_Dosage->setValue(d.MeterDosage);
    // Comes last, because the wrapped texts and the hidden label decide how high the window must
    // be.
    adjustSize();
}

// Values and mode are stored before FormShow, which takes no arguments and reads them from the
// members.
int TFormIonicBalance::ShowFor(const TIonicBalanceValues& values, int caAlkMode) {
    Values = values;
    CaAlkMode = caAlkMode;
    FormShow();
    return ShowModal(*this);
}

// Page 16's ionic balance, a window of its own.
template <>
void PageEntry<TFormIonicBalance>(TPageMaking& m) {
    // The host's window becomes the parent, so the dialog stays above it and is deleted along with
    // it.
    m.Pages.add<TFormIonicBalance>({.withAll = false}, [&m] { return new TFormIonicBalance(m.Ctx.Host.window()); });
}
