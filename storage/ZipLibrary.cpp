/*
 * Fills a table of libzip functions from the shared library, through one static object that hands
 * BindZip to the loader.
 */
#include "storage/ZipLibrary.h"

namespace {
bool BindZip(TLateLibrary& library, TZipLibrary& t, QString* why) {
// Member and symbol come from one word: open binds t.open to "zip_open".
#define ORLO_BIND_ZIP(f) library.Bind(t.f, "zip_" #f, why)
    // The chain stops at the first failed Bind, so one absent function fails the whole table.
    return ORLO_BIND_ZIP(open) && ORLO_BIND_ZIP(close) && ORLO_BIND_ZIP(discard) && ORLO_BIND_ZIP(strerror) &&
           ORLO_BIND_ZIP(error_init_with_code) && ORLO_BIND_ZIP(error_strerror) && ORLO_BIND_ZIP(error_fini) &&
           ORLO_BIND_ZIP(source_file) && ORLO_BIND_ZIP(source_free) && ORLO_BIND_ZIP(file_add) &&
           ORLO_BIND_ZIP(set_file_compression) && ORLO_BIND_ZIP(dir_add) && ORLO_BIND_ZIP(get_num_entries) &&
           ORLO_BIND_ZIP(stat_init) && ORLO_BIND_ZIP(stat_index) && ORLO_BIND_ZIP(file_get_external_attributes) &&
           ORLO_BIND_ZIP(fopen_index) && ORLO_BIND_ZIP(fread) && ORLO_BIND_ZIP(file_strerror) && ORLO_BIND_ZIP(fclose);
#undef ORLO_BIND_ZIP
}
} // namespace

TLateTable<TZipLibrary>& ZipLibrary() {
    static TLateTable<TZipLibrary> table(TLateLibrary::System("zip", kZipSoVersion), BindZip);
    return table;
}
