#pragma once
// The documentation pictures of the current tank on main page 0: the picture pane with its
// browser, import, deletion, rotation, save-a-copy and the large view.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/ui/Page.h"
#include "core/ui/PageContext.h"

class QPushButton;
class TPicForm;
class TPicturePane;
class TTanksModel;

class DocuPicsPane : public QObject, public TPage {
    Q_OBJECT
public:
    DocuPicsPane(TPageContext& ctx, const TTanksModel& tanks, QWidget* page, const QRect& area);
    ~DocuPicsPane() override;

    std::function<QString(const QString& title, const QString& filter)> ChooseOpenFile;
    std::function<QString(const QString&, const QString&, const QString&, const QString&)> ChooseSaveFile;

    TPicturePane* Pane;
    QPushButton* ImgDocuPicFullScreen;
    // The position (1-based) in the browse list of the picture shown, 0 when none.
    int DocuPicPosition = 0;
    int CurrentDocuPic() const;

    // Rebuilds the browse list and shows its last picture (a tank switch, an import, a deletion).
    void ShowLastDocuPic();
    void PaintDocuImage();
    void PaintDocuGUI();
    void ImgDocuPicAddClick();
    void ImgDocuPicDeleteClick();
    void BrowseDocuPic(int step); // -2 first, -1 previous, 1 next, 2 last
    void RotateDocuPic(bool counterClockwise);
    void ImgSaveAsDocuPicClick();
    void ImageEnDocuPicDblClick();
    TPicForm* picForm() const { return picForm_.get(); }

    void tankShown(int TI) override;
    void clear() override;

private:
    QString currentFile() const;
    void saveAndSynchronize();
    TPageContext& ctx_;
    QWidget* page_;
    std::unique_ptr<TPicForm> picForm_;
};
