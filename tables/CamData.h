#pragma once
// The generated tables of the recipe data files tables/data/cam_*.tsv, all of one recipe row
// per line (cam_texts: one line per row and text field).
#include "core/TsvTable.h"

extern const TsvTable kTsv_cam_names;
extern const TsvTable kTsv_cam_flags;
extern const TsvTable kTsv_cam_chemistry;
extern const TsvTable kTsv_cam_containers;
extern const TsvTable kTsv_cam_mixing;
extern const TsvTable kTsv_cam_texts;
extern const TsvTable kTsv_cam_traces;
