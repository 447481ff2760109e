#pragma once
// One exchange of the program's HTTP client (the client's rules, texts and redirects are
// online/HttpClient.cpp's): a request sent once on libcurl, its answer taken in. libcurl's multi
// interface runs in the calling thread, driven by socket notifiers and a timer of its event loop,
// which waits in a nested loop that takes no user input. Connections (one pool for the process),
// cookies, name lookups and TLS sessions are kept for the process; the trusted roots are read
// once for the file of roots as it stands, not for every connection, and again (with the kept
// connections and TLS sessions dropped) once that file is another or has changed.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;

// Whether url is of https (the scheme in any case); its port, the scheme's own when it names none.
bool IsHttpsUrl(const QUrl& url);
quint16 HttpPortOf(const QUrl& url);
// Whether an answer of this status sends the client elsewhere (301, 302, 303, 307, 308).
bool IsHttpRedirect(int status);

struct THttpExchange {
    // The request.
    QByteArray method;
    QUrl url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // every header to send besides Host and the body's
    QIODevice* sink = nullptr;                    // a 2xx body goes here instead of into replyBody
    std::function<bool(QByteArrayView)> pieces;   // or here, in pieces of at most 64 KiB
    int connectMs = 0, readMs = 0;
    int boundMs = 0;                              // what is left of the whole request's bound
    // The largest body taken on every path (memory, sink, pieces), announced, received, or made
    // by any stage of its decoding.
    qint64 maxReplyBytes = 0;
    QString extraCaFile;                          // roots trusted besides the system's
    QString proxyServer;                          // none when empty
    int proxyPort = 0;
    QString proxyUser, proxyPassword;
    // The answer.
    int status = 0;
    QByteArray reason;    // the status's reason phrase
    QByteArray replyBody; // the body when there is neither sink nor pieces, or the status is not 2xx
    QUrl location;        // the redirect's target, as sent
    QList<QByteArray> proxyOffered; // the schemes the proxy offered when it asked for credentials
    int proxyStatus = 0;  // the proxy's answer to the tunnel's request, when it refused it
    bool timedOut = false, underway = false, sinkFailed = false;
    bool boundReached = false; // the whole request's bound ran out (timedOut is set too)
    bool tooLarge = false;     // the body, announced or received, exceeded maxReplyBytes
    bool tlsFailed = false;    // the handshake failed or the certificate was refused
    bool failed = false;       // the transfer failed otherwise
    QString errorText;         // its account
};

void HttpExchange(THttpExchange& exchange);
