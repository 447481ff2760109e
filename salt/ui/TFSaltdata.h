#pragma once
// The product list window: every product of the salt list with its picture, name, amount per
// litre, Ca, Alk, Mg and note, narrowed by a name filter and by hiding outdated products. A
// click or Enter on a row picks it; Escape closes the window without a pick.
#include <QDialog>
#include <QString>

#include "core/Units.h"
#include "salt/SaltProducts.h"

class QCheckBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class TImage;
class TLinkLabel;
struct TImageLists;

class TFSaltdata : public QDialog {
    Q_OBJECT
public:
    TFSaltdata(const TImageLists& images, QWidget* parent);

    QLineEdit* ESGFilter;
    TImage* ImgDelFilter;
    QCheckBox* CBHideOutdatedMixtures;
    QTableView* SGSaltTable2;
    QStandardItemModel* Model;
    TLinkLabel* WebLsaltMissing;

    // Shows the products of the list with the current one selected; the picked item of the
    // list, or -1 when the window was closed without a pick (or the list is empty).
    int Execute(const TSaltList& list, TOwnSalts own, int currentSaltNr, const TUnitChoice& units);

    void FormShow();
    // The filter by name and the outdated box; the selected row stays selected when visible.
    void PaintFilter(int Scroll2SelectedRow = 0);
    void ESGFilterChange();
    void CBHideOutdatedMixturesClick() { PaintFilter(); }
    void ImgDelFilterClick();
    // Picks data row `row` (0-based in the grid); a row without a place picks nothing.
    void SGSaltTable2ClickCell(int row);
    void WebLsaltMissingClick();
    // The address of the samples document in the current language.
    QUrl SamplesDocumentUrl() const;
    // The first data row shown at the top, and the selected one (0-based; -1 none).
    int topRow() const;
    int selectedRow() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fillGrid();
    void selectRow(int row);
    bool outdatedHidden(int row) const;

    const TImageLists& images_;
    const TSaltList* list_ = nullptr;
    TOwnSalts own_;
    int currentSaltNr_ = -1;
    TUnitChoice units_;
    int picked_ = -1;
};
