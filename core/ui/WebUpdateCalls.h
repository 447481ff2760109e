#pragma once
// What other pages ask of the program update (online/ui/WebUpdate); the page context hands it
// out (TPageHost::webUpdate).
class QString;

class IWebUpdate {
public:
    virtual ~IWebUpdate() = default;
    // Offers the download page of the newest version when one is announced, or always when
    // forced; true when the question was shown and, on Yes, the page could be opened.
    virtual bool DoWebUpdate(bool ForceUpdate) = 0;
    // The label "send password" of the account page: asks the service to mail the instructions
    // for a new password to the account's ID and tells the outcome. No password is sent or shown.
    virtual void LUnvealMyPasswordClick(const QString& NimboUsername) = 0;
};
