/*
 * Builds and runs the modal dialog that adds a tank or edits the selected one: tank data on the
 * left, a volume estimator on the right. Litre and millimetre fields hold the values; in US units
 * gallon and inch twins lie over them and convert into them on each edit. The estimator's panels
 * each keep their result in litres in a member and then refresh the shared summary. The Tag of the
 * confirm button, 1 to add or 2 to edit, must be set before confirming. The estimate is only
 * shown: the record takes its volumes from the data panel.
 */
#include "core/ui/TNewTankForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/Numbers.h"
#include "core/SyncedRecord.h"
#include "core/TankList.h"
#include "core/Units.h"
#include "core/VolumeEstimator.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageKit.h"
#include "core/AppState.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TankWaterModel.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/widgets/DateField.h"

namespace {
// These numbers are rows of the text table. The three unit rows are read through UnitText together
// with the unit system, the others through UiText.
constexpr int kRowVolumeUnit = 138;  // "[l]" / "[gal]"
constexpr int kRowLengthUnit = 753;  // "[mm]" / "[inch]"
constexpr int kRowPipeLengthUnit = 772; // "[cm]" / "[inch]"
constexpr int kRowNameMissing = 486;
constexpr int kRowNameTaken = 485;
constexpr int kRowImplausible = 765;

// Both arrays are indexed by the form's Dim values, so their order must follow that enum. The long
// names go into the object names of the fields, the short ones are the letters shown beside them
// and in the drawing.
const char* const kDimNames[TNewTankForm::DimCount] = {"Height", "Waterlevel", "GlassThickness", "L1", "W1", "L2", "W2"};
const char* const kDimLetters[TNewTankForm::DimCount] = {"H", "WL", "t", "L1", "W1", "L2", "W2"};

// The drawing of a shape seen from above and from the front, with the letters of its dimensions.
QPixmap shapeDrawing(int page) {
    QPixmap pm(230, 170);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor glass(40, 110, 180), water(170, 210, 240);
    p.setPen(QPen(glass, 2));
    QPolygonF top;
    // The origin leaves a margin for the letters: L1 is written 3 pixels above the outline and W1
    // starts 18 pixels left of it, so a smaller x or y would push them off the pixmap.
    const double x = 20, y = 14, L = 150, W = 70;
    if (page == TankShape::Standard) {
        top << QPointF(x, y) << QPointF(x + L, y) << QPointF(x + L, y + W) << QPointF(x, y + W);
    } else if (page == TankShape::LShaped) {
        // The corner cut out is at the lower right: with these numbers the inner corner lies at x
        // = 20 + 82.5 = 102.5 and y = 14 + 31.5 = 45.5.
        top << QPointF(x, y) << QPointF(x + L, y) << QPointF(x + L, y + W * 0.45) << QPointF(x + L * 0.55, y + W * 0.45)
            << QPointF(x + L * 0.55, y + W) << QPointF(x, y + W);
    } else {
        // Any page other than the two tested above gets this outline, a rectangle with both lower
        // corners cut off.
        top << QPointF(x, y) << QPointF(x + L, y) << QPointF(x + L, y + W * 0.6) << QPointF(x + L * 0.8, y + W)
            << QPointF(x + L * 0.2, y + W) << QPointF(x, y + W * 0.6);
    }
    p.setBrush(water);
    p.drawPolygon(top);
    // Front view: height, water level, glass.
    const double fy = y + W + 16, H = 52;
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(x, fy, L, H));
    // The water starts a fifth of the way down, at 100 + 10.4 = 110.4, and is inset by a pixel at
    // the sides and the bottom so that it does not paint over the glass outline drawn before it.
    p.fillRect(QRectF(x + 1, fy + H * 0.2, L - 2, H * 0.8 - 1), water);
    p.setPen(QPen(glass, 1, Qt::DashLine));
    p.drawLine(QPointF(x, fy + H * 0.2), QPointF(x + L, fy + H * 0.2));
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPointSize(8);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QPointF(x + L / 2 - 6, y - 3), QStringLiteral("L1"));
    p.drawText(QPointF(x - 18, y + W / 2 + 4), QStringLiteral("W1"));
    if (page == TankShape::LShaped) {
        p.drawText(QPointF(x + L * 0.72, y + W * 0.45 + 13), QStringLiteral("L2"));
        p.drawText(QPointF(x + L + 3, y + W * 0.75), QStringLiteral("W2"));
    } else if (page == TankShape::Delta) {
        p.drawText(QPointF(x + L / 2 - 6, y + W + 12), QStringLiteral("L2"));
        p.drawText(QPointF(x + L + 3, y + W * 0.35), QStringLiteral("W2"));
    }
    p.drawText(QPointF(x + L + 4, fy + H / 2 + 4), QStringLiteral("H"));
    p.drawText(QPointF(x + 4, fy + H * 0.2 + 12), QStringLiteral("WL"));
    p.drawText(QPointF(x - 12, fy + 10), QStringLiteral("t"));
    return pm;
}

// Both fields of a twin pair come from here, so they get the same minimum width and alignment and
// one can take the other's place in the grid cell.
TFloatSpinEdit* spin(QWidget* parent, const QString& name, int decimals, double step) {
    auto* e = named(new TFloatSpinEdit(parent, decimals, step), name);
    e->setMinimumWidth(84);
    e->setAlignment(Qt::AlignRight);
    return e;
}
} // namespace

// The form has two unit modes only: system 2 is gallons and inches, every other value is treated
// as litres and millimetres. It is read afresh on each call, so nothing here caches the unit
// system.
bool TNewTankForm::us() const { return Ctx.State.Units.System == 2; }

// Takes litres whatever the unit system and converts just for the text: 189.27 with one decimal
// reads 50.0 in US units and 189.3 otherwise. Callers add the unit themselves.
QString TNewTankForm::litres(double v, int decimals) const { return FormatRealFixed(us() ? Liter2Gal(v) : v, decimals); }

TNewTankForm::TNewTankForm(TPageContext& ctx, TTanksModel& tanks, TTankWaterModel& water, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), Ctx(ctx), Tanks(tanks), Water(water) {
    setObjectName(QStringLiteral("NewTankForm"));
    setModal(true);
    setStyleSheet(QStringLiteral("TNewTankForm { background: #f4f7fa; } QFrame#PanTankEstimator, QFrame#PanReefConst, "
                                 "QFrame#PanPipeEstimator, QFrame#PanTechTank { background: white; border: 1px solid #c8d4e0; }"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildDataPanel());
    layout->addWidget(buildEstimator(), 1);
    setFixedSize(860, 600);
    // FormCreate: page 1 selected; the twins lie over their fields (one of each pair is visible).
    PCTankType->setCurrentIndex(TankShape::Standard);
    // This needs the fields of both panels, so it comes after the two build calls. It hides one
    // field of each pair, which share a grid cell and would otherwise cover each other.
    applyUnits();
}

QWidget* TNewTankForm::buildDataPanel() {
    auto* panel = named(new QFrame(this), QStringLiteral("PanTankData"));
    panel->setFixedWidth(330);
    auto* g = new QGridLayout(panel);
    // Labels made here get no text yet: the pair of label and row is remembered and applyTexts
    // fills them all, so a change of language needs no rebuilding.
    auto label = [&](const char* name, int row) {
        auto* l = named(new QLabel(panel), QString::fromLatin1(name));
        textRows_.push_back({l, row});
        return l;
    };
    QLabel* header = label("LTankDataHeader", 782);
    SetTextStyle(header, u"font-size: 16px; font-weight: bold; color: #1c4e80;");
    g->addWidget(header, 0, 0, 1, 3);
    g->addWidget(label("LMyTankName", 78), 1, 0, 1, 3);
    EMyTankName = named(new QLineEdit(panel), QStringLiteral("EMyTankName"));
    g->addWidget(EMyTankName, 2, 0, 1, 3);
    QLabel* used = label("LUsed4Calc", 397);
    SetTextStyle(used, u"color: #607080; font-style: italic;");
    g->addWidget(used, 3, 0, 1, 3);

    // Fills one volume entry over two grid rows, the fields in the given row and the explanation
    // below it, which is why the calls use rows 4 and 6. The field parameters are references to
    // pointers, so the lambda sets the members of the form.
    auto volumeRow = [&](int row, const char* caption, int captionRow, TFloatSpinEdit*& litre, TFloatSpinEdit*& gallon,
                         const char* litreName, const char* unitName, const char* explanation, int explanationRow) {
        g->addWidget(label(caption, captionRow), row, 0);
        litre = spin(panel, QString::fromLatin1(litreName), 1, 10);
        gallon = spin(panel, QString::fromLatin1(litreName) + QStringLiteral("Fract"), 1, 10);
        g->addWidget(litre, row, 1);
        g->addWidget(gallon, row, 1);
        auto* unit = named(new QLabel(panel), QString::fromLatin1(unitName));
        volumeUnitLabels_.push_back(unit);
        g->addWidget(unit, row, 2);
        QLabel* ex = label(explanation, explanationRow);
        ex->setWordWrap(true);
        SetTextStyle(ex, u"color: #607080; font-size: 11px;");
        g->addWidget(ex, row + 1, 0, 1, 3);
    };
    volumeRow(4, "LMyTankVol", 79, SEMytankVol, SEMytankVolFract, "SEMytankVol", "LMyTankvolU1", "LExplanationTotalVolume", 754);
    volumeRow(6, "LMyTankWWVol", 80, SEMytankWWVol, SEMytankWWVolFract, "SEMytankWWVol", "LMyTankvolU2", "LExplanationWWVolume", 755);
    // A gallon edit gives the litre field the exact litres of the gallons shown.
    connect(SEMytankVolFract, &TFloatSpinEdit::Change, this, [this] {
        // The guard lets only a user's edit in US units through; applyUnits sets fillingTwins_
        // while it writes the gallons itself. Entering 50 gallons links about 189.27 litres to the
        // litre field, although that field shows one decimal.
        if (us() && !fillingTwins_) SetLinked(SEMytankVol, Gal2Liter(SEMytankVolFract->Value()));
    });
    connect(SEMytankWWVolFract, &TFloatSpinEdit::Change, this, [this] {
        if (us() && !fillingTwins_) SetLinked(SEMytankWWVol, Gal2Liter(SEMytankWWVolFract->Value()));
    });

    g->addWidget(label("LTankEstablishedTxt", 756), 8, 0);
    DatePickerTankEstablished = named(new TDateField(TDateField::Shows::Date, panel), QStringLiteral("DatePickerTankEstablished"));
    g->addWidget(DatePickerTankEstablished, 8, 1, 1, 2);
    g->addWidget(label("LLastChangedTxt", 757), 9, 0);
    LLastChanged = named(new QLabel(panel), QStringLiteral("LLastChanged"));
    g->addWidget(LLastChanged, 9, 1, 1, 2);
    g->addWidget(label("LTankNoteTxt", 106), 10, 0, 1, 3);
    ETankNote = named(new QLineEdit(panel), QStringLiteral("ETankNote"));
    g->addWidget(ETankNote, 11, 0, 1, 3);
    g->setRowStretch(12, 1);
    BtnConfirmTankChange = named(new QPushButton(panel), QStringLiteral("BtnConfirmTankChange"));
    BtnConfirmTankChange->setMinimumHeight(30);
    // Push buttons in a QDialog are auto-default, so Enter would press this one. Turning that off
    // leaves Enter to the returnPressed connections below and keeps one key press from confirming
    // twice.
    BtnConfirmTankChange->setAutoDefault(false);
    g->addWidget(BtnConfirmTankChange, 13, 0, 1, 3);
    connect(BtnConfirmTankChange, &QPushButton::clicked, this, &TNewTankForm::BtnConfirmTankChangeClick);
    connect(EMyTankName, &QLineEdit::textChanged, this, &TNewTankForm::EMyTankNameChange);
    // Enter in the name or the note confirms while the button is enabled.
    for (QLineEdit* e : {EMyTankName, ETankNote})
        connect(e, &QLineEdit::returnPressed, this, [this] {
            // The slot is called directly, not through a click, so the disabled state of the
            // button has to be tested here or Enter would confirm an empty name.
            if (BtnConfirmTankChange->isEnabled()) BtnConfirmTankChangeClick();
        });
    return panel;
}

// Makes the content of one tab. The page number is at once the tab index, the shape number and the
// first index of dims_, so the three must stay equal. The non-standard shape returns early with a
// question mark and has no dimension fields.
QWidget* TNewTankForm::buildShapePage(int page) {
    // Made without a parent because addTab, called on the returned widget, takes ownership of it.
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    if (page == TankShape::NonStandard) {
        auto* q = new QLabel(QStringLiteral("?"), w);
        q->setAlignment(Qt::AlignCenter);
        SetTextStyle(q, u"font-size: 96px; font-weight: bold; color: #8fa8c0;");
        h->addWidget(q);
        return w;
    }
    auto* drawing = named(new TImage(w), QStringLiteral("ImgTankShape%1").arg(page));
    drawing->setPicture(shapeDrawing(page));
    drawing->setScaledContents(false);
    drawing->setFixedSize(drawing->pixmap().size());
    h->addWidget(drawing, 0, Qt::AlignTop);
    auto* g = new QGridLayout;
    h->addLayout(g);
    // The standard shape has no second length and width. This works because L2 and W2 are the last
    // two dimensions; their entries in dims_[1] get no fields, so code that walks dims_ tests the
    // pointers first.
    const int count = page == TankShape::Standard ? 5 : 7;
    for (int d = 0; d < count; ++d) {
        const QString base = QStringLiteral("TT%1").arg(page, 2, 10, QLatin1Char('0'));
        const double step = d == GlassThickness ? 1 : 10;
        DimRow& r = dims_[page][d];
        // The millimetre field has no decimals and the inch field has one. The object names differ
        // by the word Fract alone, as in TT01_Height and TT01Fract_Height.
        r.mm = spin(w, base + QStringLiteral("_") + QString::fromLatin1(kDimNames[d]), 0, step);
        r.inch = spin(w, base + QStringLiteral("Fract_") + QString::fromLatin1(kDimNames[d]), 1, step);
        // Numbers the unit labels through all pages without gaps: page 1 gives 1 to 5, page 2
        // gives 6 to 12, and page 3 starts at 2 * 5 + 2 + 0 + 1 = 13 and ends at 19. The extra 2
        // makes up for page 2 having seven rows and not five.
        const int unitNr = (page - 1) * 5 + (page == 3 ? 2 : 0) + d + 1; // TUnit01..19 in page order
        r.unit = named(new QLabel(w), QStringLiteral("TUnit%1").arg(unitNr, 2, 10, QLatin1Char('0')));
        lengthUnitLabels_.push_back(r.unit);
        auto* letter = new QLabel(QString::fromLatin1(kDimLetters[d]), w);
        SetTextStyle(letter, u"font-weight: bold;");
        g->addWidget(letter, d, 0);
        g->addWidget(r.mm, d, 1);
        g->addWidget(r.inch, d, 1);
        g->addWidget(r.unit, d, 2);
        connect(r.mm, &TFloatSpinEdit::Change, this, &TNewTankForm::PaintTankInfos);
        // An inch edit has no repaint of its own: it writes the millimetre field, whose Change
        // connection leads to PaintTankInfos. The loop variables are captured by value because the
        // lambda outlives the loop.
        connect(r.inch, &TFloatSpinEdit::Change, this, [this, page, d] { inchChanged(page, static_cast<Dim>(d)); });
    }
    g->setRowStretch(count, 1);
    return w;
}

QWidget* TNewTankForm::buildEstimator() {
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    // A row of 0 means the label has no fixed text: it is not put into textRows_, and its text
    // comes from a calculation or from the unit lists. Registering such a label would let
    // applyTexts overwrite it.
    auto label = [&](QWidget* parent, const char* name, int row) {
        auto* l = named(new QLabel(parent), QString::fromLatin1(name));
        if (row) textRows_.push_back({l, row});
        return l;
    };
    QLabel* header = label(box, "LTankEstimatorHeader", 776);
    SetTextStyle(header, u"font-size: 16px; font-weight: bold; color: #1c4e80;");
    v->addWidget(header);
    auto* buttons = new QHBoxLayout;
    BtnEstimatorTank = named(new QPushButton(box), QStringLiteral("BtnEstimatorTank"));
    BtnEstimatorReef = named(new QPushButton(box), QStringLiteral("BtnEstimatorReef"));
    BtnEstimatorPiping = named(new QPushButton(box), QStringLiteral("BtnEstimatorPiping"));
    BtnEstimatorTechTank = named(new QPushButton(box), QStringLiteral("BtnEstimatorTechTank"));
    for (QPushButton* b : {BtnEstimatorTank, BtnEstimatorReef, BtnEstimatorPiping, BtnEstimatorTechTank}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    // 1. The display tank: the shape pages and the gross and actual volume.
    PanTankEstimator = named(new QFrame(box), QStringLiteral("PanTankEstimator"));
    {
        auto* pv = new QVBoxLayout(PanTankEstimator);
        PCTankType = named(new QTabWidget(PanTankEstimator), QStringLiteral("PCTankType"));
        // Titles are left empty for applyTexts. The loop order fixes the tab index, which
        // writeShape later stores as the shape of the tank, so tabs must not be reordered.
        for (int p = 0; p < 4; ++p) PCTankType->addTab(buildShapePage(p), QString());
        pv->addWidget(PCTankType);
        // Connected after the tabs are added: the first page put into an empty QTabWidget changes
        // its current index and emits the signal, and the volume labels below do not exist at that
        // time.
        connect(PCTankType, &QTabWidget::currentChanged, this, &TNewTankForm::PCTankTypeChange);
        auto* g = new QGridLayout;
        g->addWidget(label(PanTankEstimator, "LBruttoVolumeTxt", 763), 0, 0);
        g->addWidget(label(PanTankEstimator, "LNettoVolumeTxt", 764), 1, 0);
        LBruttoVolume = label(PanTankEstimator, "LBruttoVolume", 0);
        LNettoVolume = label(PanTankEstimator, "LNettoVolume", 0);
        for (QLabel* l : {LBruttoVolume, LNettoVolume}) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            SetTextStyle(l, u"font-weight: bold;");
        }
        g->addWidget(LBruttoVolume, 0, 1);
        g->addWidget(LNettoVolume, 1, 1);
        for (const char* n : {"LBruttoVolumeUnit", "LNetVolumeUnit"}) volumeUnitLabels_.push_back(label(PanTankEstimator, n, 0));
        // Relies on the loop just above having pushed the gross unit label and then the net one.
        // Another push in between would put the wrong labels into these cells.
        g->addWidget(volumeUnitLabels_[volumeUnitLabels_.size() - 2], 0, 2);
        g->addWidget(volumeUnitLabels_.back(), 1, 2);
        ImgWarnBruttoCalc = named(new TImage(PanTankEstimator), QStringLiteral("ImgWarnBruttoCalc"));
        ImgWarnNettoCalc = named(new TImage(PanTankEstimator), QStringLiteral("ImgWarnNettoCalc"));
        const QPixmap warn = style()->standardPixmap(QStyle::SP_MessageBoxWarning).scaled(18, 18, Qt::KeepAspectRatio,
                                                                                          Qt::SmoothTransformation);
        for (TImage* i : {ImgWarnBruttoCalc, ImgWarnNettoCalc}) i->setPicture(warn);
        g->addWidget(ImgWarnBruttoCalc, 0, 3);
        g->addWidget(ImgWarnNettoCalc, 1, 3);
        g->setColumnStretch(4, 1);
        pv->addLayout(g);
    }
    // 2. The reef construction.
    PanReefConst = named(new QFrame(box), QStringLiteral("PanReefConst"));
    {
        auto* g = new QGridLayout(PanReefConst);
        QLabel* h = label(PanReefConst, "LReefConstHeader", 780);
        SetTextStyle(h, u"font-weight: bold;");
        g->addWidget(h, 0, 0, 1, 3);
        QLabel* t = label(PanReefConst, "LReefConstTxt", 781);
        t->setWordWrap(true);
        g->addWidget(t, 1, 0, 1, 3);
        const char* const names[4] = {"LReefConstructTxt01", "LReefConstructTxt02", "LReefConstructTxt03", "LReefConstructTxt04"};
        const int rows[4] = {783, 784, 785, 870};
        for (int i = 0; i < 4; ++i) {
            g->addWidget(label(PanReefConst, names[i], rows[i]), 2 + i, 0);
            // These fields have no twin: the number typed is read in the unit system in force, so
            // 10 means 10 litres or 10 gallons, and the calculation converts it to litres.
            SEReefConstruct[i] = spin(PanReefConst, QStringLiteral("SEReefConstruct%1").arg(i + 1, 2, 10, QLatin1Char('0')), 1, 10);
            g->addWidget(SEReefConstruct[i], 2 + i, 1);
            // The pointer from constData is valid only until the end of this statement. That is
            // enough, since label turns the name into a QString of its own during the call.
            auto* unit = label(PanReefConst, QStringLiteral("LReefConstruct%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1().constData(), 0);
            volumeUnitLabels_.push_back(unit);
            g->addWidget(unit, 2 + i, 2);
            connect(SEReefConstruct[i], &TFloatSpinEdit::Change, this, &TNewTankForm::CalcReefConstructVolume);
        }
        g->addWidget(label(PanReefConst, "LTotalReefTxt", 786), 6, 0);
        LTotalReefVol = label(PanReefConst, "LTotalReefVol", 0);
        g->addWidget(LTotalReefVol, 6, 1, 1, 2);
        g->setRowStretch(7, 1);
    }
    // 3. The piping.
    PanPipeEstimator = named(new QFrame(box), QStringLiteral("PanPipeEstimator"));
    {
        auto* g = new QGridLayout(PanPipeEstimator);
        QLabel* h = label(PanPipeEstimator, "LTubingHeader", 769);
        SetTextStyle(h, u"font-weight: bold;");
        g->addWidget(h, 0, 0, 1, 3);
        QLabel* t = label(PanPipeEstimator, "LTubingTxt", 779);
        t->setWordWrap(true);
        g->addWidget(t, 1, 0, 1, 3);
        g->addWidget(label(PanPipeEstimator, "LTubeDMTxt", 770), 2, 0);
        g->addWidget(label(PanPipeEstimator, "LTubeLength", 0), 2, 1);
        // The index i ties each row to an entry of the pipe diameter tables: applyTexts writes the
        // diameter into LTubeDia[i], and CalcTubingVolume uses the same entry for the length in
        // SETubeVol[i].
        for (int i = 0; i < 8; ++i) {
            const QString nr = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            LTubeDia[i] = named(new QLabel(PanPipeEstimator), QStringLiteral("LTubeDia") + nr);
            SETubeVol[i] = spin(PanPipeEstimator, QStringLiteral("SETubeVol") + nr, 1, 10);
            LTubeVol[i] = named(new QLabel(PanPipeEstimator), QStringLiteral("LTubeVol") + nr);
            LTubeVol[i]->setMinimumWidth(80);
            g->addWidget(LTubeDia[i], 3 + i, 0);
            g->addWidget(SETubeVol[i], 3 + i, 1);
            g->addWidget(LTubeVol[i], 3 + i, 2);
            connect(SETubeVol[i], &TFloatSpinEdit::Change, this, &TNewTankForm::CalcTubingVolume);
        }
        g->addWidget(label(PanPipeEstimator, "LTotalVolPiping", 787), 11, 0);
        LTotalTubingVol = label(PanPipeEstimator, "LTotalTubingVol", 0);
        g->addWidget(LTotalTubingVol, 11, 2);
    }
    // 4. Sumps and refugia.
    PanTechTank = named(new QFrame(box), QStringLiteral("PanTechTank"));
    {
        auto* g = new QGridLayout(PanTechTank);
        QLabel* h = label(PanTechTank, "LTechTankHeader", 777);
        SetTextStyle(h, u"font-weight: bold;");
        g->addWidget(h, 0, 0, 1, 3);
        QLabel* t = label(PanTechTank, "LTechTankTxt", 778);
        t->setWordWrap(true);
        g->addWidget(t, 1, 0, 1, 3);
        g->addWidget(label(PanTechTank, "LWaterVolTechTxt", 1085), 2, 0);
        SEMyTechTanks = spin(PanTechTank, QStringLiteral("SEMyTechTanks"), 1, 10);
        g->addWidget(SEMyTechTanks, 2, 1);
        volumeUnitLabels_.push_back(label(PanTechTank, "LTechTankUnit", 0));
        g->addWidget(volumeUnitLabels_.back(), 2, 2);
        g->setRowStretch(3, 1);
        connect(SEMyTechTanks, &TFloatSpinEdit::Change, this, [this] {
            // The member is kept in litres like those of the other panels, and the summary is
            // refreshed at once because there is no separate calculation for this panel.
            TechTankVolume = us() ? Gal2Liter(SEMyTechTanks->Value()) : SEMyTechTanks->Value();
            PaintTankEstimatorValues();
        });
    }
    // All four panels sit in the same layout. Hidden widgets take no room there, so the one that
    // ShowEstimatorPanel leaves visible gets the whole stretch.
    for (QFrame* p : {PanTankEstimator, PanReefConst, PanPipeEstimator, PanTechTank}) v->addWidget(p, 1);
    connect(BtnEstimatorTank, &QPushButton::clicked, this, [this] { ShowEstimatorPanel(PanTankEstimator); });
    connect(BtnEstimatorReef, &QPushButton::clicked, this, [this] { ShowEstimatorPanel(PanReefConst); });
    connect(BtnEstimatorPiping, &QPushButton::clicked, this, [this] { ShowEstimatorPanel(PanPipeEstimator); });
    connect(BtnEstimatorTechTank, &QPushButton::clicked, this, [this] { ShowEstimatorPanel(PanTechTank); });

    // The summary.
    auto* summary = named(new QFrame(box), QStringLiteral("PanEstimatorSummary"));
    summary->setStyleSheet(QStringLiteral("#PanEstimatorSummary { background: #e6eef6; border-radius: 4px; }"));
    auto* sg = new QGridLayout(summary);
    QLabel* sh = label(summary, "LTEstimatorHeader", 788);
    SetTextStyle(sh, u"font-weight: bold;");
    sg->addWidget(sh, 0, 0, 1, 2);
    const char* const captions[5] = {"LTankEstimator1", "LTankEstimator2", "LTankEstimator3", "LTankEstimator4", "LTankEstimatorTotal"};
    const int rows[5] = {399, 774, 400, 775, 171};
    LTEstimatorTank = label(summary, "LTEstimatorTank", 0);
    LTEstimatorTechTank = label(summary, "LTEstimatorTechTank", 0);
    LTEstimatorPiping = label(summary, "LTEstimatorPiping", 0);
    LTEstimatorReefConstruct = label(summary, "LTEstimatorReefConstruct", 0);
    LTEstimatorTotal = label(summary, "LTEstimatorTotal", 0);
    // Goes in step with captions and rows above: entry i of all three forms line i of the summary.
    // This order differs from that of the buttons, where the reef comes second and the sumps last.
    QLabel* values[5] = {LTEstimatorTank, LTEstimatorTechTank, LTEstimatorPiping, LTEstimatorReefConstruct, LTEstimatorTotal};
    for (int i = 0; i < 5; ++i) {
        sg->addWidget(label(summary, captions[i], rows[i]), 1 + i, 0);
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sg->addWidget(values[i], 1 + i, 1);
    }
    SetTextStyle(LTEstimatorTotal, u"font-weight: bold;");
    v->addWidget(summary);
    return box;
}

// Gives null for page 0 and for a dimension the page has no field for, such as L2 on page 1.
// Callers must allow for that.
TFloatSpinEdit* TNewTankForm::DimField(int page, Dim d) const {
    return page >= 1 && page <= 3 ? dims_[page][d].mm : nullptr;
}
TFloatSpinEdit* TNewTankForm::DimTwin(int page, Dim d) const {
    return page >= 1 && page <= 3 ? dims_[page][d].inch : nullptr;
}

// A null field counts as 0, which lets DimValue be asked for any page and dimension. Halves round
// to even in the default rounding mode.
int TNewTankForm::wholeMm(const TFloatSpinEdit* e) { return e ? static_cast<int>(std::nearbyint(e->Value())) : 0; }

int TNewTankForm::DimValue(int page, Dim d) const { return wholeMm(DimField(page, d)); }

// The parameters follow the order of Dim, so they can be put into an array and matched by index.
// Page 0 has no fields and is left alone, and on page 1 the last two values are dropped. Values
// are millimetres; the inch twins are filled from them by applyUnits when the form shows.
void TNewTankForm::SetDimensions(int page, int height, int waterlevel, int glass, int l1, int w1, int l2, int w2) {
    const int values[DimCount] = {height, waterlevel, glass, l1, w1, l2, w2};
    for (int d = 0; d < DimCount; ++d)
        if (TFloatSpinEdit* e = DimField(page, static_cast<Dim>(d))) e->setValue(values[d]);
}

void TNewTankForm::inchChanged(int page, Dim d) {
    // Only an edit of the shown inch field converts: filling the twins keeps the stored millimetres.
    if (!us() || fillingTwins_) return;
    // Rounds to whole millimetres, as the record stores them: 23.5 inches are 596.9 mm and become
    // 597.
    dims_[page][d].mm->setValue(std::nearbyint(Inch2mm(dims_[page][d].inch->Value())));
}

// Every show event runs FormShow, so a language or unit system changed since the form was last
// open is picked up before the user sees stale texts.
void TNewTankForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Writes each text that depends on the language or the unit system. Volume and length unit labels
// are kept in lists of their own because their text depends on the unit system too.
void TNewTankForm::applyTexts() {
    for (const auto& [l, row] : textRows_) l->setText(UiText(row));
    const int pageRows[4] = {759, 760, 761, 762};
    for (int p = 0; p < 4; ++p) PCTankType->setTabText(p, UiText(pageRows[p]));
    BtnEstimatorTank->setText(QStringLiteral("1. ") + UiText(399));
    BtnEstimatorReef->setText(QStringLiteral("2. ") + UiText(775));
    BtnEstimatorPiping->setText(QStringLiteral("3. ") + UiText(400));
    BtnEstimatorTechTank->setText(QStringLiteral("4. ") + UiText(774));
    SetHint(ImgWarnBruttoCalc, UiText(kRowImplausible));
    SetHint(ImgWarnNettoCalc, UiText(kRowImplausible));
    // This label joins a text and a unit, so it was built with row 0 and is looked up by its
    // object name. The name here must match the one given in buildEstimator, or the column heading
    // stays empty.
    if (auto* l = findChild<QLabel*>(QStringLiteral("LTubeLength"))) l->setText(UiText(771) + QStringLiteral(" ") + UnitText(kRowPipeLengthUnit, Ctx.State.Units.System));
    for (QLabel* l : volumeUnitLabels_) l->setText(UnitText(kRowVolumeUnit, Ctx.State.Units.System));
    for (QLabel* l : lengthUnitLabels_) l->setText(UnitText(kRowLengthUnit, Ctx.State.Units.System));
    // Both diameter tables are in millimetres; the US one is converted for display only, with two
    // decimals.
    for (int i = 0; i < 8; ++i)
        LTubeDia[i]->setText(us() ? FormatRealFixed(mm2Inch(PipeDiametersUS[i]), 2) + QStringLiteral(" [inch]")
                                  : FormatRealFixed(PipeDiametersMetric[i], 1) + QStringLiteral(" [mm]"));
}

// Swaps the visible field of each pair and, in US units, refills the twins from the stored litres
// and millimetres. It never writes the other way, so switching units leaves the tank's values as
// they were.
void TNewTankForm::applyUnits() {
    const bool usUnits = us();
    SEMytankVol->setVisible(!usUnits);
    SEMytankWWVol->setVisible(!usUnits);
    SEMytankVolFract->setVisible(usUnits);
    SEMytankWWVolFract->setVisible(usUnits);
    for (int p = 1; p <= 3; ++p)
        for (const DimRow& r : dims_[p])
            if (r.mm) {
                r.mm->setVisible(!usUnits);
                r.inch->setVisible(usUnits);
            }
    // In metric units the visible fields are the ones that hold the values, so there is nothing to
    // fill.
    if (!usUnits) return;
    // Without this flag, filling a twin would count as an edit and convert back: 600 mm shows as
    // 23.6 inches, which is 599.44 mm, so the tank would shrink to 599 mm just by being opened.
    fillingTwins_ = true;
    SEMytankVolFract->setValue(Liter2Gal(LinkedValue(SEMytankVol)));
    SEMytankWWVolFract->setValue(Liter2Gal(LinkedValue(SEMytankWWVol)));
    for (int p = 1; p <= 3; ++p)
        for (const DimRow& r : dims_[p])
            if (r.mm) r.inch->setValue(mm2Inch(r.mm->Value()));
    fillingTwins_ = false;
}

// Brings the whole form up to date for showing. Units come before the calculations so that the
// fields are filled when the sums are formed, and the three calculation calls also repaint the
// summary. The name check sets the state of the confirm button for whatever name the caller has
// put in.
void TNewTankForm::FormShow() {
    applyTexts();
    applyUnits();
    ShowEstimatorPanel(PanTankEstimator);
    PaintTankInfos();
    CalcTubingVolume();
    CalcReefConstructVolume();
    EMyTankNameChange();
    // When an existing tank is edited, no field keeps the focus, so typing does not change a value
    // by accident; for a new tank the focus stays where it is.
    if (Tag(BtnConfirmTankChange) == 2) {
        if (QWidget* f = focusWidget()) f->clearFocus();
    }
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
}

void TNewTankForm::ShowEstimatorPanel(QFrame* panel) {
    for (QFrame* p : {PanTankEstimator, PanReefConst, PanPipeEstimator, PanTechTank}) p->setVisible(p == panel);
}

// Only a truly empty field disables the button. A name made of spaces still enables it, and is
// trimmed before the check when confirming.
void TNewTankForm::EMyTankNameChange() { BtnConfirmTankChange->setEnabled(!EMyTankName->text().isEmpty()); }

// Reads the fields of the current tab, works out the gross and actual volume and passes the actual
// one on to the summary through NettoVolume. On page 0 no dimension is read, and L2 and W2 are
// taken from pages 2 and 3 only.
void TNewTankForm::PaintTankInfos() {
    const int page = PCTankType->currentIndex();
    TankDimensions d;
    if (page >= 1) {
        d.height = DimValue(page, Height);
        d.waterlevel = DimValue(page, Waterlevel);
        d.glass = DimValue(page, GlassThickness);
        d.L1 = DimValue(page, L1);
        d.W1 = DimValue(page, W1);
        d.L2 = page >= 2 ? DimValue(page, L2) : 0;
        d.W2 = page >= 2 ? DimValue(page, W2) : 0;
    }
    const ShapeVolumes v = CalcShapeVolumes(page, d);
    NettoVolume = v.actual;
    auto show = [this](QLabel* l, double litre, bool valid) {
        // Dashes stand for both an implausible result and a volume of zero or less, while the
        // warning image beside it appears only for the implausible one.
        l->setText(!valid || litre <= 0 ? QStringLiteral("---") : litres(litre, 0));
    };
    // A whole number with halves to even: the fixed writer with 0 decimals rounds that way.
    show(LBruttoVolume, v.gross, v.grossValid);
    show(LNettoVolume, v.actual, v.actualValid);
    ImgWarnBruttoCalc->setVisible(!v.grossValid);
    ImgWarnNettoCalc->setVisible(!v.actualValid);
    PaintTankEstimatorValues();
}

// Adds up the eight pipe rows in litres. The diameter is always in millimetres but the length is
// in the unit shown, centimetres or inches, which is why PipeVolume is given the unit system. A
// row without volume shows an empty text and adds nothing of note.
void TNewTankForm::CalcTubingVolume() {
    double sum = 0;
    for (int i = 0; i < 8; ++i) {
        const double d = us() ? PipeDiametersUS[i] : PipeDiametersMetric[i];
        const double v = PipeVolume(d, SETubeVol[i]->Value(), Ctx.State.Units.System);
        LTubeVol[i]->setText(v <= 0 ? QString() : litres(v, 2) + (us() ? QStringLiteral(" [gal]") : QStringLiteral(" [L]")));
        sum += v;
    }
    PipingVolume = sum;
    LTotalTubingVol->setText(litres(sum, 1) + (us() ? QStringLiteral(" [gal]") : QStringLiteral(" [L]")));
    PaintTankEstimatorValues();
}

void TNewTankForm::CalcReefConstructVolume() {
    double sum = 0;
    // Converts each field before adding, so the member holds litres: 5 and 10 gallons give about
    // 18.93 + 37.85 = 56.78 litres, and the label turns that back into 15.0 gallons.
    for (TFloatSpinEdit* e : SEReefConstruct) sum += us() ? Gal2Liter(e->Value()) : e->Value();
    ReefConstructVolume = sum;
    LTotalReefVol->setText(litres(sum, 1) + (us() ? QStringLiteral(" [gal]") : QStringLiteral(" [l]")));
    PaintTankEstimatorValues();
}

void TNewTankForm::PaintTankEstimatorValues() {
    // The leading colons call the free function; without them the name would mean the member being
    // assigned, which hides it.
    EstimatedTotalVolume = ::EstimatedTotalVolume(NettoVolume, TechTankVolume, PipingVolume, ReefConstructVolume);
    const QString unit = us() ? QStringLiteral(" [gal]") : QStringLiteral(" [l]");
    // Each line is rounded by itself from unrounded litres, so the lines shown need not agree with
    // the total to the last digit.
    LTEstimatorTank->setText(litres(NettoVolume, 0) + unit);
    LTEstimatorTechTank->setText(litres(TechTankVolume, 0) + unit);
    LTEstimatorPiping->setText(litres(PipingVolume, 0) + unit);
    LTEstimatorReefConstruct->setText(litres(ReefConstructVolume, 0) + unit);
    LTEstimatorTotal->setText(litres(EstimatedTotalVolume, 0) + unit);
}

// Copies the current shape into the record in whole millimetres, whatever the unit system, because
// it reads the millimetre fields. Fields of tabs other than the one chosen are ignored, except for
// shape 0.
void TNewTankForm::writeShape(TTAnkRec& t) const {
    const int page = PCTankType->currentIndex();
    // Shape 0 keeps the dimensions of page 1 and the second length and width of page 2.
    const int from = page == TankShape::NonStandard ? 1 : page;
    t.tankShape = page;
    t.waterlevel = DimValue(from, Waterlevel);
    t.GlassDicke = DimValue(from, GlassThickness);
    t.laenge = DimValue(from, L1);
    t.breite = DimValue(from, W1);
    // The height goes into tiefe, so code that reads the record must take it from there.
    t.tiefe = DimValue(from, Height);
    // Shape 1 gives second = 1 and stores zeros; shapes 2 and 3 read their own page; shape 0 reads
    // page 2, so dimensions filled in there survive saving a tank without a standard shape.
    const int second = page == TankShape::NonStandard ? 2 : page;
    t.laenge2 = second >= 2 ? DimValue(second, L2) : 0;
    t.breite2 = second >= 2 ? DimValue(second, W2) : 0;
}

void TNewTankForm::BtnConfirmTankChangeClick() {
    // A set-up date that cannot be read keeps the form open with what the keeper typed.
    if (!DatesTaken({DatePickerTankEstablished})) return;
    // Closes the dialog but does not leave this method: the code below still runs and reads the
    // fields of the now hidden form.
    accept();
    BusyCursor busy;
    AppState& S = Ctx.State;
    // A mode other than 1 or 2 matches neither branch, and nothing is written.
    const int mode = Tag(BtnConfirmTankChange);
    // The litre fields already hold every gallon edit (the twins convert as they change), so
    // nothing is converted back here; the litres a field was given are kept while it shows them
    // (a value that only passes through the field does not drift by its one decimal).
    if (mode == 1) {
        const QString name = EMyTankName->text().trimmed();
        // The count before adding is also the index of the new record, so the tank always goes to
        // the end of the list.
        const int n = Tanks.count();
        const TankNameCheck check = CheckNewTankName(name, Tanks.TankNames());
        if (check == TankNameCheck::Missing) {
            MessageDlg(UiText(kRowNameMissing), mtError, mbOK);
            return;
        }
        if (check == TankNameCheck::Duplicate) {
            MessageDlg(UiText(kRowNameTaken), mtError, mbOK);
            return;
        }
        // Must stay ahead of the access to TankList, which is indexed by n.
        if (n >= MaxTanks) return; // the caller refuses a 51st tank before the form opens
        TTAnkRec& t = S.TankList[static_cast<size_t>(n)];
        t.established = QDateTimeToTDateTime(DatePickerTankEstablished->date().startOfDay());
        MarkEdited(t);
        t.name = name;
        t.note = ETankNote->text();
        t.Vol = LinkedValue(SEMytankVol);
        t.WWvol = LinkedValue(SEMytankWWVol);
        SetNewTankDefaults(t);
        // Comes after the defaults, so the shape and dimensions entered in the form are what the
        // record ends up with.
        writeShape(t);
        Tanks.showVolumeTexts(FormatRealFixed(t.Vol, 0), FormatRealFixed(t.WWvol, 0));
        // The earlier value is saved and put back, not simply set to false, so that an update
        // already running outside stays marked as running. The choice of freshwater, the new list
        // entry and its selection all happen under the flag.
        const bool wasUpdating = S.GuiUpdating;
        S.GuiUpdating = true;
        Water.chooseFreshwater(0);
        Water.RGFreshwaterClick();
        Tanks.appendTank(name);
        // Updated between appending and selecting, so that index n is already within the count
        // when the tank is selected.
        S.TankCount = Tanks.count();
        Tanks.SelectTank(n);
        S.GuiUpdating = wasUpdating;
        // Marks the new tank changed and copies the settings pages into it.
        Water.RGFreshwaterClick();
        Tanks.SaveIniAndSychronize_tanks_2Nimbo(false);
        // The callback is optional, so it is tested before the call.
        if (Ctx.Services.PaintConnectionStatus) Ctx.Services.PaintConnectionStatus();
    } else if (mode == 2) {
        const int i = Tanks.ItemIndex();
        // Nothing selected, or an index beyond the tanks in use, ends the edit before the record
        // is touched.
        if (i < 0 || i >= S.TankCount) return;
        const QString name = EMyTankName->text().trimmed();
        // Unlike the check for a new tank, this one is given the index i, since the list of names
        // already contains the tank being edited.
        const TankNameCheck check = CheckEditedTankName(name, Tanks.TankNames(), i);
        if (check == TankNameCheck::Missing) {
            MessageDlg(UiText(kRowNameMissing), mtError, mbOK);
            return;
        }
        if (check == TankNameCheck::Duplicate) {
            MessageDlg(UiText(kRowNameTaken), mtError, mbOK);
            return;
        }
        // Works on the existing record in place. No defaults are set and the freshwater choice is
        // left alone, so only the data of this form changes.
        TTAnkRec& t = S.TankList[static_cast<size_t>(i)];
        t.name = name;
        t.note = ETankNote->text();
        MarkEdited(t);
        t.established = QDateTimeToTDateTime(DatePickerTankEstablished->date().startOfDay());
        t.Vol = LinkedValue(SEMytankVol);
        t.WWvol = LinkedValue(SEMytankWWVol);
        writeShape(t);
        Tanks.showVolumeTexts(FormatRealFixed(t.Vol, 0), FormatRealFixed(t.WWvol, 0));
        const bool wasUpdating = S.GuiUpdating;
        S.GuiUpdating = true;
        Tanks.renameTank(i, name);
        Tanks.SelectTank(i);
        S.GuiUpdating = wasUpdating;
        Tanks.SaveIniAndSychronize_tanks_2Nimbo(false);
        if (Ctx.Services.PaintConnectionStatus) Ctx.Services.PaintConnectionStatus();
        // Called last, with GuiUpdating restored and the record saved, so that it runs as an
        // ordinary change of the selected tank and not as part of the update above.
        Tanks.CBoxMyTanksChange();
    }
}
