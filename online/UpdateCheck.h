#pragma once
// The announced version: the update control file on the maker's web site names the newest
// program version in a line "newversion=a.b.c.d". The file is read into memory and nothing in
// it is run; the program never replaces itself, it only tells of a newer version.
#include <QByteArray>
#include <QString>

struct TConnectionState;

// The version a control file announces: of every line that contains "newversion=", the rest after
// its first occurrence, trimmed; the last such line wins. Empty when no line names one.
QString AnnouncedVersion(const QByteArray& controlFile);

// The announced version on the maker's site (the endpoint settings' update control file), fetched
// through the one HTTP client; empty while there is no internet connection or when the transfer
// fails.
QString GetRecentWebVersionIndy(const TConnectionState& connection);
