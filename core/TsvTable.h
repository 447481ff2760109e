#pragma once
// A data file of the repository as the build turned it into C++ (cmake/DataTables.cmake).
// Each cell keeps its text (UTF-8, escapes already resolved); cells of columns whose header name
// carries ":int" or ":real" also hold their number, checked when the file was turned into C++.
// Each text is there twice: as UTF-8 and as UTF-16, so that a QString can be made over it without
// a conversion (core/TsvText.h).
// The generated table for the file "<stem>.tsv" is the object kTsv_<stem>.
#include <cstring>

struct TsvCell {
    const char* text;     // UTF-8, NUL-terminated
    double number;
    const char16_t* text16; // the same text in UTF-16, NUL-terminated
    int length16;           // its length in UTF-16 code units
};

struct TsvTable {
    const char* file;          // path inside the repository
    int rows;                  // data lines, without the header
    int cols;
    const char* const* header; // field names, without the type suffix
    const TsvCell* cells;      // rows * cols, row by row

    const TsvCell& at(int row, int col) const { return cells[row * cols + col]; }
    // Index of the named column, or -1.
    int column(const char* name) const {
        for (int c = 0; c < cols; ++c)
            if (std::strcmp(header[c], name) == 0) return c;
        return -1;
    }
};
