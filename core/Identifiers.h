#pragma once
#include <QString>

// A new identifier: a GUID as 36 upper-case characters without braces; extended, followed by
// "-", a random number 100..9998, "-" and sixteen upper-case hexadecimal digits (two random
// groups of eight, the first of 1..65535, the second of 1..2147483646): 57 or 58 characters.
QString CreateGuid(bool ExtendLength);

// A random integer lo..hi (both included) from the process's generator, seeded from the clock.
int RandomInt(int lo, int hi);
