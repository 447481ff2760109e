#pragma once
// The ways back on the pages and settings tabs, top left: back to the main menu, to the page
// before (a fixed page each), the ring arrows of pages 0 to 2, and the way back of the settings
// tabs a page jumps into. The window turns their clicks into navigation.
#include <QObject>
#include <array>
#include <vector>

#include "core/ui/PageNumbers.h"

class QWidget;
class TImage;

class TBackControls : public QObject {
    Q_OBJECT
public:
    // width: the pages' width (the ring arrows stand at their right edge).
    TBackControls(QObject* parent, const std::array<QWidget*, Page::Count>& pages,
                  const std::array<QWidget*, SettingsTab::Count>& tabs, int width);

    // The ways back of the settings tabs a page jumps into (tanks, targets, reference solutions,
    // recipes), by tab; nullptr for the others.
    std::array<TImage*, SettingsTab::Count> BackToOriginPictures{};
    // Shows the previous-page pictures of page.
    void showWaysToPreviousPage(const QWidget* page);

Q_SIGNALS:
    void toMenu();
    void toPage(int page);
    void backFromSettingsTab(int tab);

private:
    TImage* add(QWidget* page, const char* name, int kind, int x);
    std::vector<TImage*> previousPagePictures_;
};
