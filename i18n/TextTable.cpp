#include "i18n/TextTable.h"

#include <array>

#include "core/Units.h"

int Language = 2;

namespace {
using Row = std::array<QString, kLanguageCount>;
std::array<Row, kTextRowCount + 1>& table() {
    static std::array<Row, kTextRowCount + 1> t;
    return t;
}
} // namespace

void FillUiTextTable() {}

QString UiText(int row, int column) {
    if (row < 1 || row > kTextRowCount || column < 1 || column > kLanguageCount) return {};
    return table()[row][column - 1];
}

QString UiText(int row) { return UiText(row, Language); }
QString UnitText(int row) { return UiText(row, UnitSystem); }
QString DosingUnitText(int row) { return UiText(row, DosingVolumeUnit); }
