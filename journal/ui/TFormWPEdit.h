#pragma once
// The measurement entry form: a check box and a value edit for each of the 61 parameters on two
// pages (basic parameters, ICP elements), the salinity in the form the tank's tool reads, red
// marks and small gauges against the user's limits, the comment, the date and time, the preview
// of the reference-solution correction, links into the knowledge base and the copy of the values
// into the salt and Ca/Alk/Mg calculators. One form, created once; AddNewWP and EditWPClick
// prepare it and FormShow completes each opening. The rules live in journal/EntryForm.
#include <QDialog>
#include <QHash>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "core/ui/JournalCalls.h"
#include "core/ui/PageContext.h"
#include "journal/EntryForm.h"

class QCheckBox;
class TDateField;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
class TWPGauge;
class TFormHannaChecker;
class TTargetsSheetModel;
struct TPhotometerWrite;
struct TImageLists;

class TFormWPEdit : public QDialog, public IEntryForm {
    Q_OBJECT
public:
    // targets: whose limit lines the gauges draw.
    TFormWPEdit(TPageContext& ctx, const TTargetsSheetModel& targets, const TImageLists& images);
    ~TFormWPEdit() override;

    // What the form reads of the pages around it, wired where the pages are made.
    struct TInputs {
        std::function<int()> SalinityInputFormat = [] { return 0; };     // the salinity input format
        std::function<QString()> SalinityInputFormatText = [] { return QString(); }; // its name
        std::function<QString()> RelDensityUnitText = [] { return QString(); };      // the unit of a relative density
        std::function<double()> RelDensTemp = [] { return 25.0; };       // its reference temperature (°C)
        std::function<TEntryLimits()> Limits = [] { return TEntryLimits{}; }; // the targets sheet
        std::function<TRefCalibration()> Calibration;                     // settings tab 6
        std::function<void()> CheckReferenceSolutionSettings;             // settings tab 6, without a tank update
        std::function<int()> StartRecord = [] { return 0; };             // the grid's record a new entry starts from
        std::function<int()> ShownMeasurementCount = [] { return 0; };
        // An entry was saved: the journal shows the log again (its chart, filter and pictures, the
        // grid on the row it was on) and the pages that show the latest values are told.
        std::function<void()> MeasurementSaved = [] {};
        // The Ca/Alk/Mg status page takes the entry's calcium, alkalinity (dKH) and magnesium as typed.
        std::function<void(double ca, double dkh, double mg)> CopyToCaAlkMg;
    } Inputs;

    // The composed names of the slot controls: "CBWP", "EWP", "LWP", "LWPU" + WpId, found
    // without regard to case; nullptr when the form has none.
    QObject* WPControl(const QString& prefix, int wpId) const;
    template <typename T>
    T* WPControlAs(const QString& prefix, int wpId) const {
        return qobject_cast<T*>(WPControl(prefix, wpId));
    }
    // The controls of a slot.
    QCheckBox* CheckBoxOfSlot(int slot) const;
    TFloatSpinEdit* EditOfSlot(int slot) const;

    // --- Controls ---
    QTabWidget* PControlMeasurements;
    QWidget *TS_WP, *TS_AdditionalWP;
    TFloatSpinEdit *EWp6Alk, *EWp6PPM, *EWp13Fah, *EWP60Fract;
    QLabel* LSalDisplay;
    QLabel *LWP_Remark, *LSaveDate;
    QPlainTextEdit* MWPComment;
    QToolButton* SButtonErase;
    QCheckBox *CBSaveWP, *CBSaveComment;
    TDateField* WPCalPanel;
    QPushButton* BtnResetCalPanel;
    QTimer TimerCalPanel;
    QPushButton* BtnSaveWPs;
    QPushButton* BtnTimer;
    QGroupBox* GBCopyValues;
    QCheckBox* CBAutoCopyWW;
    QPushButton *BtnCopySaltCalc, *BtnCopyCaMg;
    QPushButton *BtnHannaN2, *BtnHannaPO4, *BtnHannaCa, *BtnHannaAlk;
    QPushButton *BtnWP_MarkAll, *BtnWP_UnMarkAll, *BtnWP_MarkAllAdditional, *BtnWP_UnMarkAllAdditional;
    QLabel *LWPCorrection01, *LWPCorrection02;
    TImage *ImgWPCorrection, *ImgWPCorrectionWarn;
    QPushButton* BtnChangeReferenceSolSettings;
    TImage *ImgN3Cor, *ImgPO4Cor, *ImgCaCor, *ImgAlkCor, *ImgMgCor, *ImgKCor, *ImgStroCor;
    QLabel* LWPAnnotation;
    TLinkLabel* LFMKnowledgeBase;
    TImage* ImgFMKnowledgeBase;
    // The gauges, in the order of EntryGauges().
    std::array<TWPGauge*, 13> Gauges{};

    // --- Form state beside the controls ---
    int SalinityState = 0;
    double EntrySalinityPsu = 0;
    std::array<QString, 101> KbUrls;
    int CorrectionCount = 0;
    QString CorrectionList;
    bool BulkChecking = false;
    bool SaveWPsDefault = true, SaveCommentDefault = true;

    // --- The preparing steps ---
    // A new entry from the grid's selected record or the defaults; nothing without a tank.
    void AddNewWP() override;
    // The edit of the grid's remembered selection (one row only).
    void EditWPClick(int recordIndex, int selectedRows) override;
    // The edit of one record (a double-click on a data row of the grid or the full-screen grid).
    void EditRecord(int recordIndex) override;
    // Shows the prepared form modally (FormShow first).
    int ShowForm();

    // --- The Part's operations ---
    void FormShow();
    void UpdateInputFormat();
    void CheckWP();
    void PaintCorrectionGUI();
    void CBWPClick(int slot);
    void EWPChange(int slot);
    void EWp6AlkChange();
    void EWp6PPMChange();
    void EWp13FahChange();
    void EWP60FractChange();
    void MarkAll(int category, bool checked);
    void MWPCommentChange();
    void SButtonEraseClick();
    void BtnResetCalPanelClick();
    void WPCalPanelClick() { TimerCalPanel.stop(); }
    void LWPClick(int wpId);
    void LFMKnowledgeBaseClick();
    void BtnCopySaltCalcClick();
    void BtnCopyCaMgClick();
    void BtnChangeReferenceSolSettingsClick();
    void BtnSaveWPsClick();
    // A photometer button (slot 1, 5, 4 or 6): checks the slot's box and shows the converter
    // with the tester and the display of the slot's value.
    void BtnHannaClick(int slot);
    TFormHannaChecker& HannaChecker();

    // The form's state as the controls hold it, and a state into the controls.
    TEntryFormState ReadState() const;
    void WriteState(const TEntryFormState& s);

    // A limit of the targets sheet changed: the gauge of the slot draws its line there.
    void TargetLimitChanged(int slot, bool upper, double value);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build(const TImageLists& images);
    QWidget* buildSlotPage(int category);
    void paintGaugeLines();
    void paintGaugePoint(int slot);
    void correctionHint(int slot);
    void alkalinityTwinChanged(int unit);
    void writeSalinityReading(double value);
    int alkalinityUnit() const;
    int unitSystem() const;
    bool editing() const { return Tag != 0; }
    QString slotUnitText(int slot) const;
    void takePhotometerValue(const TPhotometerWrite& w);
    std::unique_ptr<TFormHannaChecker> hanna_;
    const TImageLists& images_;

    TPageContext& ctx_;
    QHash<QString, QObject*> byLowerName_;
    std::array<QCheckBox*, kEntrySlots + 1> cb_{};
    std::array<TFloatSpinEdit*, kEntrySlots + 1> edit_{};
    std::array<QLabel*, kEntrySlots + 1> unit_{};
    std::array<TLinkLabel*, kEntrySlots + 1> label_{};
    bool preparing_ = false; // the preparing steps set the boxes: no question asked
    bool clockSetting_ = false; // the program, not the user, sets the date and time
    // The date and time set by the program (the clock, the preparing steps, the reset button).
    void setCalPanel(const QDateTime& when);
    bool mirroring_ = false; // a twin editor is being written

public:
    int Tag = 0; // 0 a new measurement, n editing record n
};
