/*
 * Fills a table with one row per tank, in the order of the tank list, so that a row number is also
 * a tank index. Each show event refills it through FormShow, and a click passes its row to
 * SGTankSelectorSelectCell, which selects the tank, runs the change and closes the window.
 * TankSelectLock in the tanks model ties the two together: a choice sets it, and the end of
 * FormShow releases it.
 */
#include "core/ui/TTankQSelectorForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/Units.h"
#include "core/ui/Artwork.h"
#include "core/AppState.h"
#include "core/ui/PageContext.h"
#include "core/ui/TanksModel.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"

TTankQSelectorForm::TTankQSelectorForm(TPageContext& ctx, TTanksModel& tanks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint), Ctx(ctx), Tanks(tanks) {
    setObjectName(QStringLiteral("TankQSelectorForm"));
    setModal(true);
    setFixedSize(460, 300);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new TImage(this);
    picture->setObjectName(QStringLiteral("ImgTankQSelector"));
    picture->setPicture(Artwork::Tank(true));
    top->addWidget(picture);
    LTankChangerHeadr = new QLabel(this);
    LTankChangerHeadr->setObjectName(QStringLiteral("LTankChangerHeadr"));
    SetTextStyle(LTankChangerHeadr, u"font-size: 15px; font-weight: bold; color: #1c4e80;");
    top->addWidget(LTankChangerHeadr, 1);
    v->addLayout(top);
    SGTankSelector = new QTableWidget(0, 3, this);
    SGTankSelector->setObjectName(QStringLiteral("SGTankSelector"));
    SGTankSelector->horizontalHeader()->hide();
    SGTankSelector->verticalHeader()->hide();
    SGTankSelector->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGTankSelector->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGTankSelector->setSelectionMode(QAbstractItemView::SingleSelection);
    SGTankSelector->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->addWidget(SGTankSelector, 1);
    // The signal gives row before column, while the handler takes column before row, so the
    // arguments are swapped here.
    connect(SGTankSelector, &QTableWidget::cellClicked, this, [this](int row, int col) { SGTankSelectorSelectCell(col, row); });
}

void TTankQSelectorForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TTankQSelectorForm::FormShow() {
    AppState& S = Ctx.State;
    const int current = Tanks.ItemIndex();
    const int n = S.TankCount;
    SGTankSelector->clearContents();
    SGTankSelector->setRowCount(n);
    // With no valid current tank the name stays empty and the title ends in "[]".
    const QString currentName = current >= 0 && current < n ? S.TankList[static_cast<size_t>(current)].name : QString();
    setWindowTitle(UiText(900) + QStringLiteral("[") + currentName + QStringLiteral("]"));
    auto volume = [&S](double litres) {
        // Gallons get one decimal and litres none, so 250.4 litres read "250 [l]".
        return S.Units.System == 2 ? FormatRealFixed(Liter2Gal(litres), 1) + QStringLiteral(" [gal]")
                               : FormatRealFixed(litres, 0) + QStringLiteral(" [l]");
    };
    for (int i = 0; i < n; ++i) {
        const TTAnkRec& t = S.TankList[static_cast<size_t>(i)];
        SGTankSelector->setItem(i, 0, new QTableWidgetItem(t.name));
        SGTankSelector->setItem(i, 1, new QTableWidgetItem(volume(t.Vol)));
        SGTankSelector->setItem(i, 2, new QTableWidgetItem(volume(t.WWvol)));
        // The current tank is hidden, not left out, because leaving it out would shift the rows
        // below it away from their tank indexes. Passing the comparison for every row also brings
        // back a row hidden at an earlier showing.
        SGTankSelector->setRowHidden(i, i == current); // only the other tanks are seen
    }
    // The name 80 % of the width, each volume 10 %, but never narrower than the volumes it shows
    // (gallons with a decimal need more): the name gives way.
    const int w = SGTankSelector->viewport()->width();
    int volumes[2];
    for (int c = 1; c <= 2; ++c) {
        // The cast is needed because QTableView declares sizeHintForColumn protected, while the
        // base class has it public.
        volumes[c - 1] = std::max(static_cast<int>(std::nearbyint(w * 0.1)), static_cast<QAbstractItemView*>(SGTankSelector)->sizeHintForColumn(c));
        SGTankSelector->setColumnWidth(c, volumes[c - 1]);
    }
    // With a viewport of 440 and volumes that need 70 each, the name gets min(352, 440 - 140) =
    // 300. The inner maximum keeps the width from going negative when the volumes alone fill the
    // table.
    SGTankSelector->setColumnWidth(0, std::min(static_cast<int>(std::nearbyint(w * 0.8)), std::max(0, w - volumes[0] - volumes[1])));
    SGTankSelector->clearSelection();
    LTankChangerHeadr->setText(UiText(895));
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    // Released last, once the rows match the tank list again.
    Tanks.TankSelectLock = false;
}

// The column is ignored, since a click anywhere in a row means that tank. A click while the lock
// is set, or on a row outside the model's count, does nothing.
void TTankQSelectorForm::SGTankSelectorSelectCell(int /*ACol*/, int ARow) {
    if (Tanks.TankSelectLock) return;
    if (ARow < 0 || ARow >= Tanks.count()) return;
    // The lock stays set until the next showing, so selections reported while closing switch nothing.
    Tanks.TankSelectLock = true;
    // ChangeTanks gets no index, so the selection has to be made before it.
    Tanks.SelectTank(ARow);
    Tanks.ChangeTanks();
    close();
}

void TTankQSelectorForm::keyPressEvent(QKeyEvent* e) {
    // Escape goes through close(), as a choice does, and not through QDialog's own reject().
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
