#pragma once
// The program's version ("1.0.0.0") and its release date ("2026-12-16"), from the build's
// project version and release date.
#include <QString>

QString ProgramVersionText();
QString ProgramReleaseDate();
