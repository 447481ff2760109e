/*
 * Builds the seven pages of the salinity assistant from one table and fills in the parts that are
 * computed or follow the chosen salt. The table gives each page its header, its picture and its
 * rows from top to bottom; build walks it once and stores the few widgets that need a handler,
 * which the constructor then connects. Texts are not set while building: labels get object names,
 * and later steps find them by these. The links and buttons lead to other pages through the host,
 * while the salt box repaints whenever the water values report another shown salt.
 */
#include "salt/ui/SalinityAssistant.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/Seawater.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/SaltingCalls.h"
#include "core/ui/widgets/Controls.h"
#include "salt/ui/SaltArtwork.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"

namespace {
// Side of the square page picture in pixels. The text column leaves 200 + 12 free for it, and the
// salt box takes the same width, so the three move together when this changes.
constexpr int kPicture = 200;

QVBoxLayout* column(QWidget* page, bool picture) { return TextColumn(page, picture ? kPicture + 12 : 0); }
QLabel* heading(QVBoxLayout* v, const char* name) { return ColumnHeading(v, name); }
QLabel* text(QVBoxLayout* v, const char* name) { return ColumnText(v, name); }

// Placed by coordinates, outside the column layout: the left edge is 738 - 200 - 12 = 526, so the
// picture ends 12 pixels short of 738. The topic number selects the picture and also ends its
// object name.
void picture(QWidget* page, int topic) {
    auto* i = new TImage(page);
    i->setObjectName(QStringLiteral("ImgSaltAss%1").arg(topic));
    i->setGeometry(738 - kPicture - 12, 60, kPicture, kPicture);
    i->setPicture(SaltArtwork::KnowledgePicture(topic, kPicture, kPicture));
}
} // namespace

// Expects the pages in the order of kPages. The first page is the QObject parent, so the assistant
// is deleted with it. build has to run before the connects, since it creates the widgets they use.
SalinityAssistant::SalinityAssistant(TPageContext& ctx, const std::array<QWidget*, 7>& pages, const TImageLists& images)
    : QObject(pages[0]), ctx_(ctx), images_(images) {
    setObjectName(QStringLiteral("SalinityAssistantPage"));
    build(pages);
    connect(BtnCalcSaltAmount, &QPushButton::clicked, this, &SalinityAssistant::BtnCalcSaltAmountClick);
    for (int k = 0; k < 6; ++k) connect(Learn[k], &TLinkLabel::clicked, this, [this, k] { LSalt_LearnClick(k); });
    for (int k = 0; k < 3; ++k) connect(BtnSaltMeasuringTool[k], &QPushButton::clicked, this, [this, k] { BtnSaltMeasuringToolClick(k + 1); });
    // The salting page is asked for at the click and not kept, so nothing here depends on it while
    // the assistant is being made.
    const auto products = [this] { ctx_.Host.saltingPage().PicSalzTypClick(); };
    connect(PicSalzTypWizard, &TImage::clicked, this, products);
    connect(LNameSaltMixtureWizard, &TLinkLabel::clicked, this, products);
    connect(LSaltMeasuredByTxtWizard, &TLinkLabel::clicked, this, [this] { ctx_.Host.saltingPage().ShowSaltDisclaimerClick(); });
    ctx_.Host.addPage(*this, *this);
    // The measuring page opens on its first method.
    ctx_.Steps.PaintStage.add(230, [this] { BtnSaltMeasuringTool1Click(); });
    // Also run at once: buildMethods leaves the three panels standing together, and this brings
    // them down to one without waiting for the paint stage.
    BtnSaltMeasuringTool1Click();
    PaintStandardValues();
    connect(ctx_.State.Water.get(), &TWaterValues::shownSaltChanged, this, &SalinityAssistant::PaintSaltBox);
    // The signal tells only of later changes, so the salt shown at this moment is painted by hand.
    PaintSaltBox();
}

// Name and hint are replaced on each run, but the picture only when its number is an entry of the
// list, 0 to count - 1. With a number outside that range the previous picture stays.
void SalinityAssistant::PaintSaltBox() {
    const TWaterValues& w = *ctx_.State.Water;
    LNameSaltMixtureWizard->setText(w.ShownSaltName());
    SetHint(LSaltMeasuredByTxtWizard, w.ShownSaltHint());
    const int picture = w.ShownSaltPicture();
    if (picture >= 0 && picture < images_.ILSaltTypeRes.count()) PicSalzTypWizard->setPicture(images_.ILSaltTypeRes.entry(picture));
}

namespace {
// What a knowledge page shows, top down: headings, texts, links, and the special rows.
enum class K { Heading, Text, Bold, Link, Pair, Button, Methods, SaltBox };
// Methods and SaltBox rows carry a null name, because their builders name the widgets themselves.
struct Item {
    K kind;
    const char* name;
    const char* value = nullptr; // a pair's value label
};
// The picture number is handed on as the topic, so 0 can stand for a page without one.
struct PageSpec {
    const char* header;
    int picture; // 0: none
    std::vector<Item> items;
};

// The order carries meaning. A page's place here is its place in the constructor's array, and the
// order of the Link rows gives the index in Learn, which decides the page a link opens. The
// constructor connects six links, so the table must hold six. Button, Methods and SaltBox each
// stand here once: their widgets go into single members, which a second row would overwrite and an
// absent one would leave unset for the connects.
const PageSpec kPages[7] = {
    {"LSaltAssHeader", 0,
     {{K::Heading, "LSaltAss_HeaderTxt01"}, {K::Text, "LSaltAss_Txt01"}, {K::Heading, "LSaltAss_HeaderTxt02"},
      {K::Text, "LSaltAss_Txt02"}, {K::Link, "LSalt_Learn01"}, {K::Link, "LSalt_Learn02"}, {K::Heading, "LSaltAss_HeaderTxt03"},
      {K::Link, "LSalt_Learn03"}, {K::Heading, "LSaltAss_HeaderTxt04"}, {K::Bold, "LSaltAss_Txt04_1"}, {K::Link, "LSalt_Learn04a"},
      {K::Bold, "LSaltAss_Txt04_2"}, {K::Link, "LSalt_Learn04b"}, {K::Bold, "LSaltAss_Txt04_3"}, {K::Link, "LSalt_Learn04c"},
      {K::Bold, "LSaltAss_Txt04_4"}, {K::Button, "BtnCalcSaltAmount"}}},
    {"LSaltAss1Header", 1,
     {{K::Heading, "LSaltAss1_HeaderTxt01"}, {K::Text, "LSaltAss1_Txt01_1"}, {K::Bold, "LSaltAss1_Txt01_2"}, {K::Text, "LSaltAss1_Txt01_3"},
      {K::Pair, "LSaltAss1_Txt01_4", "LSaltAss1_Txt01_5"}, {K::Pair, "LSaltAss1_Txt01_6", "LSaltAss1_Txt01_7"},
      {K::Pair, "LSaltAss1_Txt01_8", "LSaltAss1_Txt01_9"}, {K::Text, "LSaltAss1_Txt01_10"}, {K::Text, "LSaltAss1_Txt01_11"},
      {K::Heading, "LSaltAss1_HeaderTxt02"}, {K::Text, "LSaltAss1_Txt02_1"}}},
    {"LSaltAss2Header", 2,
     {{K::Heading, "LSaltAss2_HeaderTxt01"}, {K::Text, "LSaltAss2_Txt01_1"}, {K::Heading, "LSaltAss2_HeaderTxt02"},
      {K::Text, "LSaltAss2_Txt02_1"}, {K::Text, "LSaltAss2_Txt02_2"}, {K::Text, "LSaltAss2_Txt02_3"}, {K::Text, "LSaltAss2_Txt02_4"}}},
    {"LSaltAss3Header", 3,
     {{K::Text, "LSaltAss3_Txt0_1"}, {K::Heading, "LSaltAss3_HeaderTxt01"}, {K::Text, "LSaltAss3_Txt01_1"},
      {K::Heading, "LSaltAss3_HeaderTxt02"}, {K::Text, "LSaltAss3_Txt02_1"}, {K::Heading, "LSaltAss3_HeaderTxt03"},
      {K::Text, "LSaltAss3_Txt03_1"}, {K::Text, "LSaltAss3_Txt03_2"}}},
    {"LSaltAss4Header", 4,
     {{K::Heading, "LSaltAss4_HeaderTxt01"}, {K::Text, "LSaltAss4_Txt01_1"}, {K::Methods, nullptr},
      {K::Heading, "LSaltAss4_HeaderTxt02"}, {K::Text, "LSaltAss4_Txt02_1"}, {K::Text, "LSaltAss4_Txt02_2"}}},
    {"LSaltAss5Header", 5,
     {{K::Heading, "LSaltAss5_HeaderTxt01"}, {K::Text, "LSaltAss5_Txt01_1"}, {K::Text, "LSaltAss5_Txt01_2"},
      {K::Heading, "LSaltAss5_HeaderTxt02"}, {K::Text, "LSaltAss5_Txt02_1"}, {K::Text, "LSaltAss5_Txt02_2"}}},
    {"LSaltAss6Header", 6,
     {{K::Heading, "LSaltAss6_HeaderTxt01"}, {K::Text, "LSaltAss6_Txt01_1"}, {K::Heading, "LSaltAss6_HeaderTxt02"},
      {K::Text, "LSaltAss6_Txt02_1"}, {K::Text, "LSaltAss6_Txt02_2"}, {K::Text, "LSaltAss6_Txt02_3"},
      {K::Heading, "LSaltAss6_HeaderTxt03"}, {K::Text, "LSaltAss6_Txt03_1"}, {K::SaltBox, nullptr}}},
};

// The three measuring methods: each one's texts on its own panel.
const std::vector<const char*> kMethodTexts[3] = {{"LSMT1_Txt1", "LSMT1_Txt2", "LSMT1_Txt3"},
                                                  {"LSMT2_Txt1", "LSMT2_Txt2", "LSMT2_Txt3", "LSMT2_Txt4"},
                                                  {"LSMT3_Txt1", "LSMT3_Txt2", "LSMT3_Txt3", "LSMT3_Txt4"}};
} // namespace

// links counts on across the pages and is not reset for each, so an index in Learn is unique in
// the whole assistant.
void SalinityAssistant::build(const std::array<QWidget*, 7>& pages) {
    int links = 0;
    for (int i = 0; i < 7; ++i) {
        const PageSpec& spec = kPages[i];
        QWidget* p = pages[static_cast<size_t>(i)];
        PageHeader(p, spec.header);
        QVBoxLayout* v = column(p, spec.picture != 0);
        for (const Item& item : spec.items) {
            switch (item.kind) {
            case K::Heading: heading(v, item.name); break;
            case K::Text: text(v, item.name); break;
            case K::Bold: SetTextStyle(text(v, item.name), u"font-weight: bold; color: #22313f;"); break;
            case K::Link: {
                // Made without a parent: adding it to the page's layout gives it one, and with it
                // an owner.
                TLinkLabel* l = named(new TLinkLabel, item.name);
                l->setHoverColors(QColor(0, 90, 170), QColor(0, 120, 215));
                l->setIndent(16);
                v->addWidget(l);
                Learn[static_cast<size_t>(links++)] = l;
                break;
            }
            case K::Pair: {
                auto* row = new QHBoxLayout;
                auto* c = named(new QLabel, item.name);
                c->setMinimumWidth(200);
                auto* val = named(new QLabel, item.value);
                SetTextStyle(val, u"font-weight: bold;");
                row->addSpacing(16);
                row->addWidget(c);
                row->addWidget(val, 1);
                v->addLayout(row);
                break;
            }
            case K::Button:
                BtnCalcSaltAmount = named(new QPushButton, item.name);
                BtnCalcSaltAmount->setMinimumHeight(34);
                BtnCalcSaltAmount->setCursor(Qt::PointingHandCursor);
                v->addWidget(BtnCalcSaltAmount);
                break;
            case K::Methods: buildMethods(v); break;
            // Gets the page and not the column, as the box stands by coordinates beneath the
            // picture instead of among the texts.
            case K::SaltBox: buildSaltBox(p); break;
            }
        }
        // Takes up the spare height, so the rows stay together at the top instead of spreading
        // over the page.
        v->addStretch(1);
        if (spec.picture) picture(p, spec.picture);
    }
}

void SalinityAssistant::buildMethods(QVBoxLayout* v) {
    auto* buttons = new QHBoxLayout;
    for (int k = 0; k < 3; ++k) {
        BtnSaltMeasuringTool[k] = named(new QPushButton, QStringLiteral("BtnSaltMeasuringTool%1").arg(k + 1));
        BtnSaltMeasuringTool[k]->setMinimumHeight(30);
        BtnSaltMeasuringTool[k]->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(BtnSaltMeasuringTool[k]);
    }
    v->addLayout(buttons);
    for (int k = 0; k < 3; ++k) {
        const QString name = QStringLiteral("PanSaltMeasuringMethod0%1").arg(k + 1);
        PanSaltMeasuringMethod[k] = named(new QFrame, name);
        // The rule names the panel by its object name. QLabel is a QFrame too, so a rule for the
        // class would draw the border round each text inside as well.
        PanSaltMeasuringMethod[k]->setStyleSheet(QStringLiteral("#%1 { border: 1px solid #c8d4e0; border-radius: 4px; background: white; }").arg(name));
        auto* pv = new QVBoxLayout(PanSaltMeasuringMethod[k]);
        for (const char* n : kMethodTexts[k]) text(pv, n);
        v->addWidget(PanSaltMeasuringMethod[k]);
    }
}

// The box starts at 300, 40 pixels below the picture's end at 60 + 200 = 260. Inside it the salt
// picture is centred: 53 + 94 + 53 = 200. Name and hint are left for PaintSaltBox, which therefore
// must run after this.
void SalinityAssistant::buildSaltBox(QWidget* p) {
    auto* box = named(new QFrame(p), "PanSaltWizard");
    box->setGeometry(738 - kPicture - 12, 300, kPicture, 200);
    box->setStyleSheet(QStringLiteral("#PanSaltWizard { border: 1px solid #c8d4e0; border-radius: 4px; background: white; }"));
    PicSalzTypWizard = named(new TImage(box), "PicSalzTypWizard");
    PicSalzTypWizard->setGeometry(53, 8, 94, 74);
    PicSalzTypWizard->setCursor(Qt::PointingHandCursor);
    LNameSaltMixtureWizard = named(new TLinkLabel({}, box), "LNameSaltMixtureWizard");
    LNameSaltMixtureWizard->setGeometry(8, 88, kPicture - 16, 60);
    LNameSaltMixtureWizard->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LNameSaltMixtureWizard->setWordWrap(true);
    LSaltMeasuredByTxtWizard = named(new TLinkLabel({}, box), "LSaltMeasuredByTxtWizard");
    LSaltMeasuredByTxtWizard->setGeometry(8, 160, kPicture - 16, 20);
    LSaltMeasuredByTxtWizard->setAlignment(Qt::AlignHCenter);
    for (TLinkLabel* l : {LNameSaltMixtureWizard, LSaltMeasuredByTxtWizard}) l->setHoverColors(QColor(0, 90, 170), QColor(0, 120, 215));
}

void SalinityAssistant::BtnCalcSaltAmountClick() {
    ctx_.Host.showPageWithWayBack(Page::Salting);
}

// k counts from 0 and the assistant's own first page is skipped, hence the 1: the first link opens
// Page::SalinityAssistant + 1, the sixth + 6.
void SalinityAssistant::LSalt_LearnClick(int k) { ctx_.Host.showPage(Page::SalinityAssistant + 1 + k); }

// k counts from 1, unlike the arrays: 2 marks the button and shows the panel at index 1. The
// panels share one column, so the one shown moves up into the place of those hidden. A k outside 1
// to 3 would hide all three.
void SalinityAssistant::BtnSaltMeasuringToolClick(int k) {
    // Takes the focus from whichever widget of the application has it, the clicked button
    // included. focusWidget gives null when none has it.
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    for (int i = 0; i < 3; ++i) {
        const bool on = i + 1 == k;
        BtnSaltMeasuringTool[i]->setStyleSheet(
            on ? QStringLiteral("QPushButton { background: black; color: white; font-weight: bold; border: 1px solid black; border-radius: 3px; padding: 4px; }")
               : QStringLiteral("QPushButton { background: white; color: black; font-weight: normal; border: 1px solid #808080; border-radius: 3px; padding: 4px; }"));
        PanSaltMeasuringMethod[i]->setVisible(on);
    }
}

// The labels are looked up by object name from the window down, so the names here must match the
// value labels in kPages, and build must have run before.
void SalinityAssistant::PaintStandardValues() {
    // The orientation value of a reef tank and what it reads in the other forms at 25 °C.
    constexpr double psu = 35.0;
    QWidget* root = ctx_.Host.window();
    const double density = Salinity2Density(25, psu);
    SetCaptionOf(root, QStringLiteral("LSaltAss1_Txt01_2"), FormatRealFixed(psu, 1) + QStringLiteral(" [psu]"));
    SetCaptionOf(root, QStringLiteral("LSaltAss1_Txt01_5"), FormatRealFixed(density, 4) + QStringLiteral(" [g/cm³] @25°C"));
    // Density relative to pure water at the same 25 °C; the units cancel out, hence the [-].
    SetCaptionOf(root, QStringLiteral("LSaltAss1_Txt01_7"), FormatRealFixed(density / DensityH2O(25), 4) + QStringLiteral(" [-] @25°C"));
    SetCaptionOf(root, QStringLiteral("LSaltAss1_Txt01_9"),
                 FormatRealFixed(Sal2Conductivity(psu, 25, ctx_.State.MeasurementPressure), 1) + QStringLiteral(" [mS/cm] @25°C"));
}

// Pages 31 to 37, the salinity assistant.
template <>
void PageEntry<SalinityAssistant>(TPageMaking& m) {
    // The seven numbers appear three times, for registering, for fetching the sheets and for
    // finishing, and have to agree. The order of the sheets must be that of kPages, or headers and
    // texts would land on the wrong pages.
    m.Pages.add<SalinityAssistant>(
        {.pages = {31, 32, 33, 34, 35, 36, 37}},
        [&m] {
            return new SalinityAssistant(m.Ctx, PageSheets(m, {31, 32, 33, 34, 35, 36, 37}), m.Images);
        },
        [&m](SalinityAssistant&) {
            m.finishPages({31, 32, 33, 34, 35, 36, 37});
        });
}
