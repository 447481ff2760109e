/*
 * Builds the arrow pictures that lead back from the pages and settings tabs, and turns their
 * clicks into signals. Constant tables say which page gets which picture and where it leads; the
 * constructor walks them once, so the page and tab widgets must exist by then. The shared helper
 * places the arrows at the top left, while the ring arrows are placed from the right edge. A
 * signal carries just a page or tab number, and the receiver does the navigating. Two sets of
 * pictures are kept for later: the previous-page ones, which can be shown again, and the ways back
 * of four settings tabs.
 */
#include "app/BackControls.h"

#include "core/ui/Artwork.h"
#include "core/ui/NotBuiltNote.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"

namespace {

// The back-to-menu picture of each page (none on page 18 and on the wizard pages).
struct PageBack { int page; const char* name; };
// The number is used directly as an index into the constructor's pages array, so it must stay
// below Page::Count; the order of the rows is free.
const PageBack kBackToMenu[] = {
    {0, "ImgBack2MainM_Docu"}, {1, "ImgBack2MainM_Animals"}, {2, "ImgBack2MainM_Appointments"},
    {3, "ImgBack2MainM_SaltCalc"}, {4, "ImgBack2MainM_Nutrients"}, {5, "ImgBack2MainM_N3"}, {6, "ImgBack2MainM_PO4"},
    {7, "ImgBack2MainM_CyclePlus"}, {8, "ImgBack2MainM_Cycle"}, {9, "ImgBack2MainM_NMinus"}, {10, "ImgBack2MainM_NPlus"},
    {11, "ImgBack2MainM_NMinRec"}, {12, "ImgBack2MainM_NPluRec"}, {13, "ImgBack2MainM_NCheck"}, {14, "ImgBack2MainM_CAM"},
    {15, "ImgBack2MainM_CAMLearn"}, {16, "ImgBack2MainM_CAMAdapt"}, {17, "ImgBack2MainM_CAMLiq"},
    {19, "ImgBack2MainM_CaXLearn"}, {20, "ImgBack2MainM_CaXMeasure"}, {21, "ImgBack2MainM_CaXAdapt"},
    {22, "ImgBack2MainM_CAMTooHigh"}, {23, "ImgBack2MainM_KalkLearn"}, {24, "ImgBack2MainM_KalkAdapt"},
    {25, "ImgBack2MainM_CAMReqs"}, {26, "ImgBack2MainM_Convert"}, {27, "ImgBack2MainM_FAQ"},
    {28, "ImgBack2MainM_InfoContact"}, {31, "ImgBack2MainM_SaltAss"}, {32, "ImgBack2MainM_S1"}, {33, "ImgBack2MainM_S2"},
    {34, "ImgBack2MainM_S3"}, {35, "ImgBack2MainM_S4"}, {36, "ImgBack2MainM_S5"}, {37, "ImgBack2MainM_S6"},
};

// Matched by position: the string at index t names the picture on tab t, so the order must follow
// the SettingsTab numbers. A missing string would leave a null name at the end.
const char* const kSettingsBackToMenu[SettingsTab::Count] = {
    "ImgBack2MM_MiscSettings", "ImgBack2MM_NimboSettings", "ImgBack2MM_Backup", "ImgBack2MM_Proxy", "ImgBack2MM_MyTank",
    "ImgBack2MM_TargetWPs", "ImgBack2MM_RefSolutions", "ImgBack2MM_CAMRecipee", "ImgBack2MM_MySalts", "ImgBack2MM_WebUpdate",
};

// The previous-page pictures: on which page, and the fixed page they go to.
struct PreviousBack { int page; const char* name; int target; };
// Targets are fixed, not a history, and can chain: page 18 leads to 17, and the picture there
// leads on to 14.
const PreviousBack kPrevious[] = {
    {5, "ImgBack2Last_N3", 4}, {6, "ImgBack2Last_PO4", 4}, {7, "ImgBack2Last_CyclePlus", 4}, {8, "ImgBack2Last_Cycle", 4},
    {9, "ImgBack2Last_NMinus", 4}, {10, "ImgBack2Last_NPlus", 4}, {13, "ImgBack2Last_NCheck", 4},
    {11, "ImgBack2Last_NMinRec", 9}, {12, "ImgBack2Last_NPluRec", 10},
    {15, "ImgBack2Last_CAMLearn", 14}, {16, "ImgBack2Last_CAMAdapt", 14}, {17, "ImgBack2Last_CAMliq", 14},
    {19, "ImgBack2Last_LearnCax", 14}, {20, "ImgBack2Last_CaxMeasure", 14}, {21, "ImgBack2Last_CaxAdjust", 14},
    {22, "ImgBack2Last_CAMValues2High", 14}, {23, "ImgBack2Last_KalkLearn", 14}, {24, "ImgBack2Last_KalkAdjust", 14},
    {25, "ImgBack2Last_CAMRequirments", 14}, {18, "ImgBack2Last_CAMCalc", 17},
    {32, "ImgBack2Last_S1", 31}, {33, "ImgBack2Last_S2", 31}, {34, "ImgBack2Last_S3", 31}, {35, "ImgBack2Last_S4", 31},
    {36, "ImgBack2Last_S5", 31}, {37, "ImgBack2Last_S6", 31}, {3, "ImgBack2SaltWizard", 31},
};

// The ring arrows of pages 0 to 2: picture, page, target.
struct Ring { int page; const char* name; bool left; int target; };
// The right arrows go 0, 1, 2 and back to 0, the left arrows 0, 2, 1 and back to 0, so a new page
// in the ring means changing its neighbours' targets too.
const Ring kRings[] = {
    {0, "ImgWPSLClick", true, 2}, {0, "ImgWPSRClick", false, 1}, {1, "ImgAnimalsLClick", true, 0},
    {1, "ImgAnimalsRClick", false, 2}, {2, "ImgCalenderLClick", true, 1}, {2, "ImgCalenderRClick", false, 0},
};

// The pictures of the controls that the main menu does not show are made when first painted.
constexpr QSize kBackControlSize(32, 32);

} // namespace

TBackControls::TBackControls(QObject* parent, const std::array<QWidget*, Page::Count>& pages,
                             const std::array<QWidget*, SettingsTab::Count>& tabs, int width)
    : QObject(parent) {
    for (const PageBack& b : kBackToMenu) add(pages[b.page], b.name, static_cast<int>(Artwork::Arrow::ToMenu), 2);
    for (const PreviousBack& b : kPrevious) {
        // At x 38 the picture stands 4 pixels right of the 32 pixel menu arrow at x 2. Page 18 has
        // no menu arrow, so its picture takes that place.
        TImage* img = add(pages[b.page], b.name, static_cast<int>(Artwork::Arrow::Previous), b.page == 18 ? 2 : 38);
        connect(img, &TImage::clicked, this, [this, target = b.target] { Q_EMIT toPage(target); });
        // Kept because a menu shortcut may hide such a picture, and showWaysToPreviousPage must
        // find it again.
        previousPagePictures_.push_back(img);
    }
    for (const Ring& r : kRings) {
        auto* img = named(new TImage(pages[r.page]), r.name);
        MarkShellControl(img);
        img->setPicture([left = r.left] { return Artwork::BackControl(left ? Artwork::Arrow::RingLeft : Artwork::Arrow::RingRight); }, kBackControlSize);
        // Both arrows are 32 wide: with a width of 1000 the left one covers 928 to 959 and the
        // right one 964 to 995, leaving 4 pixels between them and at the edge.
        img->setGeometry(width - (r.left ? 72 : 36), 2, 32, 32);
        img->setCursor(Qt::PointingHandCursor);
        connect(img, &TImage::clicked, this, [this, target = r.target] { Q_EMIT toPage(target); });
    }
    for (int t = 0; t < SettingsTab::Count; ++t) add(tabs[t], kSettingsBackToMenu[t], static_cast<int>(Artwork::Arrow::ToMenu), 2);
    // The recipe tab's way back shows from the start (it leads to the start values until a jump).
    const struct { int tab; const char* name; bool shownAtStart; } ways[] = {
        {SettingsTab::Tanks, "ImgBack2Last_MyTanks", false},
        {SettingsTab::Targets, "ImgBack2Last_TargetValues", false},
        {SettingsTab::RefSolutions, "ImgBack2Last_RefSolutions", false},
        {SettingsTab::CamRecipes, "ImgBack2Last_CAMrecipe", true},
    };
    // These clicks send the tab instead of a target page, because the origin is known only once a
    // jump has been made.
    for (const auto& w : ways) {
        TImage* back = add(tabs[w.tab], w.name, static_cast<int>(Artwork::Arrow::BackToOrigin), 38);
        // Hiding by code also marks the picture as explicitly hidden, so showing its tab later
        // does not bring it up.
        back->setVisible(w.shownAtStart);
        connect(back, &TImage::clicked, this, [this, tab = w.tab] { Q_EMIT backFromSettingsTab(tab); });
        // Tabs without a way back keep nullptr here, which the window tests before it shows or
        // follows a picture.
        BackToOriginPictures[static_cast<size_t>(w.tab)] = back;
    }
}

// Pictures are matched by their parent widget, so a page without one is simply left alone. The
// ways back of the settings tabs are not in this list and stay as they are.
void TBackControls::showWaysToPreviousPage(const QWidget* page) {
    for (TImage* picture : previousPagePictures_)
        if (picture->parentWidget() == page) picture->show();
}

// The kind is an Artwork::Arrow passed as int and cast back here. Only the menu arrow gets its
// click connected; for the other kinds the caller must connect the returned picture, or a click
// does nothing.
TImage* TBackControls::add(QWidget* page, const char* name, int kind, int x) {
    auto* img = named(new TImage(page), name);
    MarkShellControl(img);
    img->setPicture([kind] { return Artwork::BackControl(static_cast<Artwork::Arrow>(kind)); }, kBackControlSize);
    img->setGeometry(x, 2, 32, 32);
    img->setCursor(Qt::PointingHandCursor);
    if (static_cast<Artwork::Arrow>(kind) == Artwork::Arrow::ToMenu) connect(img, &TImage::clicked, this, &TBackControls::toMenu);
    return img;
}
