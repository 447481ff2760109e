#include "core/ui/TanksTab.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/Artwork.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"

namespace {
template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A round symbol button: "+" to add, "x" to delete, a camera for the picture.
QPixmap symbol(const QString& glyph, const QColor& color, int size = 28) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, size - 2, size - 2);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size * 2 / 3);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}
} // namespace

TanksTab::TanksTab(QWidget* tab) {
    auto* header = named(new QLabel(tab), "LMyTanksHeader");
    header->setGeometry(80, 4, 600, 30);
    header->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #1c4e80;"));
    header->setProperty("CaptionRow", 701);

    CBoxMyTanks = named(new TComboBox(tab), "CBoxMyTanks");
    CBoxMyTanks->setGeometry(80, 46, 330, 28);
    SIMyTanks = named(new TBadge(tab), "SIMyTanks");
    SIMyTanks->move(414, 48);
    ImgTankAdd = named(new TImage(tab), "ImgTankAdd");
    ImgTankAdd->setPicture(symbol(QStringLiteral("+"), QColor(40, 150, 80)));
    ImgTankAdd->setGeometry(446, 46, 28, 28);
    ImgTankAdd->setCursor(Qt::PointingHandCursor);

    PanTankdata = named(new QFrame(tab), "PanTankdata");
    PanTankdata->setGeometry(80, 82, 600, 150);
    PanTankdata->setStyleSheet(QStringLiteral("#PanTankdata { background: white; border: 1px solid #c8d4e0; border-radius: 4px; }"));
    PanTankdata->setCursor(Qt::PointingHandCursor);
    LTanksName = named(new TLinkLabel({}, PanTankdata), "LTanksName");
    LTanksName->setGeometry(12, 10, 330, 26);
    LTanksName->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #1c4e80;"));
    LMyTankVol = named(new TLinkLabel({}, PanTankdata), "LMyTankVol");
    LMyTankVol->setGeometry(12, 46, 220, 22);
    LMyTankWWVol = named(new TLinkLabel({}, PanTankdata), "LMyTankWWVol");
    LMyTankWWVol->setGeometry(12, 72, 220, 22);
    LSettingsMytankVol = named(new QLabel(PanTankdata), "LSettingsMytankVol");
    LSettingsMytankVol->setGeometry(236, 46, 80, 22);
    LSettingsMytankWWVol = named(new QLabel(PanTankdata), "LSettingsMytankWWVol");
    LSettingsMytankWWVol->setGeometry(236, 72, 80, 22);
    for (QLabel* l : {LSettingsMytankVol, LSettingsMytankWWVol}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    }
    LMyTankvolU1 = named(new QLabel(PanTankdata), "LMyTankvolU1");
    LMyTankvolU1->setGeometry(320, 46, 50, 22);
    LMyTankvolU2 = named(new QLabel(PanTankdata), "LMyTankvolU2");
    LMyTankvolU2->setGeometry(320, 72, 50, 22);
    ImgTankDelete = named(new TImage(PanTankdata), "ImgTankDelete");
    ImgTankDelete->setPicture(symbol(QStringLiteral("\u00d7"), QColor(190, 50, 50)));
    ImgTankDelete->setGeometry(12, 112, 28, 28);
    ImgTankDelete->setCursor(Qt::PointingHandCursor);
    ImgTankImageAdd = named(new TImage(PanTankdata), "ImgTankImageAdd");
    ImgTankImageAdd->setPicture(symbol(QStringLiteral("\u25a3"), QColor(40, 110, 180)));
    ImgTankImageAdd->setGeometry(346, 112, 28, 28);
    ImgTankImageAdd->setCursor(Qt::PointingHandCursor);
    ImgEnTankPic = named(new TImage(PanTankdata), "ImgEnTankPic");
    ImgEnTankPic->setGeometry(384, 8, 204, 134);
    ImgEnTankPic->setAlignment(Qt::AlignCenter);
    ImgEnTankPic->setStyleSheet(QStringLiteral("background: #eef3f8;"));
    ImgTankImageDelete = named(new TImage(ImgEnTankPic), "ImgTankImageDelete");
    ImgTankImageDelete->setPicture(symbol(QStringLiteral("\u00d7"), QColor(190, 50, 50), 22));
    ImgTankImageDelete->setGeometry(178, 4, 22, 22);
    ImgEnTankPic->hide();

    GBFreshWater = named(new QGroupBox(tab), "GBFreshWater");
    GBFreshWater->setGeometry(8, 238, 722, 136);
    RGFreshwater = named(new TRadioGroup(GBFreshWater), "RGFreshwater");
    RGFreshwater->setItems({QString(), QString()});
    RGFreshwater->setGeometry(8, 20, 220, 108);
    // Purified water: its picture and what it is made with.
    PanROWater = named(new QFrame(GBFreshWater), "PanROWater");
    PanROWater->setGeometry(236, 20, 478, 108);
    ImgTreatedWater = named(new TImage(PanROWater), "ImgTreatedWater");
    ImgTreatedWater->setPicture(symbol(QStringLiteral("\u2248"), QColor(60, 150, 210), 40));
    ImgTreatedWater->setGeometry(4, 8, 40, 40);
    auto* roText = named(new QLabel(PanROWater), "MROWater");
    roText->setGeometry(54, 8, 416, 60);
    roText->setWordWrap(true);
    roText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Tap water: its picture, the warning and its composition.
    PanTapwaterData = named(new QFrame(GBFreshWater), "PanTapwaterData");
    PanTapwaterData->setGeometry(236, 20, 478, 108);
    Img_Freshwater = named(new TImage(PanTapwaterData), "Img_Freshwater");
    Img_Freshwater->setPicture(symbol(QStringLiteral("\u2248"), QColor(120, 140, 160), 40));
    Img_Freshwater->setGeometry(4, 8, 40, 40);
    ImgTapWaterWarn = named(new TImage(PanTapwaterData), "ImgTapWaterWarn");
    ImgTapWaterWarn->setPicture(symbol(QStringLiteral("!"), QColor(220, 140, 20), 22));
    ImgTapWaterWarn->setGeometry(14, 60, 22, 22);
    auto* conc = named(new QLabel(PanTapwaterData), "LTapwaterConc");
    conc->setGeometry(54, 2, 416, 20);
    auto* values = new QWidget(PanTapwaterData);
    values->setGeometry(50, 22, 424, 84);
    auto* g = new QGridLayout(values);
    g->setContentsMargins(4, 0, 4, 0);
    g->setVerticalSpacing(2);
    const struct { TFloatSpinEdit** edit; const char* name; int decimals; double step; int row, col; } edits[] = {
        {&SE_TapwaterCa, "SE_TapwaterCa", 0, 10, 0, 1},
        {&SE_TapwaterMg, "SE_TapwaterMg", 0, 10, 1, 1},
        {&SE_TapwaterKH, "SE_TapwaterKH", 1, 0.1, 2, 1},
        {&SE_TapwatermEq, "SE_TapwatermEq", 1, 0.1, 2, 1},
        {&SE_TapwaterAlkPPM, "SE_TapwaterAlkPPM", 1, 0.1, 2, 1},
    };
    for (const auto& e : edits) {
        *e.edit = named(new TFloatSpinEdit(values, e.decimals, e.step), e.name);
        (*e.edit)->setAlignment(Qt::AlignRight);
        (*e.edit)->setFixedWidth(90);
        g->addWidget(*e.edit, e.row, e.col);
    }
    g->addWidget(named(new QLabel(values), "LTapwaterCa"), 0, 0);
    g->addWidget(named(new QLabel(values), "LTapwaterMg"), 1, 0);
    g->addWidget(named(new QLabel(values), "LAlkalinityTapwater"), 2, 0);
    g->addWidget(named(new QLabel(values), "LTapwaterCaUnit"), 0, 2);
    g->addWidget(named(new QLabel(values), "LTapwaterMgUnit"), 1, 2);
    g->addWidget(LAlkUnitTapwater = named(new QLabel(values), "LAlkUnitTapwater"), 2, 2);
    g->setColumnStretch(3, 1);
    PanTapwaterData->hide();

    // The unit system, and the units of the liquid dosage.
    GBUnitSystem = named(new QGroupBox(tab), "GBUnitSystem");
    GBUnitSystem->setGeometry(8, 380, 356, 166);
    {
        auto* v = new QVBoxLayout(GBUnitSystem);
        v->setSpacing(4);
        RB_SI_Units = named(new QRadioButton(GBUnitSystem), "RB_SI_Units");
        RB_US_Units = named(new QRadioButton(GBUnitSystem), "RB_US_Units");
        // Siblings in one group: checking one unchecks the other.
        RB_SI_Units->setChecked(true);
        v->addWidget(RB_SI_Units);
        v->addWidget(RB_US_Units);
        auto* heading = named(new QLabel(GBUnitSystem), "LHeaderUnitSystemLiqDosage");
        heading->setWordWrap(true);
        heading->setStyleSheet(QStringLiteral("color: #4a6a8a;"));
        v->addSpacing(6);
        v->addWidget(heading);
        CBUnitySystemBalLiq = named(new TComboBox(GBUnitSystem), "CBUnitySystemBalLiq");
        CBUnitySystemBalLiq->addItems({QString(), QString(), QString()});
        CBUnitySystemBalLiq->setItemIndex(0);
        v->addWidget(CBUnitySystemBalLiq);
        v->addStretch(1);
    }
    // The alkalinity input unit.
    GBInputAlkalinity = named(new QGroupBox(tab), "GBInputAlkalinity");
    GBInputAlkalinity->setGeometry(372, 380, 358, 86);
    {
        auto* v = new QVBoxLayout(GBInputAlkalinity);
        v->setContentsMargins(8, 2, 8, 2);
        v->setSpacing(2);
        CInputAlkalinity = named(new TComboBox(GBInputAlkalinity), "CInputAlkalinity");
        CInputAlkalinity->addItems({QString(), QString(), QString()});
        CInputAlkalinity->setItemIndex(0);
        v->addWidget(CInputAlkalinity);
        LAlkInputInfo = named(new QLabel(GBInputAlkalinity), "LAlkInputInfo");
        LAlkInputInfo->setWordWrap(true);
        LAlkInputInfo->setStyleSheet(QStringLiteral("color: #4a6a8a; font-size: 10px;"));
        v->addWidget(LAlkInputInfo, 1);
    }
    // The reference temperature of relative-density readings, in °C or °F.
    GBSalInput = named(new QGroupBox(tab), "GBSalInput");
    GBSalInput->setGeometry(372, 468, 358, 80);
    {
        auto* h = new QGridLayout(GBSalInput);
        h->setVerticalSpacing(0);
        h->addWidget(named(new QLabel(GBSalInput), "LRelDensityTxt1"), 0, 0, 1, 3);
        h->addWidget(named(new QLabel(GBSalInput), "LRelDensityTxt2"), 1, 0);
        SERelDensTemp = named(new TFloatSpinEdit(GBSalInput, 1, 0.1), "SERelDensTemp");
        SERelDensTemp->setDesignRange(1, 100);
        SERelDensTempF = named(new TFloatSpinEdit(GBSalInput, 1, 0.1), "SERelDensTempF");
        SERelDensTempF->setDesignRange(1, 200);
        for (TFloatSpinEdit* e : {SERelDensTemp, SERelDensTempF}) {
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(80);
            e->setMinimumHeight(24);
            h->addWidget(e, 1, 1);
        }
        SERelDensTemp->setValue(25.0);
        SERelDensTempF->setValue(77.0);
        SERelDensTempF->hide();
        h->addWidget(LRelDensitySetUnity = named(new QLabel(GBSalInput), "LRelDensitySetUnity"), 1, 2);
        h->setColumnStretch(3, 1);
        LRelDensityHlp = named(new QLabel(GBSalInput), "LRelDensityHlp");
        LRelDensityHlp2 = named(new QLabel(GBSalInput), "LRelDensityHlp2");
        LRelDensityHlp->hide();
        LRelDensityHlp2->hide();
    }
    PaintTexts();
}

void TanksTab::PaintTexts() {
    if (auto* header = PanTankdata->parentWidget()->findChild<QLabel*>(QStringLiteral("LMyTanksHeader")))
        header->setText(UiText(701));
    LMyTankVol->setText(UiText(79));
    LMyTankWWVol->setText(UiText(80));
    SetHint(ImgTankAdd, UiText(872));
    GBFreshWater->setTitle(UiText(450));
    RGFreshwater->setTitle(UiText(451));
    RGFreshwater->setItemCaption(0, UiText(452));
    RGFreshwater->setItemCaption(1, UiText(453));
    QWidget* tab = PanTankdata->parentWidget();
    const std::pair<const char*, int> captions[] = {{"MROWater", 454}, {"LTapwaterConc", 456}, {"LTapwaterCa", 96},
                                                    {"LTapwaterMg", 95}, {"LAlkalinityTapwater", 144},
                                                    {"LHeaderUnitSystemLiqDosage", 1042}, {"LRelDensityTxt1", 231},
                                                    {"LRelDensityTxt2", 232}};
    for (const auto& [name, row] : captions)
        if (auto* l = tab->findChild<QLabel*>(QString::fromLatin1(name))) l->setText(UiText(row));
    GBUnitSystem->setTitle(UiText(511));
    RB_SI_Units->setText(UiText(512));
    RB_US_Units->setText(UiText(513));
    const int balLiqItems[] = {1043, 512, 513};
    for (int i = 0; i < 3; ++i) CBUnitySystemBalLiq->setItemText(i, UiText(balLiqItems[i]));
    GBInputAlkalinity->setTitle(UiText(146));
    const int alkItems[] = {145, 147, 847};
    for (int i = 0; i < 3; ++i) CInputAlkalinity->setItemText(i, UiText(alkItems[i]));
    GBSalInput->setTitle(UiText(13));
    SetHint(Img_Freshwater, UiText(455));
    SetHint(ImgTapWaterWarn, UiText(455));
}
