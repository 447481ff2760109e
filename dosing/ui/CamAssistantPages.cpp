/*
 * Builds the entry page of the calcium, alkalinity and magnesium assistant and the page of four
 * pictures that teaches dosing, and turns clicks into page changes. One object serves both pages:
 * its constructor creates the controls and connects them, and no values are calculated here. The
 * assistant's own targets go through open, which shows a page with a way back; the reactor and
 * kalkwasser targets go straight to the host's showPage, and the FAQ link is passed to the host's
 * FAQ page.
 */
#include "dosing/ui/CamAssistantPages.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <algorithm>

#include "core/ui/FaqCalls.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/PlacedControls.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/WrapButton.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"

using namespace PlacedControls;

namespace {
constexpr int kPageValuesHigh = 22, kPageLearn = 15;
// The pages of the calcium reactor and kalkwasser that the assistant leads to.
constexpr int kPageReactorInfo = 19, kPageReactor = 20, kPageReactorAdjust = 21, kPageKalkInfo = 23, kPageKalkwasser = 24,
              kPageRequirements = 25;

// The four pictures of how dosing works, drawn here: separate containers, stock solutions mixed
// from purified water and salts, dosing pumps, and the slow rise of salinity with its correction.
// Each is drawn on a 160 x 120 plan and scaled to the size it is shown at.
QPixmap learnPicture(int n, const QSize& size) {
    QPixmap pm(size);
    pm.fill(QColor(0xf4, 0xf8, 0xfc));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller of the two ratios keeps the plan whole and undistorted, and the translation
    // centres it in the other direction. For the 320 x 210 used below the ratios are 2 and 1.75,
    // so the plan becomes 280 x 210 and starts 20 pixels from the left edge. Translating has to
    // come before scaling, otherwise the offset would be scaled too.
    const qreal scale = std::min(size.width() / 160.0, size.height() / 120.0);
    p.translate((size.width() - 160 * scale) / 2, (size.height() - 120 * scale) / 2);
    p.scale(scale, scale);
    const QColor colors[3] = {QColor(0x1e, 0x90, 0xff), QColor(0xff, 0x14, 0x93), QColor(0xff, 0x8c, 0x00)};
    // The liquid starts 35 % down the container and ends 2 units above its bottom. The painter
    // keeps the pen, brush and font set here, so whatever is drawn next has to set its own pen and
    // brush first.
    const auto container = [&p](const QRectF& r, const QColor& c, const QString& letter) {
        p.setPen(QPen(QColor(0x33, 0x47, 0x5b), 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 4, 4);
        p.setBrush(c.lighter(150));
        p.drawRoundedRect(QRectF(r.left() + 2, r.top() + r.height() * 0.35, r.width() - 4, r.height() * 0.65 - 2), 3, 3);
        p.setPen(c.darker(130));
        QFont f = p.font();
        f.setBold(true);
        f.setPointSize(11);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, letter);
    };
    const QString letters[3] = {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("M")};
    switch (n) {
    case 1:
        for (int i = 0; i < 3; ++i) container(QRectF(14 + 46 * i, 30, 38, 70), colors[i], letters[i]);
        break;
    case 2: {
        container(QRectF(92, 40, 52, 66), colors[0], letters[0]);
        p.setPen(QPen(QColor(0x4a, 0x90, 0xc8), 2));
        p.setBrush(QColor(0xd8, 0xec, 0xfa));
        p.drawRect(QRectF(16, 58, 34, 48)); // purified water
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(20, 20, 26, 18)); // a bowl of salt
        p.setPen(QPen(QColor(0x33, 0x47, 0x5b), 2));
        p.drawLine(QPointF(54, 80), QPointF(86, 80));
        p.drawLine(QPointF(80, 74), QPointF(86, 80));
        p.drawLine(QPointF(80, 86), QPointF(86, 80));
        p.drawLine(QPointF(48, 30), QPointF(86, 56));
        break;
    }
    case 3:
        for (int i = 0; i < 3; ++i) {
            container(QRectF(10 + 30 * i, 54, 26, 52), colors[i], letters[i]);
            p.setPen(QPen(colors[i], 2));
            p.drawLine(QPointF(23 + 30 * i, 54), QPointF(23 + 30 * i, 30));
            p.drawLine(QPointF(23 + 30 * i, 30), QPointF(120, 30 + 6 * i));
        }
        // The tank has to be drawn after the hoses: they run on to x = 120, ten units past the
        // tank's left wall at 110, and the filled rectangle covers those ends.
        p.setPen(QPen(QColor(0x33, 0x47, 0x5b), 1.5));
        p.setBrush(QColor(0xbf, 0xe3, 0xf5));
        p.drawRect(QRectF(110, 26, 42, 80)); // the tank
        break;
    // Picture 4 lands here, as would any number other than 1 to 3. Since y grows downwards,
    // smaller numbers mean higher salinity: the line climbs from 96 to 70, is corrected to 92,
    // climbs to 66 and is corrected to 88.
    default: {
        p.setPen(QPen(QColor(0x33, 0x47, 0x5b), 1.5));
        p.drawLine(QPointF(16, 104), QPointF(150, 104));
        p.drawLine(QPointF(16, 104), QPointF(16, 14));
        QPainterPath rise;
        rise.moveTo(18, 96);
        rise.lineTo(70, 70);
        rise.lineTo(76, 92);
        rise.lineTo(128, 66);
        rise.lineTo(134, 88);
        p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rise);
        p.setPen(QPen(QColor(0x2e, 0x8b, 0x57), 2, Qt::DashLine));
        p.drawLine(QPointF(18, 92), QPointF(148, 92)); // the salinity kept
        break;
    }
    }
    return pm;
}
} // namespace

// The assistant page is the QObject parent and so deletes this object. The context is held by
// reference and used at each click, so it has to outlive the pages.
CamAssistantPages::CamAssistantPages(TPageContext& ctx, QWidget* assistant, QWidget* learn) : QObject(assistant), ctx_(ctx) {
    setObjectName(QStringLiteral("CamAssistantPages"));
    buildAssistant(assistant);
    buildLearn(learn);
}

void CamAssistantPages::buildAssistant(QWidget* page) {
    LCAX_Header = PageHeader(page, "LCAX_Header", 80, 620);
    LCAX_HeaderTxt = Label(page, "LCAX_HeaderTxt", 80, 34, 640, 34, kSmall);
    // Each row holds the addresses of the member pointers to fill, so one loop can build the three
    // method frames and the controls stay reachable as named members.
    struct Method {
        QLabel** header; const char* headerName; QLabel** text; const char* textName;
        TLinkLabel** learn; const char* learnName;
    };
    const Method methods[3] = {
        {&LCaXX_BalHeader, "LCaXX_BalHeader", &LCaXX_BalTxt, "LCaXX_BalTxt", &LCAM_LearnDosing, "LCAM_LearnDosing"},
        {&LCaXX_ReactHeader, "LCaXX_ReactHeader", &LCaXX_ReactTxt, "LCaXX_ReactTxt", &LLearnCaX, "LLearnCaX"},
        {&LCaXX_KalkHeader, "LCaXX_KalkHeader", &LCaXX_KalkTxt, "LCaXX_KalkTxt", &LLearnKalk, "LLearnKalk"},
    };
    for (int i = 0; i < 3; ++i) {
        const Method& m = methods[i];
        // The frames start at y = 80, 216 and 352 and are 128 high, which leaves 8 pixels between
        // them; the last ends at 480, above the links at 492.
        const int y = 80 + 136 * i;
        auto* frame = named(new QWidget(page), (QByteArray("PanCaXX_Method") + QByteArray::number(i + 1)).constData());
        frame->setGeometry(8, y, 722, 128);
        frame->setAttribute(Qt::WA_StyledBackground);
        // The selector names the frame itself. Without it the border and background would also
        // apply to the labels and links inside, since Qt passes a bare rule on to child widgets.
        frame->setStyleSheet(QStringLiteral("#%1 { background: #f4f6f9; border: 1px solid #c8d0da; border-radius: 6px; }").arg(frame->objectName()));
        *m.header = Label(frame, m.headerName, 10, 8, 440, 20, "font-weight: bold; font-size: 14px; color: #1c4e80;");
        *m.text = Label(frame, m.textName, 10, 32, 440, 60, kSmall);
        *m.learn = Link(frame, m.learnName, 10, 100, 200, 18);
    }
    const auto button = [](QWidget* parent, const char* name, int y) {
        auto* b = named(new TWrapButton(parent), name);
        b->setGeometry(470, y, 240, 44);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    // The buttons go into the frame that holds the header, so their places count from that frame's
    // corner. This has to follow the loop, which fills the header pointers.
    QWidget* dosing = LCaXX_BalHeader->parentWidget();
    BtnDoseCAM_CorrectValues = button(dosing, "BtnDoseCAM_CorrectValues", 14);
    BtnDoseCAMSteadily = button(dosing, "BtnDoseCAMSteadily", 66);
    QWidget* reactor = LCaXX_ReactHeader->parentWidget();
    BtnCaXMeasure = button(reactor, "BtnCaXMeasure", 14);
    BtnCaXAdjust = button(reactor, "BtnCaXAdjust", 66);
    LCCRequirementsLearn = Link(reactor, "LCCRequirementsLearn", 220, 100, 200, 18);
    QWidget* kalk = LCaXX_KalkHeader->parentWidget();
    BtnKalkwasserDosage = button(kalk, "BtnKalkwasserDosage", 40);
    for (QPushButton* b : {BtnDoseCAM_CorrectValues, BtnDoseCAMSteadily, BtnCaXMeasure, BtnCaXAdjust, BtnKalkwasserDosage})
        SetTextStyle(b, u"font-weight: bold;");
    LCAMValuesHigh = Link(page, "LCAMValuesHigh", 8, 492, 300, 20);
    LDosingShowFAQ = Link(page, "LDosingShowFAQ", 430, 492, 300, 20);
    LDosingShowFAQ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Links in the link colours, bold while the pointer is over them.
    for (TLinkLabel* l : {LCAM_LearnDosing, LLearnCaX, LLearnKalk, LCCRequirementsLearn, LCAMValuesHigh, LDosingShowFAQ}) {
        const auto bold = [l](bool on) {
            QFont f = l->font();
            f.setBold(on);
            l->setFont(f);
        };
        connect(l, &TLinkLabel::mouseEntered, l, [bold] { bold(true); });
        connect(l, &TLinkLabel::mouseLeft, l, [bold] { bold(false); });
    }

    connect(LCAMValuesHigh, &TLinkLabel::clicked, this, &CamAssistantPages::LCAMValuesHighClick);
    connect(LCAM_LearnDosing, &TLinkLabel::clicked, this, &CamAssistantPages::LCAM_LearnDosingClick);
    connect(LDosingShowFAQ, &TLinkLabel::clicked, this, &CamAssistantPages::LDosingShowFAQClick);
    connect(BtnDoseCAMSteadily, &QPushButton::clicked, this, &CamAssistantPages::BtnDoseCAMSteadilyClick);
    connect(BtnDoseCAM_CorrectValues, &QPushButton::clicked, this, &CamAssistantPages::BtnDoseCAM_CorrectValuesClick);
    // The calcium reactor's and kalkwasser's pages (each made on its first show).
    const std::pair<QObject*, int> others[] = {{LLearnCaX, kPageReactorInfo},   {BtnCaXMeasure, kPageReactor},
                                               {BtnCaXAdjust, kPageReactorAdjust}, {LLearnKalk, kPageKalkInfo},
                                               {BtnKalkwasserDosage, kPageKalkwasser}, {LCCRequirementsLearn, kPageRequirements}};
    // The table mixes buttons and links, so a cast finds the kind and with it the right signal.
    // The page number is copied into the handler because the loop variable is gone by the time a
    // click arrives.
    for (const auto& [control, page] : others) {
        const auto show = [this, page = page] { ctx_.Host.showPage(page); };
        if (auto* b = qobject_cast<QPushButton*>(control)) connect(b, &QPushButton::clicked, this, show);
        else if (auto* l = qobject_cast<TLinkLabel*>(control)) connect(l, &TLinkLabel::clicked, this, show);
    }
}

void CamAssistantPages::buildLearn(QWidget* page) {
    LDosingLearnHeader = PageHeader(page, "LDosingLearnHeader", 80, 620);
    LDosingLearnMP = Label(page, "LDosingLearnMP", 80, 36, 620, 18, kSmall);
    // Two rows of two, numbered in reading order.
    TImage** pictures[4] = {&ImgDosingLearn1, &ImgDosingLearn2, &ImgDosingLearn3, &ImgDosingLearn4};
    const QSize size(320, 210);
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, so the fourth picture (i = 3) lands at x =
        // 400, y = 310. A picture with its number below takes 210 + 4 + 22 = 236 pixels, and the
        // step of 244 leaves 8 between the rows.
        const int x = 40 + 360 * (i % 2), y = 66 + 244 * (i / 2);
        *pictures[i] = Picture(page, (QByteArray("ImgDosingLearn") + QByteArray::number(i + 1)).constData(), x, y, size.width(),
                               size.height(), learnPicture(i + 1, size));
        auto* nr = Label(page, (QByteArray("LDosingLearnNr") + QByteArray::number(i + 1)).constData(), x, y + size.height() + 4,
                         size.width(), 22, "font-weight: bold; font-size: 16px; color: #1c4e80;");
        nr->setAlignment(Qt::AlignCenter);
        nr->setText(QString::number(i + 1));
    }
}

void CamAssistantPages::open(int page) { ctx_.Host.showPageWithWayBack(page); }

void CamAssistantPages::LCAMValuesHighClick() { open(kPageValuesHigh); }
void CamAssistantPages::LCAM_LearnDosingClick() { open(kPageLearn); }
void CamAssistantPages::LDosingShowFAQClick() { ctx_.Host.faqPage().ImgBallingFAQClick(); }
void CamAssistantPages::BtnDoseCAMSteadilyClick() { open(Page::CamContinuous); }
void CamAssistantPages::BtnDoseCAM_CorrectValuesClick() { open(Page::CamCorrect); }

// Pages 14 and 15.
template <>
void PageEntry<CamAssistantPages>(TPageMaking& m) {
    // One object is made for the two pages, so both are listed here, both page widgets go to the
    // constructor, and both are finished after it. The literal 15 has to stay equal to kPageLearn.
    m.Pages.add<CamAssistantPages>(
        {.pages = {Page::CamAssistant, 15}},
        [&m] {
            return new CamAssistantPages(m.Ctx, m.Ctx.Host.page(Page::CamAssistant), m.Ctx.Host.page(15));
        },
        [&m](CamAssistantPages&) {
            m.finishPages({Page::CamAssistant, 15});
        });
}
