#pragma once
// The measurement grid full screen: a second view on the grid's model, maximised, in the main
// grid's layout, the last column taking the width the others leave. A double-click on a data
// row closes it and hands the row's record on.
#include <QDialog>

class TWPGridModel;
class TWPGridFilterModel;
class TWPGridView;

class TFormFSWPChart : public QDialog {
    Q_OBJECT
public:
    TFormFSWPChart(TWPGridModel* grid, TWPGridFilterModel* filter, QWidget* parent = nullptr);
    TWPGridView* SGridWPFullscreen;
    // The column widths, fonts and header of the main grid.
    void takeLayout(const TWPGridView& main);

Q_SIGNALS:
    void recordChosen(int recordIndex);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fillWidth();
};
