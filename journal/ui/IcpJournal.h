#pragma once
// The journal page's ICP buttons: the import of a laboratory's analysis (its form made on first
// use), and the laboratory's report of the selected imported measurement, shown while one row of
// such a measurement is selected.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "core/ui/Page.h"

class QPushButton;
class QTemporaryFile;
class QWidget;
class TFormICPImport;
class WaterParamsPage;
struct TImageLists;
struct TPageContext;

class TIcpJournal : public QObject, public TPage {
    Q_OBJECT
public:
    TIcpJournal(TPageContext& ctx, WaterParamsPage& journal, QWidget* page, const TImageLists& images);
    ~TIcpJournal() override;

    QPushButton* BtnAddNewICPResult;
    QPushButton* BtnOpenICP;

    // The import form, made the first time it is asked for.
    TFormICPImport& ImportForm();

    // With a tank chosen: the import form, modally.
    void BtnAddNewICPResultClick();
    // The report of the record in the button's tag: laboratory 1's page in the browser,
    // laboratory 2's PDF fetched into a private temporary file that the desktop opens; nothing
    // for laboratory 3.
    void BtnOpenICPClick();
    // The grid's selection: the report button shows for one selected row of an imported record.
    void SGridChangeSelection(int recordIndex, bool oneRow);
    // The private copies of the reports opened so far (removed when the program ends).
    QStringList ReportFiles() const;

    void tankShown(int TI) override;
    void clear() override;
    void retranslate() override;

private:
    TPageContext& ctx_;
    WaterParamsPage& journal_;
    const TImageLists& images_;
    std::unique_ptr<TFormICPImport> form_;
    std::vector<std::unique_ptr<QTemporaryFile>> reports_;
};
