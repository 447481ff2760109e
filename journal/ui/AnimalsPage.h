#pragma once
// Main page 1, the livestock of the current tank: the animal grid with its two filters, the
// count indicators, the context menu (add, edit, delete, the workbook export), the picture pane
// of the selected animal, and the animal editor.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/ui/Page.h"
#include "core/ui/PageContext.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class TAnimalEditForm;
class TBadge;
class TComboBox;
class TImage;
class TPicForm;
class TPicturePane;
struct TImageLists;
class TTanksModel;

class AnimalsPage : public QObject, public TPage {
    Q_OBJECT
public:
    AnimalsPage(TPageContext& ctx, const TTanksModel& tanks, QWidget* page, const TImageLists& images);
    ~AnimalsPage() override;

    struct TInputs {
        std::function<int()> DisplayScalePercent = [] { return 100; };
    } Inputs;
    // The file the open dialog of an import gives (empty: cancelled), the file the save dialogs
    // give (empty: cancelled). The dialogs by default; tests answer them through the form responder.
    std::function<QString(const QString& title, const QString& filter)> ChooseOpenFile;
    std::function<QString(const QString& title, const QString& filter, const QString& suffix, const QString& start)> ChooseSaveFile;

    // --- Controls ---
    QLabel* LMyAnimalsHeader;
    TImage* ImgNimboIconAnimals;
    QPushButton* BtnAnimalAdd;
    QFrame* PanAnimalFilter;
    TComboBox *CBAnimalFilter_Genus, *CBAnimalFilter_IsLiving;
    TImage *ImgFilterAnimalsGenusOn, *ImgFilterAnimalsIsLivingOn;
    TBadge *SIMyAnimals, *SIMyAnimalsInFilter;
    QTableWidget* SGMyAnimals;
    QLabel* LAniChartMenueInfo;
    TImage* ImgEnterAnimalsHere;
    QLabel* LEnterAnimalsHere;
    QLabel *LAni_, *LImgNr_, *LImgsTotal_, *LImgFile_;
    TPicturePane* PanAnimalPics;
    QMenu* PopupAni;
    QAction *AniWP_Add, *AniWP_Edit, *AniWP_Delete, *AniWP_SaveExcel;

    // --- Selection state ---
    int CurrentAnimal = 0;
    int CurrentAnimalPic = 0;
    bool AnimalGridNewestFirst = true;
    int ShownAnimalCount = 0;
    struct {
        int firstRow = -1;
        int count = 0;
    } Remembered;

    // --- The page's operations ---
    void PaintAnimalGrid();
    void ColFilterAnimalChart(int SetRow2Animal);
    void PaintAnimalGUI();
    void ColumnDisplaySGridMyAnimals();
    void AnimalRowChange(int row);
    void AnimalPicDebug();
    void PaintAnimalImage(int PicNr, int LastPicNr);
    int VisibleAnimalRows() const;

    void SGMyAnimalsClickCell(int row, int col); // row -1: the header
    void SGMyAnimalsDblClickCell(int row);
    void SGMyAnimalsRightClickCell(int row, const QPoint& globalPos);
    void AddAnimal();
    void AnimalEdit(int AniID);
    void AniWP_EditClick();
    void AniWP_DeleteClick();
    void DeleteAnimal(int Ani_ID);
    void SaveAnimalsAsExcel();
    void FilterChange();
    void ResetFilters();

    void ImgAddAnimalPicClick();
    void ImgDeleteAnimalPicClick();
    void BrowseAnimalPic(int step); // -2 first, -1 previous, 1 next, 2 last
    void RotateAnimalPic(bool counterClockwise);
    void ImgSaveAnimalAsClick();
    void ImageEnAnimalPicDblClick();

    TAnimalEditForm* editForm();
    // The large view of the last double-click (kept for the tests).
    TPicForm* picForm() const { return picForm_.get(); }


    void tankShown(int TI) override;
    void clear() override;
    void retranslate() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build(QWidget* page);
    int animalOfRow(int row) const;
    QString pictureFile(int animal, int k) const;
    void saveAnimals();

    TPageContext& ctx_;
    const TImageLists& images_;
    QWidget* page_;
    std::unique_ptr<TAnimalEditForm> editForm_;
    std::unique_ptr<TPicForm> picForm_;
};
