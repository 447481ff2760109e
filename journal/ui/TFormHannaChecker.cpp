/*
 * Converts a photometer's display reading as it is typed and shows the result in the panel that
 * belongs to the current tester. Tag selects everything: the conversion, the panel, the picture
 * and the decimals of the input. The caller fills Inputs, calls Prepare with tester and reading,
 * and then FormShow, which sets the texts and computes the first result. Accepting passes the
 * converted reading to Inputs.Write and closes the dialog.
 */
#include "journal/ui/TFormHannaChecker.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Numbers.h"
#include "core/FormatSettings.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "journal/WaterParams.h"

namespace {
// Rows of the text table.
constexpr int kRowCorresponds = 1065, kRowAccept = 1067;

// Formats with fixed decimals and the locale's separator, so 2.5 with one decimal and the unit
// meq/l reads "2.5 meq/l", or "2,5 meq/l" where the separator is a comma.
QString Shown(double value, int decimals, const QString& unit) {
    return FormatRealFixed(value, decimals, LocaleDecimalSeparator()) + QLatin1Char(' ') + unit;
}
// Returns a reference into the text table and checks nothing, so slot must be a valid index there.
const QString& UnitOf(int slot) { return WPDefTexts()[static_cast<size_t>(slot)].UnitSI; }
} // namespace

TFormHannaChecker::TFormHannaChecker(const TImageLists& images, QWidget* parent) : QDialog(parent), images_(images) {
    setObjectName(QStringLiteral("FormHannaChecker"));
    setModal(true);
    auto* top = new QHBoxLayout(this);
    ImgHanna = named(new TImage(this), "ImgHanna");
    ImgHanna->setFixedSize(images.ILHanna.size);
    top->addWidget(ImgHanna, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    SEHannaDisplay = named(new TFloatSpinEdit(this, 0, 1), "SEHannaDisplay");
    SEHannaDisplay->setMinimumWidth(140);
    SetTextStyle(SEHannaDisplay, u"font-size: 18px; font-weight: bold;");
    right->addWidget(SEHannaDisplay, 0, Qt::AlignLeft);
    LSwitchTesterType = named(new TLinkLabel(QString(), this), "LSwitchTesterType");
    LSwitchTesterType->setHoverColors(QColor(30, 90, 150), QColor(0, 120, 215));
    right->addWidget(LSwitchTesterType);

    // Makes one framed result panel. Its header label gets no text here but is collected in
    // headers_, so that FormShow can set all of them in the current language.
    const auto panel = [this, right](const char* name) {
        auto* p = named(new QFrame(this), name);
        p->setFrameShape(QFrame::StyledPanel);
        auto* l = new QVBoxLayout(p);
        auto* header = new QLabel(p);
        SetTextStyle(header, u"color: #4a6a8a;");
        headers_ << header;
        l->addWidget(header);
        right->addWidget(p);
        return p;
    };
    // Adds a result label to a panel made by the lambda above, whose layout has to exist already.
    const auto value = [](QFrame* p, const char* name) {
        auto* v = named(new QLabel(p), name);
        SetTextStyle(v, u"font-size: 16px; font-weight: bold; color: #1e5a96;");
        p->layout()->addWidget(v);
        return v;
    };
    PanN2 = panel("PanN2");
    LN2Value = value(PanN2, "LN2Value");
    PanPO4 = panel("PanPO4");
    LPO4Caption = named(new QLabel(PanPO4), "LPO4Caption");
    PanPO4->layout()->addWidget(LPO4Caption);
    LPO4Value = value(PanPO4, "LPO4Value");
    PanCa = panel("PanCa");
    LCaValue = value(PanCa, "LCaValue");
    PanAlkDkH = panel("PanAlkDkH");
    LAlkDkHMeq = value(PanAlkDkH, "LAlkDkHMeq");
    LAlkDkHPPM = value(PanAlkDkH, "LAlkDkHPPM");
    PanAlkPPM = panel("PanAlkPPM");
    LAlkPPMDkH = value(PanAlkPPM, "LAlkPPMDkH");
    LAlkPPMMeq = value(PanAlkPPM, "LAlkPPMMeq");
    right->addStretch(1);
    BtnAcceptValue = named(new QPushButton(this), "BtnAcceptValue");
    BtnAcceptValue->setMinimumHeight(34);
    right->addWidget(BtnAcceptValue, 0, Qt::AlignRight);
    top->addLayout(right, 1);

    connect(SEHannaDisplay, &TFloatSpinEdit::Change, this, &TFormHannaChecker::SEHannaDisplayChange);
    // Enter in the display accepts.
    SEHannaDisplay->installEventFilter(this);
    connect(LSwitchTesterType, &TLinkLabel::clicked, this, &TFormHannaChecker::LSwitchTesterTypeClick);
    connect(BtnAcceptValue, &QPushButton::clicked, this, &TFormHannaChecker::BtnAcceptValueClick);
    resize(420, 260);
}

bool TFormHannaChecker::eventFilter(QObject* watched, QEvent* e) {
    if (watched == SEHannaDisplay && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BtnAcceptValueClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TFormHannaChecker::Prepare(int tag, double display) {
    // An unknown tag falls back to tester 1, so the unchecked dereferences of PhotometerOfTag(Tag)
    // elsewhere rely on Tag having passed through here or through switchTag.
    Tag = PhotometerOfTag(tag) ? tag : 1;
    const TPhotometer& t = *PhotometerOfTag(Tag);
    // Decimals and step come before the value, so the reading is set under its own tester's form
    // and not the previous one's.
    setDisplayForm(t.displayDecimals, t.displayStep);
    SEHannaDisplay->setValue(display);
}

void TFormHannaChecker::setDisplayForm(int decimals, double step) {
    SEHannaDisplay->setDecimals(decimals);
    SEHannaDisplay->setSingleStep(step);
}

void TFormHannaChecker::FormShow() {
    for (QLabel* h : headers_) h->setText(UiText(kRowCorresponds));
    LPO4Caption->setText(Inputs.PhosphateCaption());
    BtnAcceptValue->setText(UiText(kRowAccept));
    showTester();
    // Called directly because the result labels must be filled even if the display has not changed
    // since Prepare.
    SEHannaDisplayChange();
}

void TFormHannaChecker::showTester() {
    const TPhotometer& t = *PhotometerOfTag(Tag);
    setWindowTitle(UiText(t.nameRow));
    ImgHanna->setPicture(images_.ILHanna.entry(t.picture));
    // Each tag shows one panel; 10 and 11 share the phosphate panel. Tags 30 and 31 have separate
    // ones because each lists the two alkalinity units other than its own.
    PanN2->setVisible(Tag == 1);
    PanPO4->setVisible(Tag == 10 || Tag == 11);
    PanCa->setVisible(Tag == 20);
    PanAlkDkH->setVisible(Tag == 30);
    PanAlkPPM->setVisible(Tag == 31);
    LSwitchTesterType->setVisible(t.switchTag != 0);
    if (t.switchRow != 0) LSwitchTesterType->setText(UiText(t.switchRow));
}

void TFormHannaChecker::SEHannaDisplayChange() {
    // A negative reading is replaced by 0 and never converted. The return leaves the labels to the
    // nested run that setValue starts.
    if (SEHannaDisplay->Value() < 0) {
        SEHannaDisplay->setValue(0); // runs this handler again
        return;
    }
    const TPhotometerResult r = PhotometerConvert(Tag, SEHannaDisplay->Value());
    // Entry 6 holds the alkalinity units: UnitSI goes with dKH, UnitUS with meq and Unit3 with
    // ppm.
    const auto& units = WPDefTexts()[6];
    switch (Tag) {
    case 1: LN2Value->setText(WPDefTexts()[1].Label + QStringLiteral(": ") + Shown(r.value, 3, UnitOf(1))); break;
    case 10:
    case 11: LPO4Value->setText(Shown(r.value, 3, UnitOf(5))); break;
    case 20: LCaValue->setText(WPDefTexts()[4].Label + QStringLiteral(": ") + Shown(r.value, 0, UnitOf(4))); break;
    case 30:
        LAlkDkHMeq->setText(Shown(r.meq, 1, units.UnitUS));
        LAlkDkHPPM->setText(Shown(r.ppm, 0, units.Unit3));
        break;
    case 31:
        LAlkPPMDkH->setText(Shown(r.dKH, 1, units.UnitSI));
        LAlkPPMMeq->setText(Shown(r.meq, 1, units.UnitUS));
        break;
    default: break;
    }
}

void TFormHannaChecker::LSwitchTesterTypeClick() {
    const TPhotometer& from = *PhotometerOfTag(Tag);
    if (from.switchTag == 0) return;
    // The reading is converted while Tag still names the old tester. Only then does Tag change,
    // followed by the new decimals and the converted value, so that the value is not shown in the
    // old tester's form.
    const double display = PhotometerSwitchedDisplay(Tag, SEHannaDisplay->Value());
    Tag = from.switchTag;
    const TPhotometer& to = *PhotometerOfTag(Tag);
    setDisplayForm(to.displayDecimals, to.displayStep);
    SEHannaDisplay->setValue(display);
    showTester();
    // Fills the panel that has just become visible, whether or not setValue raised a change.
    SEHannaDisplayChange();
}

void TFormHannaChecker::BtnAcceptValueClick() {
    // Takes over a number still being typed, so the accepted value matches what the field shows.
    SEHannaDisplay->commitEdit();
    // An empty Write is skipped, since calling an empty std::function throws; the dialog closes
    // either way. The alkalinity unit is asked for at this moment, so the entry form's current
    // choice counts.
    if (Inputs.Write) Inputs.Write(PhotometerAccept(Tag, SEHannaDisplay->Value(), Inputs.AlkalinityUnit()));
    accept();
}
