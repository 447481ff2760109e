#include "core/ui/TanksTab.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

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
    PanTankdata->setGeometry(80, 86, 600, 190);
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
    ImgTankDelete = named(new TImage(PanTankdata), "ImgTankDelete");
    ImgTankDelete->setPicture(symbol(QStringLiteral("\u00d7"), QColor(190, 50, 50)));
    ImgTankDelete->setGeometry(12, 150, 28, 28);
    ImgTankDelete->setCursor(Qt::PointingHandCursor);
    ImgTankImageAdd = named(new TImage(PanTankdata), "ImgTankImageAdd");
    ImgTankImageAdd->setPicture(symbol(QStringLiteral("\u25a3"), QColor(40, 110, 180)));
    ImgTankImageAdd->setGeometry(346, 150, 28, 28);
    ImgTankImageAdd->setCursor(Qt::PointingHandCursor);
    ImgEnTankPic = named(new TImage(PanTankdata), "ImgEnTankPic");
    ImgEnTankPic->setGeometry(384, 10, 204, 168);
    ImgEnTankPic->setAlignment(Qt::AlignCenter);
    ImgEnTankPic->setStyleSheet(QStringLiteral("background: #eef3f8;"));
    ImgTankImageDelete = named(new TImage(ImgEnTankPic), "ImgTankImageDelete");
    ImgTankImageDelete->setPicture(symbol(QStringLiteral("\u00d7"), QColor(190, 50, 50), 22));
    ImgTankImageDelete->setGeometry(178, 4, 22, 22);
    ImgEnTankPic->hide();

    GBFreshWater = named(new QGroupBox(tab), "GBFreshWater");
    GBFreshWater->setGeometry(80, 290, 600, 130);
    auto* g = new QGridLayout(GBFreshWater);
    RGFreshwater = named(new TRadioGroup(GBFreshWater), "RGFreshwater");
    RGFreshwater->setItems({QString(), QString()});
    RGFreshwater->setMinimumWidth(220);
    g->addWidget(RGFreshwater, 0, 0, 3, 1);
    const struct { TFloatSpinEdit** edit; const char* name; int decimals; double step; const char* unit; int col, row; } edits[] = {
        {&SE_TapwaterCa, "SE_TapwaterCa", 0, 10, "Ca [mg/l]", 1, 0},
        {&SE_TapwaterMg, "SE_TapwaterMg", 0, 10, "Mg [mg/l]", 1, 1},
        {&SE_TapwaterKH, "SE_TapwaterKH", 1, 0.1, "KH [dKH]", 3, 0},
        {&SE_TapwatermEq, "SE_TapwatermEq", 1, 0.1, "Alk [meq/l]", 3, 1},
        {&SE_TapwaterAlkPPM, "SE_TapwaterAlkPPM", 1, 0.1, "Alk [ppm]", 3, 2},
    };
    for (const auto& e : edits) {
        *e.edit = named(new TFloatSpinEdit(GBFreshWater, e.decimals, e.step), e.name);
        (*e.edit)->setAlignment(Qt::AlignRight);
        g->addWidget(new QLabel(QString::fromUtf8(e.unit), GBFreshWater), e.row, e.col);
        g->addWidget(*e.edit, e.row, e.col + 1);
    }
    PaintTexts();
}

void TanksTab::PaintTexts() {
    if (auto* header = PanTankdata->parentWidget()->findChild<QLabel*>(QStringLiteral("LMyTanksHeader")))
        header->setText(UiText(701));
    LMyTankVol->setText(UiText(79));
    LMyTankWWVol->setText(UiText(80));
    SetHint(ImgTankAdd, UiText(872));
    GBFreshWater->setTitle(UiText(451));
    RGFreshwater->setItemCaption(0, UiText(452));
    RGFreshwater->setItemCaption(1, UiText(453));
}
