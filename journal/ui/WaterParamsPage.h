#pragma once
// Main page 0, the measurement log of the current tank: the grid with its four views, the
// hide-empty box and the text filter, the chart and full-screen buttons, and the grid's context
// menu (new entry, edit, delete, copy to the clipboard, the workbook export). What the entry
// form, the ICP import and the documentation pictures add to the page reaches them through the
// signals below.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/ui/JournalCalls.h"
#include "core/ui/PageContext.h"
#include <QPixmap>
#include <QVector>

#include "journal/WPCharts.h"
#include "journal/WPGrid.h"
#include "journal/ui/TWPGraphicForm.h"
#include "core/ui/Page.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;
class TBadge;
class TSaltingModel;
class TComboBox;
class TImage;
class TWPGridView;
class TFormFSWPChart;
struct TImageLists;

class WaterParamsPage : public QObject, public TPage, public IJournal {
    Q_OBJECT
public:
    // salting: whose salinity input format the grid shows.
    WaterParamsPage(TPageContext& ctx, const TSaltingModel& salting, QWidget* page, const TImageLists& images);
    ~WaterParamsPage() override;

    // What the page reads of other pages, wired where the pages are made.
    struct TInputs {
        std::function<double()> RelDensTemp = [] { return 25.0; };    // reference temperature of relative densities
        std::function<int()> SalinityInputFormat = [] { return 0; };  // item of the salinity input format
        std::function<int()> ScreenScalePercent = [] { return 100; };  // the display scale
        std::function<QString()> RelDensityAxisTitle = [] { return QString(); }; // the salinity page's label
        std::function<TWPChartTargets()> ChartTargets = [] { return TWPChartTargets{}; }; // the targets page's ranges
    } Inputs;

    // --- Controls ---
    QLabel* LWPandDocu;
    TImage* ImgNimboIconDocu;
    QPushButton* BtnAddNewWP;
    TComboBox* CBoxDocuGridDisplay;
    QCheckBox* CBHideEmptyWPs;
    QPushButton* BtnWPShowDiagramm;
    QPushButton* BtnFullScreen;
    QFrame* PanWPGridFilter;
    TImage* ImgWPGridFilter;
    QLineEdit* EWPGridFilter;
    TImage* ImgWPGridDelFilter;
    QLabel* LWBGridFilterIsActive;
    TBadge* SIWaterparameters;
    TWPGridView* SGridWP;
    QLabel* LWPChartMenueInfo;
    TImage* ImgEnterWPsHere;
    QLabel* LEnterWPsHere;
    QMenu* PopupWP;
    QAction *AddWP, *EditWP, *DeleteWP, *CopyClp, *CopyClpValues, *SaveAsExcel;

    TWPGridModel Grid;
    TWPGridFilterModel GridFilter{&Grid};
    // The chart window's choices, position and size, kept in the settings file.
    TWPChartWindowSettings ChartSettings;

    // The selection the last right click on a data row found (grid rows, view order).
    struct TRememberedSelection {
        int firstRow = -1;
        int count = 0;
        int recordIndex = -1;
    } Remembered;

    // --- The Part's operations ---
    void PaintWPChart();
    void ColFilterWPChart(int SetRow2WP, const QString& wp_uid);
    // After an entry was saved: the chart, the filter on the grid's current row, the pictures.
    void PaintLogAfterSave();
    void PaintWPGridHeader();
    void UpdateWPGridUnits();
    void PaintWPButtons(bool MyBool);
    void PaintDocuGUI();
    int ShownMeasurementCount() const override { return Grid.ShownMeasurementCount(); }
    int FilteredMeasurementCount() const { return GridFilter.FilteredMeasurementCount(); }
    // The record a new entry starts from: the grid's selected row, or its first data row when
    // no data row is selected; 0 when the grid shows none.
    int StartRecordOfNewEntry() const override;

    // --- Handlers ---
    void CBoxDocuGridDisplayChange();
    void CBHideEmptyWPsClick();
    void EWPGridFilterChange();
    void ImgWPGridDelFilterClick();
    void SGridWPClickCell(int column);
    void SGridChangeSelection(int topRow, int bottomRow);
    void SGridWPRightClickCell(int gridRow, const QPoint& globalPos);
    void DeleteWPClick();
    void CopyClpClick() { copyRow(false); }
    void CopyClpValuesClick() { copyRow(true); }
    void SaveAsExcelClick();
    void BtnWPShowDiagrammClick();
    void BtnFullScreenClick();
    // Appends a note of another page as a comment-only measurement, saves, uploads and repaints;
    // false when the list is full or the save failed (its notice has said why).
    bool AppendCommentMeasurement(const QString& text, bool correctDateTime);

    // The right part of the page beside the grid, where the documentation pictures are.
    QRect DocuPicsArea() const;

    TWPGraphicForm* chartForm();
    TFormFSWPChart* fullScreenForm();

Q_SIGNALS:
    // The entry form's seams: a new entry (the button and the menu item), the edit of the
    // remembered selection (the menu item) and of one record (a double-click on a data row).
    void AddNewWPRequested();
    void EditWPRequested();
    void EditRecordRequested(int recordIndex);
    // The selection changed: the top row's record and whether one row alone is selected.
    void SelectionChanged(int recordIndex, bool oneRow);
    // PaintDocuGUI ran: the documentation pictures' pane follows.
    void DocuGUIPainted();

private:
    void build(QWidget* page, const TImageLists& images);
    void copyRow(bool valuesOnly);
    std::vector<int> rememberedRecords() const;
    TWPGridInputs gridInputs() const;

    TPageContext& ctx_;
    const TImageLists* images_;
    std::unique_ptr<TWPGraphicForm> chartForm_;
    std::unique_ptr<TFormFSWPChart> fullScreen_;
    QWidget* page_;
};
