#include "journal/WPExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>
#include <clocale>
#include <locale.h>
#include <xlsxwriter.h>

#include "core/BusyHook.h"
#include "core/FileWriter.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "journal/WPGrid.h"

namespace {
constexpr int kFirstGridSheetRow = 4; // sheet row 5, counted from 0
constexpr int kRowWorkbookNotMade = 2083;

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// The number format of d decimals: "0", "0.0", "0.00", ...
QByteArray numberFormat(int decimals) {
    QByteArray f("0");
    if (decimals > 0) f += '.' + QByteArray(decimals, '0');
    return f;
}

// The C numeric locale on this thread for its lifetime.
class PointLocale {
public:
    PointLocale() : point_(::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (point_) previous_ = ::uselocale(point_);
    }
    ~PointLocale() {
        if (!point_) return;
        ::uselocale(previous_);
        ::freelocale(point_);
    }
    PointLocale(const PointLocale&) = delete;
    PointLocale& operator=(const PointLocale&) = delete;

private:
    locale_t point_;
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

// The number as the grid shows it, with its own decimals: the cell holds no digits of a computed
// value (34.66033935546875) that the grid does not show (34.66).
double ShownNumber(double value, int decimals) { return ParseFloatLenient(FormatRealFixed(value, decimals, QLatin1Char('.'))); }

} // namespace

QString WPWorkbookTankLine(const QString& tankName, double litres, int unitSystem) {
    if (unitSystem == 2)
        return QStringLiteral("[%1 / %2gal]").arg(tankName).arg(static_cast<qint64>(std::nearbyint(Liter2Gal(litres))));
    return QStringLiteral("[%1 / %2l]  ").arg(tankName).arg(static_cast<qint64>(std::nearbyint(litres)));
}

QString WPWorkbookDefaultName(int tankIndex) { return QStringLiteral("WaterParameter_%1.xlsx").arg(tankIndex + 1); }

bool SaveWPWorkbook(const QString& target, const TWPGridModel& grid, const TWPWorkbookHead& head, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    BusyHookScope busy; // a long log takes most of a second
    // The library writes the workbook by its name into the writer's temporary file beside the
    // target, which takes the target's place once it is complete and synced.
    FileWriter out(target);
    if (!out.open()) return fail(out.errorString());
    const QString tempPath = out.temporaryPath();

    // The library writes its numbers with the C library's formatting, which follows the thread's
    // locale: the sheet's XML must hold a decimal point whatever the user's locale. Rows are
    // written out while cells are added, so the point holds from the first cell to the close.
    const PointLocale point;
    // Rows go to the file as they are written, strings inline in their cells: no table of every
    // cell and every string in memory, sorted and written out at the end.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(tempPath).constData(), &options);
    if (!wb) return fail(UiText(kRowWorkbookNotMade));
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    std::map<int, lxw_format*> formats;
    const auto formatOf = [&](int decimals) {
        lxw_format*& f = formats[decimals];
        if (!f) {
            f = workbook_add_format(wb);
            format_set_num_format(f, numberFormat(decimals).constData());
        }
        return f;
    };
    // The first cell the library would not take ends the export as a failure.
    lxw_error written = LXW_NO_ERROR;
    const auto note = [&](lxw_error e) {
        if (written == LXW_NO_ERROR) written = e;
    };
    const auto text = [&](int row, int col, const QString& s) {
        if (!s.isEmpty())
            note(worksheet_write_string(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), utf8(s).constData(), nullptr));
    };
    text(0, 0, head.title);
    text(1, 0, head.dateLabel);
    text(1, 1, head.today);
    text(2, 0, head.tankLabel);
    text(2, 1, head.tankLine);
    for (int r = 0; r < grid.rowCount(); ++r) {
        const int sheetRow = kFirstGridSheetRow + r;
        for (int c = 0; c <= WPGridNoteColumn; ++c) {
            // A cell without a number to show (NaN, or infinite in its unit) stays empty: the
            // sheet's XML holds no number it cannot read.
            const TWPGridModel::TNumberCell n = grid.cellNumber(r, c);
            if (n.isNumber && std::isfinite(n.value))
                note(worksheet_write_number(ws, static_cast<lxw_row_t>(sheetRow), static_cast<lxw_col_t>(c), ShownNumber(n.value, n.decimals),
                                            formatOf(n.decimals)));
            else if (!n.noValue)
                text(sheetRow, c, grid.cellText(r, c));
        }
    }
    const lxw_error closed = workbook_close(wb);
    if (written != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(written != LXW_NO_ERROR ? written : closed)));
    if (!out.commitWrittenElsewhere(IncompleteZipReason)) return fail(out.errorString());
    return true;
}
