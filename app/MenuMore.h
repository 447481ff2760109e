#pragma once
// The "more" panel in the main window's top left corner: its button, and the panel it opens with
// the settings entries, the row of language flags and the info entry.
#include <QObject>
#include <array>
#include <vector>

class QWidget;
class TExpanderPanel;
class TImage;
class TLinkLabel;

class TMenuMore : public QObject {
    Q_OBJECT
public:
    explicit TMenuMore(QWidget* client);

    TImage* ImgMenuMore;
    QWidget* PaintBoxMenuMore;
    TExpanderPanel* ExpanderMenuMore;
    TImage* ImgLanSelect;
    std::array<TImage*, 7> ImgLan{};
    struct MoreEntry {
        TLinkLabel* label;
        int captionRow;
        int page;
        int tab; // -1: no settings tab
    };
    std::vector<MoreEntry> MoreEntries;

    // Opens the panel with the marker at the flag of the language in use.
    void ShowMenuMore();
    void HideMenuMore();
    // Closes the panel and shows its button again.
    void close();

Q_SIGNALS:
    // An entry was clicked: the page (and settings tab) it opens.
    void command(int page, int tab);
};
