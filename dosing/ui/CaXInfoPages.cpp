/*
 * Builds five help pages once, in the constructor: a page is either a drawing with hover areas
 * over its parts, a column of wrapped labels, or both side by side. The labels are created with a
 * name and a style but no text. The small helpers each make one kind of element, and build puts
 * them together page by page. The order of the page array ties build to the page numbers
 * registered at the end, so the two must change together.
 */
#include "dosing/ui/CaXInfoPages.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "core/Numbers.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/ReactorArtwork.h"
#include "core/ui/widgets/TextStyle.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"

namespace {
using ReactorArtwork::KalkPart;
using ReactorArtwork::ReactorPart;

struct Area {
    // Becomes the label's object name. Only the pointer is kept, which is enough for the string
    // literals used here.
    const char* name;
    QRect rect; // in the drawing's pixels
};

// The drawing at (x, y), scaled, with an area over each part whose hint the language sets.
void drawing(QWidget* page, const char* name, const QPixmap& picture, QPoint at, double scale, const std::vector<Area>& areas) {
    auto* img = named(new TImage(page), name);
    // The fraction is cut off, so the frame is never larger than the scaled drawing.
    const QSize size(static_cast<int>(ReactorArtwork::kWidth * scale), static_cast<int>(ReactorArtwork::kHeight * scale));
    img->setGeometry(QRect(at, size));
    img->setPicture(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    SetTextStyle(img, u"border: 1px solid #c8d4e0;");
    for (const Area& a : areas) {
        auto* l = named(new QLabel(page), a.name);
        const QRect r = a.rect;
        // The areas are children of the page and not of the picture, so the picture's own position
        // is added. At scale 0.72 with the picture at x = 384, a part at x = 100 gets its area at
        // 384 + 72 = 456.
        l->setGeometry(at.x() + ClampedInt(std::trunc(r.x() * scale)), at.y() + ClampedInt(std::trunc(r.y() * scale)),
                       ClampedInt(std::trunc(r.width() * scale)), ClampedInt(std::trunc(r.height() * scale)));
        // Makes Qt repaint the label when the mouse enters or leaves, so the hover border appears
        // and goes. The normal state has a transparent border of the same width, so only the
        // colour changes.
        l->setAttribute(Qt::WA_Hover);
        l->setStyleSheet(QStringLiteral("QLabel { border: 2px dashed transparent; border-radius: 4px; }"
                                        "QLabel:hover { border: 2px dashed #ff8c00; }"));
        l->setCursor(Qt::WhatsThisCursor);
        // Keeps the area above the picture, so that the mouse reaches it.
        l->raise();
    }
}

QLabel* text(QWidget* parent, QVBoxLayout* v, const char* name, const char* style = "color: #22313f;") {
    auto* l = named(new QLabel(parent), name);
    l->setWordWrap(true);
    SetTextStyle(l, QString::fromLatin1(style));
    // Adding the label to the layout also moves it from the given parent into the layout's own
    // box, which positions it from then on.
    v->addWidget(l);
    return l;
}
constexpr const char* kHeading = "font-weight: bold; font-size: 14px; color: #1c4e80; margin-top: 6px;";
constexpr const char* kBold = "font-weight: bold; color: #22313f;";
constexpr const char* kValue = "font-weight: bold; color: #b03000; margin-left: 16px;";

// The layout sits in a box of fixed geometry owned by the page, so the column can share the page
// with widgets placed by hand. Callers end it with a stretch, which takes the spare height and
// keeps the labels together at the top.
QVBoxLayout* column(QWidget* page, QRect at) {
    auto* box = new QWidget(page);
    box->setGeometry(at);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(6);
    return v;
}

QLabel* mouseNote(QWidget* page, const char* name, QRect at) {
    auto* l = named(new QLabel(page), name);
    l->setGeometry(at);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextStyle(l, u"color: #4a6a8a; font-style: italic;");
    return l;
}
} // namespace

// The first page owns this object, while each page owns the widgets placed on it.
CaXInfoPages::CaXInfoPages(TPageContext& ctx, const std::array<QWidget*, 5>& pages) : QObject(pages[0]), ctx_(ctx) {
    setObjectName(QStringLiteral("CaXInfoPages"));
    build(pages);
}

void CaXInfoPages::build(const std::array<QWidget*, 5>& pages) {
    QWidget *info = pages[0], *adjust = pages[1], *tooHigh = pages[2], *kalk = pages[3], *reqs = pages[4];
    // Centres a full-size drawing across a width of 738: one 500 wide would start at x = 119.
    // Pages 19 and 23 both use this point.
    const QPoint centred((738 - ReactorArtwork::kWidth) / 2, 70);

    // 19: how a calcium reactor works.
    PageHeader(info, "L_CaXX_HeaderInfo", 80, 640);
    // The part rectangles come from the same source as the picture, so the areas follow if the
    // drawing is rearranged.
    drawing(info, "ImgCaXxLearn", ReactorArtwork::Reactor(), centred, 1.0,
            {{"HintImg_CaXx01", ReactorArtwork::ReactorPartRect(ReactorPart::Loop)},
             {"HintImg_CaXx02", ReactorArtwork::ReactorPartRect(ReactorPart::Chamber)},
             {"HintImg_CaXx03", ReactorArtwork::ReactorPartRect(ReactorPart::CO2Supply)},
             {"HintImg_CaXx04", ReactorArtwork::ReactorPartRect(ReactorPart::CirculationPump)},
             {"HintImg_CaXx05", ReactorArtwork::ReactorPartRect(ReactorPart::CO2Bottle)}});
    mouseNote(info, "LCaXxLearnMP", {16, 440, 706, 24});

    // 21: adjusting the reactor, the three ways beside the drawing.
    PageHeader(adjust, "LCaXAdjust_Header", 80, 640);
    {
        // The column ends at x = 380, just short of the drawing, which begins at 384.
        QVBoxLayout* v = column(adjust, {8, 40, 372, 500});
        text(adjust, v, "LCaXAdjust_Headline1", kHeading);
        // Each pair is the name of a bold line and of the indented green line under it.
        static const char* const kWays[3][2] = {
            {"LCaXAdjustL1", "LCaXAdjustL1A"}, {"LCaXAdjustL2", "LCaXAdjustL2A"}, {"LCaXAdjustL3", "LCaXAdjustL3A"}};
        for (const auto& way : kWays) {
            text(adjust, v, way[0], kBold);
            text(adjust, v, way[1], "color: #2e7d32; margin-left: 16px;");
        }
        text(adjust, v, "LCaXAdjust_Headline2", kHeading);
        v->addStretch(1);
    }
    constexpr double kAdjustScale = 0.72;
    // Rectangles are passed unscaled here too; drawing applies the scale to the picture and the
    // areas alike.
    drawing(adjust, "ImgCaXAdjust", ReactorArtwork::Reactor(), {384, 60}, kAdjustScale,
            {{"HintImg_CaXC01", ReactorArtwork::ReactorPartRect(ReactorPart::FeedPump)},
             {"HintImg_CaXC02", ReactorArtwork::ReactorPartRect(ReactorPart::Media)},
             {"HintImg_CaXC03", ReactorArtwork::ReactorPartRect(ReactorPart::CO2Valve)},
             {"HintImg_CaXC04", ReactorArtwork::ReactorPartRect(ReactorPart::PhController)}});
    mouseNote(adjust, "LCaXxMoveMouse", {380, 330, 352, 24});

    // 22: values too high.
    PageHeader(tooHigh, "LCAM2High_Header", 80, 640);
    {
        QVBoxLayout* v = column(tooHigh, {8, 40, 722, 510});
        text(tooHigh, v, "LCAM2High_Header2", kBold);
        text(tooHigh, v, "LCAM2High_Txt1_1");
        text(tooHigh, v, "LCAM2High_Txt1_2", kHeading);
        text(tooHigh, v, "LCAM_CritOverdoseAlk", kValue);
        text(tooHigh, v, "LCAM2High_Txt1_3");
        text(tooHigh, v, "LCAM2High_Txt2_1");
        text(tooHigh, v, "LCAM2High_Txt3_1");
        text(tooHigh, v, "LCAM2High_Txt3_2", kHeading);
        text(tooHigh, v, "LCAM_ConsPerDay_Alk", kValue);
        text(tooHigh, v, "LCAM2High_Txt3_3");
        text(tooHigh, v, "LCAM2High_Txt4_1");
        v->addStretch(1);
    }

    // 23: how lime water works.
    PageHeader(kalk, "LKalkLearnHeader", 80, 640);
    // This picture has its own parts, so its areas must come from KalkPartRect and not from the
    // reactor's rectangles.
    drawing(kalk, "ImgKalkLearn", ReactorArtwork::Kalkwasser(), centred, 1.0,
            {{"ImgKalkLearn1", ReactorArtwork::KalkPartRect(KalkPart::Ingredients)},
             {"ImgKalkLearn2", ReactorArtwork::KalkPartRect(KalkPart::Mixing)},
             {"ImgKalkLearn3", ReactorArtwork::KalkPartRect(KalkPart::Dosing)},
             {"ImgKalkLearn4", ReactorArtwork::KalkPartRect(KalkPart::Effect)}});
    mouseNote(kalk, "LKalkLearnMP", {16, 440, 706, 24});

    // 25: requirements.
    PageHeader(reqs, "LHeadlineCCReqs", 80, 640);
    {
        QVBoxLayout* v = column(reqs, {8, 40, 722, 510});
        text(reqs, v, "LCAM_Reqs_Txt1_1", kHeading);
        text(reqs, v, "LCAM_Reqs_Txt1_2");
        text(reqs, v, "LCAM_Reqs_Txt2_1");
        text(reqs, v, "LCAM_Reqs_Txt3_1", kBold);
        v->addStretch(1);
    }
}


// Pages 19, 21, 22, 23 and 25.
template <>
void PageEntry<CaXInfoPages>(TPageMaking& m) {
    m.Pages.add<CaXInfoPages>(
        {.pages = {19, 21, 22, 23, 25}},
        [&m] {
            // The order sets the indices build uses: 19 is pages[0], 21 is pages[1], 22 is
            // pages[2], 23 is pages[3] and 25 is pages[4]. Page 24 is not among them. The same
            // numbers appear in the registration above and in finishPages below, and the three
            // lists have to agree.
            return new CaXInfoPages(m.Ctx, PageSheets(m, {19, 21, 22, 23, 25}));
        },
        [&m](CaXInfoPages&) {
            m.finishPages({19, 21, 22, 23, 25});
        });
}
