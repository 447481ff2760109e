#pragma once
// A data file of the repository read straight from its text, beside the build's generator: what the
// tests compare the filled tables with. Field names lose their type suffix; cells are unescaped.
#include <QString>
#include <QStringList>
#include <vector>

struct TsvSource {
    QStringList header;
    std::vector<QStringList> rows;
    // Whether the field of that column is a number (":int" or ":real").
    std::vector<bool> numeric;
    int column(const QString& name) const { return static_cast<int>(header.indexOf(name)); }
};

// The file at a path inside the repository; an unreadable file gives no header.
TsvSource ReadTsvSource(const QString& pathInRepository);
