#pragma once
// The salinity measuring method on the tank sheet (settings tab 4): the input format, the
// measuring tool and the way into the tool chooser. It shows and edits the salting model.
#include <QObject>

#include "core/ui/PageContext.h"
#include "core/ui/Page.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class TFChooseMTool;
class TImage;
class TRadioGroup;
class TSaltingModel;
struct TImageLists;

class TSalinityMeasurementPanel : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    TSalinityMeasurementPanel(TPageContext& ctx, TSaltingModel& model, QWidget* tab, const TImageLists& images);

    QFrame* PanSalinityMeasurement;
    TRadioGroup* RGInputFormatSalinity;
    QLabel *LMeasTool, *LMeasFormat, *LChoosenMeasurementTool, *LChoosenMeasurmentUnit;
    TImage* ImgSalToolSelect;
    QPushButton* BtnSaltMeasurementWizard;

    void PaintTextMeasurementTool();
    void PaintSelectionMeasurementTools();
    // The measuring-tool chooser, prepared and shown.
    void AdvGlowButton27Click();
    TFChooseMTool& ChooseMTool();

private:
    void build(QWidget* tab);
    void paintTexts();
    void showFormat();

    TPageContext& ctx_;
    TSaltingModel& model_;
    const TImageLists& images_;
    bool showing_ = false;
    TFChooseMTool* chooseMTool_ = nullptr;
};
