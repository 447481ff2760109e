#pragma once
// libxlsxwriter, loaded at its first use (the workbook export) instead of at every start: its own
// header gives the types and declarations, the table below the functions. The export asks for the
// table before it writes anything and fails with the loader's reason when it is missing.
#include <xlsxwriter.h>

#include "core/LateLibrary.h"

// The soname's major version: libxlsxwriter.so.4, as the header says.
inline constexpr int kXlsxSoVersion = 4;
static_assert(LXW_SOVERSION[0] == '0' + kXlsxSoVersion && LXW_SOVERSION[1] == '\0');

// The libxlsxwriter functions the program uses, under their own names.
struct TXlsxLibrary {
    decltype(&::workbook_new) workbook_new;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::lxw_strerror) lxw_strerror;
};

// The table of libxlsxwriter: XlsxLibrary().Get(&why) is the table, or nullptr with the reason.
TLateTable<TXlsxLibrary>& XlsxLibrary();
