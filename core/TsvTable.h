#pragma once
// A data file of the repository as the build turned it into C++ (cmake/DataTables.cmake).
// Each cell keeps its text (UTF-8, escapes already resolved); cells of columns whose header name
// carries ":int" or ":real" also hold their number, checked when the file was turned into C++.
// Each text is there twice: as UTF-8 and as UTF-16, so that a QString can be made over it without
// a conversion (core/TsvText.h).
// The generated table for the file "<stem>.tsv" is the object kTsv_<stem>.
#include <cstring>

// One cell as code reads it.
struct TsvCell {
    const char* text;       // UTF-8, NUL-terminated
    double number;
    const char16_t* text16; // the same text in UTF-16, NUL-terminated
    int length16;           // its length in UTF-16 code units
};

// One cell as the table stores it: its texts are places in the table's two blocks of texts, not
// addresses, so that a table is constant data the program loads without relocating it.
struct TsvStoredCell {
    unsigned text;   // in texts
    double number;
    unsigned text16; // in texts16
    int length16;
};

struct TsvTable {
    const char* file;            // path inside the repository
    int rows;                    // data lines, without the header
    int cols;
    const char* const* header;   // field names, without the type suffix
    const TsvStoredCell* cells;  // rows * cols, row by row
    const char* texts;           // every text of the cells, each NUL-terminated
    const char16_t* texts16;     // the same in UTF-16

    TsvCell at(int row, int col) const {
        const TsvStoredCell& c = cells[row * cols + col];
        return {texts + c.text, c.number, texts16 + c.text16, c.length16};
    }
    // Index of the named column, or -1.
    int column(const char* name) const {
        for (int c = 0; c < cols; ++c)
            if (std::strcmp(header[c], name) == 0) return c;
        return -1;
    }
};
