#pragma once
// The program's version ("1.0.0.0"), from the build's project version.
#include <QString>

QString ProgramVersionText();
