#pragma once
// The ICP laboratories a measurement can be imported from, numbered 1..3 as the records keep them.
#include <QString>

constexpr int IcpLabCount = 3;
// The laboratory's display name; empty for a number outside 1..3.
QString IcpLabDisplayName(int vendor);
