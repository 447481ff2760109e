#pragma once
// The first-start wizard: four pages of the main page control (language and terms of use; the
// takeover of existing data or an account; units and the first tank; the closing page). Every
// way through it resumes the start-up chain, which ends in the main menu. While it runs
// IsFirstStart is set, so closing the window saves nothing.
#include <QObject>
#include <QPoint>
#include <QString>
#include <array>
#include <functional>

#include "core/TankRec.h"
#include "core/ui/Page.h"
#include "core/ui/WizardCalls.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TComboBox;
class TFDisclaimer;
class TFloatSpinEdit;
struct TPageContext;
class TImage;
class TRadioGroup;

// The values of the other pages that the first tank takes over: the standard targets of the
// targets tab, the salting page's temperature and water-change choice, the actual values and
// correction choices of the Ca/Alk/Mg pages, and the tap water of the tanks tab.
struct TFirstTankPageValues {
    double MyStdSal = 34.8, MyStdDens = 1.0232, MyStdCond = 52.8, MyStdDensRel = 1.0262;
    double SESWTemp = 25.0, SESWTempF = 77.0;
    bool CBSaltAdaptCAM = false;
    double SEActualCa = kStartCaActual, SEActualMG = kStartMgActual, SEActualAlkdKH = kStartAlkActual;
    bool CBCa = false, CBAlk = false, CBMg = false;
    double SE_TapwaterCa = 0, SE_TapwaterMg = 0, SE_TapwaterKH = 0;
};

// What the new-tank form is given for the first tank (volumes in litres).
struct TFirstTankRequest {
    QString Name;
    double Litres = 0;
    double WaterChangeLitres = 0;
    int SalinityForm = 0; // the salinity input format the new tank takes (PresetInputFormatSalinity)
};

// The calls the wizard makes into the other subsystems. Each one that is not built yet does the
// honest minimum: nothing is pretended to have happened.
struct TWizardHooks {
    // The salinity input format (RGInputFormatSalinity, 0 psu .. 3 relative density) and the
    // alkalinity unit (CInputAlkalinity, 0 dKH, 1 meq/l, 2 ppm) of the tanks tab. Default: the
    // alkalinity unit of the process takes the choice.
    std::function<void(int salinityForm, int alkalinityItem)> SetInputFormats;
    // The values the first tank takes from the other pages. Default: their start values.
    std::function<TFirstTankPageValues()> PageValues;
    // Adds the first tank through the new-tank form (its add mode, the name check, the slot and
    // the tank chooser); true when the chooser holds the tank. Default: no tank is created.
    std::function<bool(const TFirstTankRequest&)> AddFirstTank;
    // Uploads the tanks when logged in and writes the settings file. Default: the settings file.
    std::function<void()> SaveIniAndSychronize_tanks_2Nimbo;
    // The file dialog of the backup takeover: the chosen file, or empty when cancelled.
    std::function<QString()> ChooseBackupFile;
    // Restores the chosen backup into the default data folder; true on success. Reports every
    // failure itself. Default: nothing is restored.
    std::function<bool(const QString& file)> LoadBackupAtStartup;
    // The account routes of the sync service: the takeover login, the registration and the
    // password reset. Default: the wizard's own routes through the account of settings tab 1.
    std::function<void()> BtnLoginNimbo_Startup02Click;
    std::function<void()> BtnRegisterNimbo_Startup02Click;
    std::function<void()> BtnStartup02ForgotPWClick;
};

class TFirstStartWizard : public QObject, public TPage, public IFirstStartWizard {
    Q_OBJECT
public:
    // Builds the four pages into the main window's page control.
    explicit TFirstStartWizard(TPageContext& ctx);

    TWizardHooks Hooks;
    // The terms-of-use form, made the first time it is shown.
    TFDisclaimer& Disclaimer();
    // Where the wizard last put the mouse pointer (screen coordinates).
    QPoint WizardPointerPoint;

    // --- Page 38: language and terms of use ---
    std::array<TImage*, 7> ImgFlag{}; // ImgFlag1 (German) .. ImgFlag7 (Italian)
    QFrame* FrameFlags;
    QLabel* LWelcomeTxt;
    QLabel* Label112;
    QLabel* LStartup01Info;
    QCheckBox* CBDisclamerOK;
    QPushButton* BtnStartUp01;
    QPushButton* BtnShowDisclaimer;

    // --- Page 39: data takeover ---
    QLabel* LStartup2_Header;
    QLabel* LStartup02_Text00;
    QLabel* LStartup02_Text00Hint;
    TRadioGroup* RGStartup02_KorviID;
    QGroupBox* GBStartup02_LoginNimbo;
    QLineEdit* EStart02_LoginEMail;
    QLineEdit* EStart02_LoginPW;
    TImage* ImgStartup02_LoginPW;
    QPushButton* BtnLoginNimbo_Startup02;
    QPushButton* BtnStartup02ForgotPW;
    QLabel* LStartup02_MustBeEmail;
    TImage* ImgStartup02_MustBeEmail;
    QLabel* LStartup02_LoginError;
    TImage* ImgStartup02_LoginError;
    QGroupBox* GBStartup02_LoadWinVerBackup;
    QLabel* LStartup02_LoadBackupInfo;
    QPushButton* BtnStartup02_LoadBackup;
    QGroupBox* GBStartup02_Register;
    QLabel* LStartup02_RegisterText01;
    QGroupBox* GBSTartup02_RegisterData;
    QLineEdit* EStartUp02_RegisterEMail;
    QLineEdit* EStartUp02_RegisterPW;
    QLineEdit* EStartUp02_RegisterPW2;
    TImage* ImgStartup02_RegisterPW1;
    TImage* ImgStartup02_RegisterPW2;
    QLabel* LStartup02_PWDifferent;
    TImage* ImgStartup02_PWDifferent;
    QLabel* LStartup02_MustBeEmailReg;
    TImage* ImgStartup02_MustBeEmailReg;
    QPushButton* BtnRegisterNimbo_Startup02;
    QLabel* LStartup2_ErrorMsg;
    TImage* ImgStartup2_ErrorMsg;
    QPushButton* BtnSkipNimboRegister;

    // --- Page 41: units and the first tank ---
    QLabel* LStartup4_Header;
    QLabel* LStartup4_Txt00;
    QGroupBox* GBSartup04_1;
    TComboBox* ComboStartUp4UnitSystem;
    QLabel* LStartup4_Txt01_a;
    TComboBox* ComboStartUp4SalinityTool;
    TComboBox* ComboStartUp4AlcalinityTool;
    TImage* ImgStartup04Checked1;
    QGroupBox* GBSartup04_2;
    QLabel* LStartup4_Txt02_a;
    TFloatSpinEdit* SEStartUp04TankVol;
    QLabel* LStartUp04TankVolUnit;
    TFloatSpinEdit* SEStartUp04WWVol;
    QLabel* LStartUp04WWVolUnit;
    QLineEdit* EStartup04_TankName;
    QLabel* LStartup4_Txt02_b;
    TImage* ImgStartup04Checked2;
    QPushButton* BtnStartUp04;

    // --- Page 42: the closing page ---
    QLabel* LStartUp5;
    TImage* ImgStartUp5;

    // --- Handlers ---
    void ImgFlagClick(int language);
    void CBDisclamerOKClick();
    void BtnShowDisclaimerClick();
    void ImgShowDisclaimerClick() override;
    void BtnStartUp01Click();
    void RGStartup02_KorviIDClick();
    void EStart02_LoginEMailChange();
    void EStartUp02_RegisterEMailChange();
    void BtnStartup02_LoadBackupClick();
    // The account routes: the takeover login (page 42 when the account holds tanks), the new
    // account (page 41, or the login when it exists), the password reset.
    void BtnLoginNimbo_Startup02Click();
    void BtnRegisterNimbo_Startup02Click();
    void BtnSkipNimboRegisterClick();
    void PaintStartUp4GUI();
    void ComboStartUp4UnitSystemChange();
    void ComboStartUp4SalinityToolChange();
    void ComboStartUp4AlcalinityToolChange();
    void SEStartUp04TankVolChange();
    void SEStartUp04WWVolChange();
    void EStartup04_TankNameChange();
    void BtnStartUp04Click();

    // Puts FrameFlags around the flag of the current language.
    void PlaceFrameFlags();
    // The wizard pages' own texts in the current language (used until the window's language
    // application is wired, which covers these controls as well).
    void PaintTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLanguagePage(QWidget* page);
    void buildTakeOverPage(QWidget* page);
    void buildUnitsPage(QWidget* page);
    void buildEndPage(QWidget* page);
    void applyLanguage();
    // Puts the pointer just below the list's left edge, opens the list and gives it the focus.
    void leadTo(TComboBox* list);

    TPageContext& ctx_;
    TFDisclaimer* disclaimer_ = nullptr;
};
