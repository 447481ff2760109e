#pragma once
// Settings tab 9, the program update: the installed and the announced version, whether the
// latest version is installed or a newer one is out, the notice when no check was possible, the
// box for the offer at start, and the buttons that offer the download page or copy its address.
#include <QObject>

#include "core/ui/PageContext.h"
#include "core/ui/Page.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TImage;
class IInfoForm;
class TLinkLabel;
class TWebUpdate;

class TWebUpdateTab : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    TWebUpdateTab(TPageContext& ctx, QWidget* tab, TWebUpdate& update, IInfoForm* infoForm);

    QLabel* LWebUpdateHeader;
    QGroupBox* GB_AU;
    QLabel* LWU_ApplicationVer;
    QLabel* LWU_ServerVer;
    TImage* ImgRecentversionInstalled;
    TImage* ImgNewVersionInfo;
    TLinkLabel* LAUProblems;
    QCheckBox* CBAutoUpdateAtStart;
    QPushButton* BtnForceWebUpdate;
    QPushButton* BtnCopyDLLink;
    QFrame* PanAutoUpdateNotPossible;
    QLabel* LAUNotPossible;

    void BtnForceWebUpdateClick();
    // A press on the server's version: with the left button and only Alt held the download page
    // is offered even without a newer version.
    void LWU_ServerVerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void LAUProblemsClick();
    // The address of the newest version's download page onto the clipboard.
    void BtnCopyDLLinkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(QWidget* tab);
    void paint();
    TPageContext& ctx_;
    TWebUpdate& update_;
    IInfoForm* infoForm_;
};
