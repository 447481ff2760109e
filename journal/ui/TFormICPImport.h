#pragma once
// The import of a laboratory's ICP water analysis into the current tank's measurement log: the
// laboratory, its analysis identifier checked as it is typed, and the import that fetches the
// analysis, asks for its date (and again for an analysis imported before) and adds the record.
#include <QDialog>
#include <functional>

#include "core/MeasurementRec.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TImage;
class TRadioGroup;
struct TImageLists;
struct TPageContext;

class TFormICPImport : public QDialog {
    Q_OBJECT
public:
    TFormICPImport(TPageContext& ctx, const TImageLists& images, QWidget* parent = nullptr);

    // The journal shows the log again after an import (its grid keeps its row, the selection and
    // the grid's visibility follow).
    std::function<void()> RepaintJournal = [] {};

    // --- Controls ---
    QLabel* LICPExplanation;
    TRadioGroup* RGICPVendor;
    TImage* ImgICPVendorLogo;
    QLabel* LICPID;
    QLineEdit* EICP_ID;
    TImage* ImgCorrectAnalysisIDFormat;
    QLabel *LAnalysisRejected, *LOnlyNumbers, *LIDIsIncomplete;
    QPushButton* BtnStartImport;

    // --- The Part's operations ---
    void FormShow();
    void RGICPVendorClick();
    void EICP_IDChange();
    void BtnStartImportClick();
    // The laboratory chosen, 1..3.
    int Vendor() const;

    // The previous request was refused: the next identifier check shows it.
    bool Rejected = false;

private:
    TPageContext& ctx_;
    const TImageLists& images_;
    TMeasurementRec pending_; // the record of the last reply, added only once confirmed
};
