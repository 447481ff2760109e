#pragma once
// The built-in tables are filled once at process start, before any window exists: first the
// interface texts (the salt rows take their data sources from them), then the tables in a fixed
// order. Every value is a constant compiled into the program: the fill reads no file and cannot fail.

// Fills everything once; a second call does nothing.
void FillBuiltInTables();

// Writes the built-in tables themselves, in the order the fill uses, without the run-once guard
// and without the interface texts (for measuring the fill).
void WriteBuiltInTables();
