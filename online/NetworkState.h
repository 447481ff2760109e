#pragma once
// What the system says about its internet connection, behind a small interface that tests
// replace; and the TCP probe that decides when the system does not say "connected".
#include <QString>

enum class TSystemReach { Connected, NotConnected, Unknown };

// The connection kinds of the network check: each is reported only when the system can tell it.
struct TConnectionKinds {
    bool Configured = false; // a network connection is set up (the system knows of one)
    bool Lan = false;        // over a wired or wireless local network
    bool Modem = false;      // over a mobile (cellular) connection
    bool Proxy = false;      // requests go through a proxy
    bool Offline = false;    // the system reports no connection
};

class INetworkState {
public:
    virtual ~INetworkState() = default;
    virtual TSystemReach Reach() = 0;
    virtual TConnectionKinds Kinds() = 0;
};

// The system's answer through Qt's network information (NetworkManager on the desktop);
// Unknown where no backend answers.
class TSystemNetworkState : public INetworkState {
public:
    TSystemReach Reach() override;
    TConnectionKinds Kinds() override;
};

// Opens and closes a TCP connection to host:port within timeoutMs; a host on the reserved
// "invalid" domain fails at once without any lookup. elapsedMs (when given) gets the time taken.
bool TcpProbe(const QString& host, int port, int timeoutMs, int* elapsedMs = nullptr);
