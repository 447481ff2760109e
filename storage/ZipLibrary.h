#pragma once
// libzip, loaded at its first use (the backup archive and its restore) instead of at every start:
// its own header gives the types and declarations, the table below the functions. Callers ask
// for the table before their work and fail with the loader's reason when it is missing.
#include <zip.h>

#include "core/LateLibrary.h"

// The soname's major version: libzip.so.4, which libzip 1.x has (zipconf.h has the library's
// version, not the soname's). The dependency test finds the file and its package by it.
inline constexpr int kZipSoVersion = 4;
// A header of another libzip than 1.x would need another soname.
static_assert(LIBZIP_VERSION_MAJOR == 1);

// The libzip functions the program uses, named without their "zip_" prefix.
struct TZipLibrary {
    decltype(&zip_open) open;
    decltype(&zip_close) close;
    decltype(&zip_discard) discard;
    decltype(&zip_strerror) strerror;
    decltype(&zip_error_init_with_code) error_init_with_code;
    decltype(&zip_error_strerror) error_strerror;
    decltype(&zip_error_fini) error_fini;
    decltype(&zip_source_file) source_file;
    decltype(&zip_source_free) source_free;
    decltype(&zip_file_add) file_add;
    decltype(&zip_set_file_compression) set_file_compression;
    decltype(&zip_dir_add) dir_add;
    decltype(&zip_get_num_entries) get_num_entries;
    decltype(&zip_stat_init) stat_init;
    decltype(&zip_stat_index) stat_index;
    decltype(&zip_file_get_external_attributes) file_get_external_attributes;
    decltype(&zip_fopen_index) fopen_index;
    decltype(&zip_fread) fread;
    decltype(&zip_file_strerror) file_strerror;
    decltype(&zip_fclose) fclose;
};

// The table of libzip: ZipLibrary().Get(&why) is the table, or nullptr with the reason.
TLateTable<TZipLibrary>& ZipLibrary();
