#pragma once
// The quick tank selector: a small modal window listing the other tanks; a click on one makes it
// current and closes the window.
#include <QDialog>

class QLabel;
class QTableWidget;
class TTanksModel;
struct TPageContext;

class TTankQSelectorForm : public QDialog {
    Q_OBJECT
public:
    TTankQSelectorForm(TPageContext& ctx, TTanksModel& tanks, QWidget* parent);

    QLabel* LTankChangerHeadr;
    QTableWidget* SGTankSelector;

    void FormShow();
    void SGTankSelectorSelectCell(int ACol, int ARow);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TPageContext& Ctx;
    TTanksModel& Tanks;
};
