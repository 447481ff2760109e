/*
 * Shows five stars with their feature texts and a container count for the recipe currently chosen
 * on the settings page. The constructor only places the labels; showEvent calls FormShow, which
 * reads the page's recipe list and features afresh at each showing. The form keeps nothing of its
 * own but the number of the recipe shown.
 */
#include "dosing/ui/TFormBallingFeatures.h"

#include <QLabel>

#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
// The five feature texts fill rows 1105 to 1109, directly before the container row.
constexpr int kRowCaption = 1104, kRowFirstFeature = 1105, kRowContainers = 1110;
} // namespace

TFormBallingFeatures::TFormBallingFeatures(RecipeSettingsPage& page, const TImageLists& pictures, QWidget* parent)
    : QDialog(parent), page_(page), pictures_(pictures) {
    setObjectName(QStringLiteral("TFormBallingFeatures"));
    setModal(true);
    setFixedSize(560, 200);
    // Lines are 28 pixels apart: the fifth star starts at 12 + 28 * 4 = 124 and ends at 148, clear
    // of the count label at 160.
    for (int i = 0; i < 5; ++i) {
        ImgFeature[static_cast<size_t>(i)] = named(new QLabel(this), QStringLiteral("ImgFeature%1").arg(i + 1));
        ImgFeature[static_cast<size_t>(i)]->setGeometry(12, 12 + 28 * i, 23, 24);
        LFeature[static_cast<size_t>(i)] = named(new QLabel(this), QStringLiteral("LFeature%1").arg(i + 1));
        LFeature[static_cast<size_t>(i)]->setGeometry(44, 14 + 28 * i, 504, 20);
    }
    LContainerCount = named(new QLabel(this), "LContainerCount");
    LContainerCount->setGeometry(12, 160, 536, 24);
    SetTextStyle(LContainerCount, u"font-weight: bold;");
}

void TFormBallingFeatures::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TFormBallingFeatures::FormShow() {
    setWindowTitle(UiText(kRowCaption));
    QStringList entries;
    for (int i = 0; i < page_.ComboR_CAMRecipeType->count(); ++i) entries << page_.ComboR_CAMRecipeType->itemText(i);
    // The list position is turned into a recipe number with the help of the entries; a negative
    // number leaves all five stars empty.
    shown_ = ItemIndex2CAM_Nr(entries, page_.ComboR_CAMRecipeType->ItemIndex());
    const TCamRecipeFeatures& f = page_.Features();
    const TImageList& stars = pictures_.IlStartLitUnlit; // "Star00" empty, "Star01" filled
    for (int i = 0; i < 5; ++i) {
        // The sign test must come first, since -1 cast to size_t would index far outside the
        // table.
        const bool set = shown_ >= 0 && f.CamRecipeFeatures[static_cast<size_t>(shown_)][static_cast<size_t>(i)] != 0;
        const int star = set ? 1 : 0;
        ImgFeature[static_cast<size_t>(i)]->setPixmap(stars.picture(star));
        LFeature[static_cast<size_t>(i)]->setText(UiText(kRowFirstFeature + i));
    }
    LContainerCount->setText(UiText(kRowContainers) + QLatin1Char(' ') + QString::number(f.RecipeContainerCount));
}
