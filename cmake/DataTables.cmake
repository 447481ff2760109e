# Turns the repository's data files (tab-separated, first line the field names) into C++ arrays,
# so that filling the tables at start reads no file and cannot fail. A malformed file stops the
# build with an error naming the file and the line. The table of "<stem>.tsv" is the TsvTable
# kTsv_<stem> (core/TsvTable.h).
add_executable(orlo_tsvgen ${CMAKE_SOURCE_DIR}/scripts/tsvgen.cpp)

function(orlo_add_tsv target data)
  get_filename_component(stem ${data} NAME_WE)
  string(MAKE_C_IDENTIFIER ${stem} ident)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${data})
  set(out ${CMAKE_BINARY_DIR}/gen/tsv_${ident}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/gen
    COMMAND orlo_tsvgen ${data} ${rel} kTsv_${ident} ${out}
    DEPENDS orlo_tsvgen ${data}
    COMMENT "Generating tables from ${rel}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# Every data file of one folder into one target.
function(orlo_add_data_tables target folder)
  file(GLOB data_files CONFIGURE_DEPENDS ${folder}/*.tsv)
  foreach(data IN LISTS data_files)
    orlo_add_tsv(${target} ${data})
  endforeach()
endfunction()
