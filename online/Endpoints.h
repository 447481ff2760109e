#pragma once
// Every outside address of the program (and the few built-in values that go with them) is an
// endpoint setting. The built-in defaults can be overridden by the file
// $XDG_CONFIG_HOME/OrloCalculator/endpoints.conf, lines of "Key=Value" ("#" starts a comment).
// Addresses nobody has configured are placeholders on the reserved "invalid" domain: the HTTP
// client and the connection probe treat them as unreachable without any lookup, so that a
// fresh start or a test never sends traffic off the machine.
#include <QString>
#include <QStringList>
#include <QUrl>

struct EndpointSettings {
    QString MakerSiteRoot;        // the maker's web site, ending in "/"
    QString UpdateControlPath;    // the update control file below the maker's site ("KorviWin/WU_Korvi.inf")
    QString DownloadPageUrl;      // the https page that offers the newest version for download
    QString NimboProductionRoot;  // the sync service, ending in "/"
    QString NimboTestRoot;        // the sync service's test root (command-line switch), ending in "/"
    QString ProbeHost;            // the public host of the connection probe (port 80)
    QString ProbePort;            // the probe's port (80)
    QString ProbeLoginUser;       // the placeholder account of the probe login
    QString ProbeLoginPassword;
    QString AccountDeletionMail;  // the operator's address for requests to delete an account
    QString LegalPageDe;          // the maker's legal pages: German, English (also Spanish and
    QString LegalPageEn;          // Italian), Swedish, French, Dutch
    QString LegalPageSe;
    QString LegalPageFr;
    QString LegalPageNl;
    QString CompendiumSiteRoot;   // the web site that holds the compendium documents, no "/" at the end
    QString KnowledgeBaseRootDe;  // the laboratory vendor's knowledge base, German and other languages
    QString KnowledgeBaseRootEn;
    QString IcpLabRoot1;          // the three laboratories' service roots, no "/" at the end
    QString IcpLabRoot2;
    QString IcpLabRoot3;          // this laboratory offers plain http
    QString IcpLabKey1;           // access keys of laboratories 1 and 2, query value of laboratory 3
    QString IcpLabKey2;
    QString IcpLabQueryValue3;
    QString IcpLabReportSite1;    // laboratory 1's web site with the report pages, no "/" at the end
    QString MailSmtpHost;         // the account mail's sender account
    QString MailImapHost;
    QString ContactMailAddress;   // the maker's support address, shown on the info page
    QString ContactNameAddress;   // the maker's firm and postal address (lines joined by "\n")
    QString ForumSiteRoot;        // the reef forum's web site
    QString AdditionalCaFile;     // PEM file of extra trusted roots beside the system's (test services)
    QString ConnectTimeoutMs;     // the HTTP client's time-outs in milliseconds (1 to 600000): until
    QString ReadTimeoutMs;        // a request is on its way, the longest silence of the peer, and
    QString RequestTimeoutMs;     // the bound of a whole request
    QString MaxReplyMegabytes;    // the largest reply the HTTP client takes, in MiB (1 to 4096)
};

// A time-out setting as milliseconds; fallback when it is not one.
int EndpointMilliseconds(const QString& value, int fallback);
// A port setting (1 to 65535); fallback when it is not one.
int EndpointPort(const QString& value, int fallback);
// A size setting in megabytes (1 to 4096); fallback when it is not one.
int EndpointMegabytes(const QString& value, int fallback);

// The built-in values.
EndpointSettings DefaultEndpoints();
// The settings in use: the built-in values until LoadEndpoints or SetEndpoints replaces them.
const EndpointSettings& Endpoints();
void SetEndpoints(const EndpointSettings& settings);

// $XDG_CONFIG_HOME/OrloCalculator/endpoints.conf (Qt's generic config location).
QString EndpointsFilePath();
// The built-in values overlaid with the file's lines. A missing file is no problem; each
// unknown key and each value that is not of its kind (an https address where one is needed,
// a plain host name) is listed in problems and leaves the built-in value.
EndpointSettings ReadEndpointsFile(const QString& path, QStringList* problems);
// Reads EndpointsFilePath() into the settings in use and returns the problems.
QStringList LoadEndpoints();

// The server check file and the update control file on the maker's web site.
QString ServerCheckUrl(const EndpointSettings& e = Endpoints());
QString UpdateControlUrl(const EndpointSettings& e = Endpoints());

// True for a host on the reserved "invalid" domain ("invalid" or "*.invalid", any case).
bool IsPlaceholderHost(const QString& host);
bool IsPlaceholderUrl(const QUrl& url);
