#pragma once
// What other pages ask of the salting page (page 3); the page context hands it out
// (TPageHost::saltingPage).
class ISaltingPage {
public:
    virtual ~ISaltingPage() = default;
    // The product lists show the own salt mixtures as they are now.
    virtual void PaintSaltCombobox() = 0;
    // The page's display after the chosen product's data changed.
    virtual void UpdateDisplaySalting() = 0;
    // The product chooser.
    virtual void PicSalzTypClick() = 0;
    // Where the data of the chosen product come from.
    virtual void ShowSaltDisclaimerClick() = 0;
};
