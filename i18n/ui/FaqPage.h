#pragma once
// The FAQ page of the main window: the mini FAQ as a list of questions whose answers open in the
// info window, and the compendium documents, each opened in the desktop's handler for web
// addresses or saved as a PDF file. The page's controls are built inside the given page widget
// under their object names; the page object itself is a child of that widget. Their captions and
// the download pictures' visibility come with the language (the binding table), which reads the
// page's registered handlers.
#include <QObject>
#include <QString>
#include <array>

#include "core/ui/FaqCalls.h"
#include "i18n/Compendium.h"
#include "i18n/MiniFaq.h"
#include "core/ui/Page.h"

class QLabel;
class QWidget;
class TFAQ_LangSel;
class TImage;
class IInfoForm;
class TLinkLabel;
class THandlerRegistry;
struct AppState;

class FaqPage : public QObject, public TPage, public IFaqPage {
    Q_OBJECT
public:
    // page: the main page that shows the FAQ; infoForm shows the answers. The compendium
    // addresses are built once from the endpoint setting CompendiumSiteRoot.
    FaqPage(QWidget* page, AppState& state, IInfoForm* infoForm);

    // --- Mini FAQ -------------------------------------------------------------------------
    // Shows entry id 1..30 in language lan 1..7, or in the language the user picks in the
    // chooser when the mini FAQ is not available in lan. Nothing shows when no pick is made.
    void ShowMFaq(int id, int lan);
    // The questions' click handlers: entry 1..22 in FaqLanguage (also bound by the reference
    // solutions tab to MFaq_WW09Click).
    void MFaqClick(int id);
    void MFaq_WW09Click() override { MFaqClick(9); }

    // --- Compendium documents -------------------------------------------------------------
    enum Mode { Open = 0, Download = 1 };
    // Opens compendium nr 1..5 (Open) or saves it to a file the user picks (Download) in the
    // current language, or in one picked in the chooser when it has no address in it.
    void DisplayFAQ(int nr, int mode);
    // The open pictures and labels (ImgBallingFAQClick also serves the dosing pages).
    void ImgBallingFAQClick() override { DisplayFAQ(Compendium::Dosing, Open); }
    void ImgWPFAQClick() { DisplayFAQ(Compendium::WaterParameters, Open); }
    void ImgAnemoneFAQClick() { DisplayFAQ(Compendium::Anemones, Open); }
    void ImgAlgaeFAQClick() { DisplayFAQ(Compendium::PestsAlgae, Open); }
    void ImgMonsterFAQClick() { DisplayFAQ(Compendium::PestsCreatures, Open); }
    void LPDFProblemsClick();
    // Hovering an open label: hand cursor, highlight colour and bold; leaving restores them.
    void LShowFAQMouseEnter(QLabel* label);
    void LShowFAQMouseLeave(QLabel* label);

    // --- Language -------------------------------------------------------------------------
    // Registers what applying the language asks of the page: the texts "CompendiumUrl1" ..
    // "CompendiumUrl5" (the compendium's address in the current language, empty when it has none).
    void RegisterHandlers(THandlerRegistry& handlers);

    // The texts the page shows; the built-in ones unless a test gives its own.
    const MiniFaqTable* Texts = &BuiltInMiniFaq();
    CompendiumUrlList CompendiumUrls;
    int CompendiumNr = 0;

    // --- Controls -------------------------------------------------------------------------
    QLabel* LMiniFAQs;
    QLabel* LMFAQ_measuringWP;
    QLabel* LMFAQ_ImprovingWP;
    QLabel* LMFAQ_SetupNewTank;
    std::array<TLinkLabel*, kMiniFaqUsedEntries> MFaqLabels{}; // MFaq_WW01 .. MFaq_NewTank06, entries 1..22
    QLabel* LFAQs;
    TLinkLabel* LShowFAQ_Balling;
    TLinkLabel* LShowFAQ_Balling2;
    TLinkLabel* LShowFAQ_WP;
    TLinkLabel* LShowFAQ_Anemones;
    TLinkLabel* LShowFAQ_Algae;
    TLinkLabel* LShowFAQ_Monsters;
    TLinkLabel* LPDFProblems;
    // Open and download pictures, compendium 1..5 (Dosing, WP, Anemones, Pl1, Pl2).
    std::array<TImage*, kCompendiumCount> OpenImages{};
    std::array<TImage*, kCompendiumCount> DownloadImages{};
    TFAQ_LangSel* FAQ_LangSel;

private:
    TLinkLabel* addOpenLabel(QWidget* page, const char* name, int nr);
    void saveCompendium(const QString& url);

    QWidget* page_;
    AppState& state_;
    IInfoForm* infoForm_;
};
