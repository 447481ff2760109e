/*
 * Binds the libxlsxwriter functions by name into one table shared by all callers.
 */
#include "journal/XlsxLibrary.h"

namespace {
bool BindXlsx(TLateLibrary& library, TXlsxLibrary& t, QString* why) {
// The field's own name is the symbol looked up, so both must be spelled alike; the chain stops at
// the first function not found.
#define ORLO_BIND_XLSX(f) library.Bind(t.f, #f, why)
    return ORLO_BIND_XLSX(workbook_new) && ORLO_BIND_XLSX(workbook_add_worksheet) && ORLO_BIND_XLSX(workbook_add_format) &&
           ORLO_BIND_XLSX(workbook_close) && ORLO_BIND_XLSX(format_set_num_format) &&
           ORLO_BIND_XLSX(worksheet_write_string) && ORLO_BIND_XLSX(worksheet_write_number) && ORLO_BIND_XLSX(lxw_strerror);
#undef ORLO_BIND_XLSX
}
} // namespace

TLateTable<TXlsxLibrary>& XlsxLibrary() {
    static TLateTable<TXlsxLibrary> table(TLateLibrary::System("xlsxwriter", kXlsxSoVersion), BindXlsx);
    return table;
}
