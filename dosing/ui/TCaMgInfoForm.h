#pragma once
// The information form of the one-off correction: what the correction adjusts, the critical
// values after dosing (red when one is explicitly low or high) and whether the targets are met
// (red when one is missed). Refilled from a correction's result before each showing.
#include <QDialog>

#include "core/ui/DosingCalls.h"
#include "dosing/OneOffCorrection.h"

class QLabel;
class QPlainTextEdit;

class TCaMgInfoForm : public QDialog, public ICaMgInfo {
    Q_OBJECT
public:
    explicit TCaMgInfoForm(QWidget* parent = nullptr);
    QLabel *LProgInfos, *LProgWarnings, *LAttainWarnings;
    QPlainTextEdit *MemoCaMgInfo, *MemoCaMgWarnings, *MemoAttainWarnings;

    // The texts of the current language and the memos of a correction.
    void Fill(const TOneOffResult& r);
    // Fills the form and shows it modally.
    int ShowFor(const TOneOffResult& r) override;
};
