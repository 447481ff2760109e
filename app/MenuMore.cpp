/*
 * Builds the "more" button and its panel, and reports a clicked entry as a page and tab number.
 * The panel's content is stacked from top to bottom with a running y: a first block of entries,
 * the language flags, then a second block. Opening shows the panel above its siblings with the
 * keyboard focus and moves the marker to the current flag; closing only hides it, so everything is
 * made once. Clicks on the flags are not connected here, only the pictures are made.
 */
#include "app/MenuMore.h"

#include "core/ui/Artwork.h"
#include "core/ui/PageKit.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"

TMenuMore::TMenuMore(QWidget* client) : QObject(client) {
    ImgMenuMore = named(new TImage(client), QStringLiteral("ImgMenuMore"));
    ImgMenuMore->setPicture(Artwork::MenuMoreButton());
    ImgMenuMore->setGeometry(2, 2, 32, 32);
    ImgMenuMore->setCursor(Qt::PointingHandCursor);
    PaintBoxMenuMore = named(new TBorderFrame({QColor(90, 138, 197), 2, 0, {}}, client), QStringLiteral("PaintBoxMenuMore"));
    PaintBoxMenuMore->setGeometry(ImgMenuMore->geometry());
    // The frame lies exactly on the button; if it took mouse events, it could draw the pointer
    // away from the picture and set off the leave that hides it again.
    PaintBoxMenuMore->setAttribute(Qt::WA_TransparentForMouseEvents);
    PaintBoxMenuMore->hide();
    ImgMenuMore->raise();
    connect(ImgMenuMore, &TImage::mouseEntered, PaintBoxMenuMore, &QWidget::show);
    connect(ImgMenuMore, &TImage::mouseLeft, PaintBoxMenuMore, &QWidget::hide);

    ExpanderMenuMore = named(new TExpanderPanel({}, client), QStringLiteral("ExpanderMenuMore"));
    ExpanderMenuMore->setGeometry(2, 2, 330, 430);
    ExpanderMenuMore->setStyleSheet(QStringLiteral(
        "#ExpanderMenuMore { background: rgb(14, 44, 78); border: 1px solid rgb(90,138,197); border-radius: 4px; }"
        "#ExpanderBar { background: rgb(22, 66, 112); } QLabel { color: silver; }"
        "QToolButton { background: rgb(200, 215, 235); border-radius: 3px; }"));
    // Collapsing hides the whole panel instead of leaving its bar, which is why ShowMenuMore
    // expands it again.
    connect(ExpanderMenuMore, &TExpanderPanel::startCollapse, this, &TMenuMore::HideMenuMore);
    connect(ExpanderMenuMore, &TExpanderPanel::keyDown, this, [this](int key) {
        if (key == Qt::Key_Escape) HideMenuMore();
    });
    QWidget* content = ExpanderMenuMore->content();
    struct Def { const char* name; int row; int page; int tab; };
    const Def first[] = {
        {"LMenuMoreMiscSettings", 691, Page::Settings, SettingsTab::General},
        {"LMenuMoreNimbo", 692, Page::Settings, SettingsTab::Nimbo},
        {"LMenuMoreLocalBackup", 1068, Page::Settings, SettingsTab::Backup},
        {"LMenuMoreMiscProxy", 1766, Page::Settings, SettingsTab::Proxy},
    };
    const Def second[] = {
        {"LMenuMore_MyTanks", 701, Page::Settings, SettingsTab::Tanks},
        {"LMenuMore_OptWPs", 1765, Page::Settings, SettingsTab::Targets},
        {"LMenuMore_MeasureRefSolutions", 696, Page::Settings, SettingsTab::RefSolutions},
        {"LMenuMore_CAM_Recipe_Setting", 1764, Page::Settings, SettingsTab::CamRecipes},
        {"LMenuMore_MySaltMixtures", 545, Page::Settings, SettingsTab::MySalts},
        {"LMenuMore_WebUpdate", 1763, Page::Settings, SettingsTab::WebUpdate},
        {"LMenuMore_Info", 1762, Page::Info, -1},
    };
    // Shared by both blocks and the flag row: addEntry moves it on by 30, so the order of the
    // calls below is the order on screen.
    int y = 6;
    auto addEntry = [&](const Def& d) {
        auto* l = named(new TLinkLabel({}, content), QString::fromLatin1(d.name));
        l->setGeometry(10, y, 306, 26);
        l->setIndent(6);
        l->setHoverColors(QColor(192, 192, 192), Qt::white, QColor(0, 98, 196));
        MoreEntries.push_back({l, d.row, d.page, d.tab});
        connect(l, &TLinkLabel::clicked, this, [this, page = d.page, tab = d.tab] { Q_EMIT command(page, tab); });
        y += 30;
    };
    for (const Def& d : first) addEntry(d);
    // The row of language flags.
    y += 6;
    ImgLanSelect = named(new TImage(content), QStringLiteral("ImgLanSelect"));
    ImgLanSelect->setPicture([] { return Artwork::LanguageMarker(); }, QSize(12, 15));
    for (int i = 0; i < 7; ++i) {
        // Object names count from 01 to 07 while the array counts from 0, so ImgLan01 is
        // ImgLan[0]; Artwork::Flag takes the number from 1 as well.
        ImgLan[i] = named(new TImage(content), QStringLiteral("ImgLan%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        ImgLan[i]->setPicture([i] { return Artwork::Flag(i + 1); }, QSize(26, 15));
        ImgLan[i]->setGeometry(28 + i * 42, y, 26, 15);
        ImgLan[i]->setCursor(Qt::PointingHandCursor);
    }
    // A starting place beside the second flag, 15 pixels to its left: 12 for the marker and 3 for
    // the gap. ShowMenuMore corrects it for the language in use.
    ImgLanSelect->setGeometry(ImgLan[1]->x() - 15, y, 12, 15);
    y += 28;
    for (const Def& d : second) addEntry(d);
    // Replaces the height given above with the one the content needs: four entries take y from 6
    // to 126, the flags to 160, seven more entries to 370, so the panel is 410 high.
    ExpanderMenuMore->setFixedHeight(y + 40);
    ExpanderMenuMore->hide();
    ExpanderMenuMore->setExpanded(true);
    connect(ImgMenuMore, &TImage::clicked, this, &TMenuMore::ShowMenuMore);
}

void TMenuMore::ShowMenuMore() {
    ExpanderMenuMore->show();
    ExpanderMenuMore->raise();
    ExpanderMenuMore->setExpanded(true);
    // Without the focus the panel would not receive the Escape key that closes it.
    ExpanderMenuMore->setFocus();
    // Language counts from 1: language 3 uses ImgLan[2] at x 112, which puts the marker at 97.
    // With a value outside 1 to 7 the marker stays where it was.
    if (Language >= 1 && Language <= 7) {
        TImage* flag = ImgLan[static_cast<size_t>(Language - 1)];
        ImgLanSelect->move(flag->x() - 15, flag->y());
    }
}

void TMenuMore::HideMenuMore() { ExpanderMenuMore->hide(); }

void TMenuMore::close() {
    HideMenuMore();
    ImgMenuMore->show();
}
