#pragma once
// Reading the generated data tables (core/TsvTable.h) field by field while the built-in tables
// are filled. Columns are looked up once per fill; a missing column reads as empty or 0, so the
// fill cannot fail (the table tests check that every column exists).
#include <QString>

#include "core/TsvText.h"

struct TsvFields {
    const TsvTable& table;

    int col(const char* name) const { return table.column(name); }
    int col(const QString& name) const { return table.column(name.toUtf8().constData()); }
    QString text(int row, int c) const {
        return c < 0 ? QString() : TsvText(table.at(row, c));
    }
    double real(int row, int c) const { return c < 0 ? 0.0 : table.at(row, c).number; }
    int integer(int row, int c) const { return static_cast<int>(real(row, c)); }
};

// The column-name suffixes of the seven languages, in language order.
inline constexpr const char* kLanguageSuffixes[7] = {"de", "en", "sv", "fr", "nl", "es", "it"};
