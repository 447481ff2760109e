/*
 * Builds all twelve result pages once from a table of steps and afterwards changes only the texts
 * and visibility of the labels it kept. pageSteps describes a page, and buildPage turns that into
 * widgets, filing value labels in fields_ by page and field, and instructions and captions in
 * lists for later translation. Execute passes a result through fill, lets FormShow set the texts
 * that depend on the language, and then runs modally. The copy kept in result_ feeds both the
 * button caption and the close handler, so fill has to come before FormShow.
 */
#include "salt/ui/TInfoSaltingForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/Printing.h"
#include "i18n/TextTable.h"
#include "salt/ui/SaltingModel.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
using F = TInfoSaltingForm::Field;

// One entry beside a step: a value, or the caption of the values that follow.
struct Entry {
    // FieldCount means "no value" and is what captions carry. buildPage recognises a caption by
    // its header pointer, not by this marker.
    F field = F::FieldCount;
    const char* header = nullptr;
    int headerRow = 0;
};
Entry value(F f) { return {f, nullptr, 0}; }
Entry header(const char* name, int row) { return {F::FieldCount, name, row}; }

// memo is the object name of the instruction label and row its row in the text table. Names differ
// from page to page while rows are shared: row 1448 serves pages 3 to 6.
struct Step {
    const char* memo;
    int row;
    std::vector<Entry> entries;
};

// fill hides the last two entries when the bulk density is unknown, which leaves the amount alone.
// A page that uses this group also needs its own name in bulkDensityMemoName.
const std::vector<Entry> kDryAmount = {value(F::SaltAmount), value(F::SaltVolume), value(F::BulkDensityNote)};
// Dose has to stand before Product: buildPage places the product beside a dose label that already
// exists, and would otherwise give each a line of its own.
const std::vector<Entry> kBalling = {value(F::Dose), value(F::Product)};
const std::vector<Entry> kComponents = {value(F::Comp1Name), value(F::Comp1Volume), value(F::Comp1Weight),
                                        value(F::Comp2Name), value(F::Comp2Volume), value(F::Comp2Weight)};

// Chains groups and single captions into one list; the order of the parts is the order on the page
// from top to bottom.
std::vector<Entry> join(std::initializer_list<std::vector<Entry>> parts) {
    std::vector<Entry> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// The caption rows are the same on each page that uses this group, but the label names are passed
// in so that each page keeps its own object names.
std::vector<Entry> waterVolumes(const char* fwName, const char* swName) {
    return {header(fwName, 1461), value(F::FreshWater), header(swName, 1462), value(F::SaltWater)};
}

// The steps of each page, with the values shown beside them.
std::vector<Step> pageSteps(int page) {
    // The case numbers are the page numbers a result carries in its page member, and also index
    // fields_ and the page stack. Renumbering one means renumbering all of them.
    switch (page) {
    case 0: return {{"MTank01", 1442, kDryAmount}, {"MTank02", 1443, {}}};
    case 1:
        return {{"MTank_CAM01", 1444, join({{header("LTank_Salt", 464)}, kDryAmount, {header("LTank_CAM", 536)}, kBalling})},
                {"MTank_CAM02", 1445, {}}};
    case 2: return {{"MRemWater01", 1446, {value(F::Exchange)}}, {"MRemWater02", 1447, {value(F::Exchange2)}}};
    case 3:
        return {{"MWC_01", 1448, waterVolumes("LWC_FW_volume", "LWC_SW_volume")}, {"MWC_02", 1449, kDryAmount}, {"MWC_03", 1450, {}}};
    case 4:
        return {{"MWC_CAM_01", 1448, waterVolumes("LWC_FW_volume2", "LWC_SW_volume2")},
                {"MWC_CAM_02", 1444, join({{header("LWCTank_Salt", 464)}, kDryAmount, {header("LWCTank_CAM", 536)}, kBalling})},
                {"MWC_CAM_03", 1451, {}}};
    case 5:
        return {{"MWC_Tank_01", 1449, kDryAmount}, {"MWC_Tank_02", 1448, waterVolumes("LWC_FW_volume3", "LWC_SW_volume3")},
                {"MWC_Tank_03", 1450, {}}, {"MWC_Tank_04", 1446, {value(F::RemoveWater)}}, {"MWC_Tank_05", 1452, {}}};
    case 6:
        return {{"MWC_Tank_CAM_01", 1453, join({{header("LWCTankWC_Salt", 464)}, kDryAmount, {header("LWCTankWC_CAM", 536)}, kBalling})},
                {"MWC_Tank_CAM_02", 1448, waterVolumes("LWC_FW_volume4", "LWC_SW_volume4")}, {"MWC_Tank_CAM_03", 1451, {}},
                {"MWC_Tank_CAM_04", 1446, {value(F::RemoveWater)}}, {"MWC_Tank_CAM_05", 1452, {}}};
    // No amounts stand beside these steps; the page still gets its note and after-values lines
    // from buildPage.
    case 7:
        return {{"MRemWater_CAM_01", 1446, {}}, {"MRemWater_CAM_02", 1447, {}}, {"MRemWater_CAM_03", 1455, {}},
                {"MRemWater_CAM_04", 1456, {}}};
    case 8:
        return {{"MWC_SConc_01", 1454, {header("LWC_FW_volume5", 1461), value(F::ConcFresh), header("LWC_SW_volume5", 1462), value(F::ConcTotal)}},
                {"MWC_SConc_02", 1457, kComponents}, {"MWC_SConc_03", 1458, {}}};
    case 9:
        return {{"MWC_CAM_SConc_01", 1454, {header("LWC_FW_volume6", 1461), value(F::ConcFresh), header("LWC_SW_volume6", 1462), value(F::ConcTotal)}},
                {"MWC_CAM_SConc_02", 1457, kComponents}, {"MWC_CAM_SConc_03", 1455, kBalling}, {"MWC_CAM_SConc_04", 1458, {}}};
    case 10:
        return {{"MTank_SConc_01", 1466, kComponents}, {"MTank_SConc_02", 1446, {value(F::ConcRemove)}}, {"MTank_SConc_03", 1467, {}}};
    // Serves page 11, the last one the constructor builds. A further page needs a case of its own,
    // or it would repeat these steps and their object names.
    default:
        return {{"MTank_CAM_SConc_01", 1466, kComponents}, {"MTank_CAM_SConc_02", 1455, kBalling},
                {"MTank_CAM_SConc_03", 1446, {value(F::ConcRemove)}}, {"MTank_CAM_SConc_04", 1468, {}}};
    }
}

// The bulk-density memos of pages 0, 1, 3, 4, 5 and 6.
const char* bulkDensityMemoName(int page) {
    switch (page) {
    case 0: return "MTank01_BulkDensity";
    case 1: return "MTank_CAM01_BulkDensity";
    case 3: return "MWC_02_BulkDensity";
    case 4: return "MWC_CAM_02_BulkDensity";
    case 5: return "MWC_Tank_01_BulkDensity";
    // Stands for page 6. Another page with a bulk-density note would fall in here too and share
    // this object name.
    default: return "MWC_Tank_CAM_01_BulkDensity";
    }
}
constexpr int kRowBulkDensity = 1500;
constexpr int kRowApply = 1204, kRowClose = 258, kRowPrint = 2400;
} // namespace

TInfoSaltingForm::TInfoSaltingForm(TSaltingModel& salting, QWidget* parent) : QDialog(parent), salting_(salting) {
    setObjectName(QStringLiteral("TInfoSaltingForm"));
    setModal(true);
    resize(720, 540);
    auto* v = new QVBoxLayout(this);
    PCInfoSalting = named(new QStackedWidget(this), "PCInfoSalting");
    v->addWidget(PCInfoSalting, 1);
    // Built in ascending order because addWidget appends: the index in the stack then equals the
    // page number, which fill relies on when it brings a page forward.
    for (int p = 0; p < 12; ++p) buildPage(p);
    auto* buttons = named(new QWidget(this), "PanInfoSaltingButtons");
    auto* h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 0, 0, 0);
    CBSaveAsDocumentation = named(new QCheckBox(buttons), "CBSaveAsDocumentation");
    BtnPrint = named(new QPushButton(buttons), "BtnPrint");
    BtnCLoseNCopyParameters = named(new QPushButton(buttons), "BtnCLoseNCopyParameters");
    // Enter therefore applies the result just as a click on this button does.
    BtnCLoseNCopyParameters->setDefault(true);
    h->addWidget(CBSaveAsDocumentation, 1);
    h->addWidget(BtnPrint);
    h->addWidget(BtnCLoseNCopyParameters);
    v->addWidget(buttons);
    connect(CBSaveAsDocumentation, &QCheckBox::clicked, this, &TInfoSaltingForm::CBSaveAsDocumentationClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TInfoSaltingForm::BtnPrintClick);
    connect(BtnCLoseNCopyParameters, &QPushButton::clicked, this, &TInfoSaltingForm::BtnCLoseNCopyParametersClick);
}

// Lays a page out as a grid of three columns: step number, instruction and values. It runs once
// per page, since each run appends to memos_, headers_ and the stack.
void TInfoSaltingForm::buildPage(int page) {
    auto* sheet = named(new QWidget(PCInfoSalting), QStringLiteral("TSInfoSalting%1").arg(page));
    auto* grid = new QGridLayout(sheet);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    grid->setVerticalSpacing(10);
    int row = 0;
    int number = 1;
    for (const Step& s : pageSteps(page)) {
        auto* n = new QLabel(QString::number(number++) + QLatin1Char('.'), sheet);
        SetTextStyle(n, u"font-weight: bold; font-size: 16px; color: #1c4e80;");
        n->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(n, row, 0);
        auto* memo = named(new QLabel(sheet), s.memo);
        memo->setWordWrap(true);
        memo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(memo, row, 1);
        // The label stays empty here. FormShow looks the row up at each showing, so a changed
        // language takes effect without rebuilding the page.
        memos_.push_back({memo, s.row});
        auto* values = new QWidget(sheet);
        auto* vv = new QVBoxLayout(values);
        vv->setContentsMargins(0, 0, 0, 0);
        vv->setSpacing(2);
        for (const Entry& e : s.entries) {
            if (e.header) {
                auto* hl = named(new QLabel(values), e.header);
                // headers_ keeps bare pointers, so the text row travels with the label as a
                // property that FormShow reads back.
                hl->setProperty("CaptionRow", e.headerRow);
                SetTextStyle(hl, u"color: #4a6a8a; font-size: 11px;");
                headers_.push_back(hl);
                vv->addWidget(hl);
                continue;
            }
            QLabel* l = nullptr;
            if (e.field == F::Product && fields_[page][F::Dose]) {
                // Each product beside its amount.
                QLabel* dose = fields_[page][F::Dose];
                auto* pair = new QWidget(values);
                auto* ph = new QHBoxLayout(pair);
                ph->setContentsMargins(0, 0, 0, 0);
                // The dose label was placed in the column by an earlier entry. It is taken out of
                // that layout and moved into the pair, so that amount and product share one line.
                vv->removeWidget(dose);
                dose->setParent(pair);
                ph->addWidget(dose);
                // The name is built from the page and the number of the field: Product is 18 in
                // the enum, so page 1 gets LInfoSalting1_18. Inserting a field before it changes
                // these names.
                l = named(new QLabel(pair), QStringLiteral("LInfoSalting%1_%2").arg(page).arg(static_cast<int>(e.field)));
                SetTextStyle(l, u"font-weight: bold;");
                ph->addWidget(l, 1);
                vv->addWidget(pair);
                l->setTextInteractionFlags(Qt::TextSelectableByMouse);
                fields_[page][e.field] = l;
                continue;
            }
            if (e.field == F::BulkDensityNote) {
                l = named(new QLabel(values), bulkDensityMemoName(page));
                SetTextStyle(l, u"color: #607080; font-size: 11px;");
                // This text is a fixed one from the text table, so FormShow sets it and fill has
                // no value for it. The label is filed in fields_ as well, which lets fill hide it
                // together with the volume.
                memos_.push_back({l, kRowBulkDensity});
            } else {
                l = named(new QLabel(values), QStringLiteral("LInfoSalting%1_%2").arg(page).arg(static_cast<int>(e.field)));
                // Component and product names are plain bold; the other values get the larger blue
                // type.
                const bool amount = e.field != F::Comp1Name && e.field != F::Comp2Name && e.field != F::Product;
                l->setStyleSheet(amount ? QStringLiteral("font-weight: bold; font-size: 14px; color: #0b5394;")
                                        : QStringLiteral("font-weight: bold;"));
            }
            l->setWordWrap(true);
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // There is one place per field and page, so a field listed twice would keep only its
            // last label. That is why page 2 uses Exchange and Exchange2 for the same volume in
            // its two steps.
            fields_[page][e.field] = l;
            vv->addWidget(l);
        }
        // Takes up the spare height, so the values stay level with the top of a longer
        // instruction.
        vv->addStretch(1);
        grid->addWidget(values, row, 2);
        ++row;
    }
    // Each page gets these two lines below its steps, which is why no step lists them. With the
    // two steps of page 0 they land in grid rows 2 and 3.
    for (F f : {F::Note, F::ValuesAfter}) {
        auto* l = named(new QLabel(sheet), QStringLiteral("LInfoSalting%1_%2").arg(page).arg(static_cast<int>(f)));
        l->setWordWrap(true);
        l->setStyleSheet(f == F::Note ? QStringLiteral("color: #c0392b; font-weight: bold;") : QStringLiteral("color: #1c4e80;"));
        grid->addWidget(l, row++, 1, 1, 2);
        fields_[page][f] = l;
    }
    // row now points past the last line, and this empty row absorbs the remaining height instead
    // of spreading the steps apart.
    grid->setRowStretch(row, 1);
    PCInfoSalting->addWidget(sheet);
}

// The places start out as null and buildPage fills those a page uses, so a value the page lacks
// comes back as null too.
QLabel* TInfoSaltingForm::fieldLabel(int page, Field field) const {
    return page >= 0 && page < 12 && field < FieldCount ? fields_[page][field] : nullptr;
}

// The result is stored before the page is checked. With a page outside 0 to 11 the labels and the
// shown page stay as they were.
void TInfoSaltingForm::fill(const TSaltCalcResult& r) {
    result_ = r;
    const int p = r.page;
    if (p < 0 || p >= 12) return;
    const std::pair<F, QString> values[] = {
        {F::SaltAmount, r.saltAmount},   {F::SaltVolume, r.saltVolume},   {F::FreshWater, r.freshWater},
        {F::SaltWater, r.saltWater},     {F::RemoveWater, r.removeWater}, {F::Exchange, r.exchangeVolume},
        {F::Exchange2, r.exchangeVolume}, {F::Comp1Name, r.comp1Name},    {F::Comp1Volume, r.comp1Volume},
        {F::Comp1Weight, r.comp1Weight}, {F::Comp2Name, r.comp2Name},     {F::Comp2Volume, r.comp2Volume},
        {F::Comp2Weight, r.comp2Weight}, {F::ConcFresh, r.concFreshWater}, {F::ConcTotal, r.concTotal},
        {F::ConcRemove, r.concRemove},   {F::Dose, r.doseText},           {F::Product, r.productText},
        {F::ValuesAfter, r.valuesAfter}, {F::Note, r.note},
    };
    // One table serves all pages, because places without a label are passed over. Page 0, for
    // example, takes four of the twenty texts: amount, volume, after-values and note.
    for (const auto& [field, text] : values)
        if (QLabel* l = fields_[p][field]) l->setText(text);
    // The salt's volume only where its bulk density is known.
    for (F f : {F::SaltVolume, F::BulkDensityNote})
        if (QLabel* l = fields_[p][f]) l->setVisible(r.bulkDensityKnown);
    // Reads the texts back from the labels, so it has to follow the loop that sets them. It also
    // shows a line again that an earlier result had left empty.
    for (F f : {F::Note, F::ValuesAfter})
        if (QLabel* l = fields_[p][f]) l->setVisible(!l->text().isEmpty());
    PCInfoSalting->setCurrentIndex(p);
    setWindowTitle(r.caption);
    CBSaveAsDocumentation->setText(UiText(r.docuRow));
}

int TInfoSaltingForm::Execute(const TSaltCalcResult& result) {
    fill(result);
    FormShow();
    return ShowModal(*this);
}

void TInfoSaltingForm::FormShow() {
    // One of the two flags is enough for the apply caption. Only the wording changes; the button
    // runs the same handler either way.
    BtnCLoseNCopyParameters->setText(UiText(result_.copySalinity || result_.copyCAM ? kRowApply : kRowClose));
    // Setting the box from code emits no clicked signal, so this does not write back into the
    // model.
    CBSaveAsDocumentation->setChecked(salting_.SaltingSaveAsDocu);
    for (const auto& [memo, row] : memos_) memo->setText(UiText(row));
    for (QLabel* h : headers_) h->setText(UiText(h->property("CaptionRow").toInt()));
    BtnPrint->setText(UiText(kRowPrint));
}

// Stored at the click, so the choice outlasts the form even when it is closed without applying.
void TInfoSaltingForm::CBSaveAsDocumentationClick() { salting_.SaltingSaveAsDocu = CBSaveAsDocumentation->isChecked(); }

// Escape or the window's close button ends in reject and skips all of this. The documentation text
// comes from the stored result, not from the labels.
void TInfoSaltingForm::BtnCLoseNCopyParametersClick() {
    salting_.CopySaltingResults(result_);
    if (CBSaveAsDocumentation->isChecked()) salting_.SaveSaltingDocumentation(result_.docuText);
    accept();
}

void TInfoSaltingForm::BtnPrintClick() {
    // The result page without the button row.
    if (QWidget* content = PCInfoSalting->currentWidget()) PrintWidgetToFit(*content, this);
}
