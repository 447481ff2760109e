#pragma once
// What other pages ask of the first-start wizard (core/ui/Wizard); the page context hands it out
// (TPageHost::firstStartWizard), made on the first call.
class IFirstStartWizard {
public:
    virtual ~IFirstStartWizard() = default;
    // The terms of use, shown as the wizard shows them.
    virtual void ImgShowDisclaimerClick() = 0;
};
