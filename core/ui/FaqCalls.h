#pragma once
// What other pages ask of the FAQ page (page 27); the page context hands it out
// (TPageHost::faqPage), made on the first call.
class IFaqPage {
public:
    virtual ~IFaqPage() = default;
    // The compendium's document on dosing.
    virtual void ImgBallingFAQClick() = 0;
    // Mini-FAQ entry 9 (what a reference solution is) in the FAQ's language.
    virtual void MFaq_WW09Click() = 0;
};
