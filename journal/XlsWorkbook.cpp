#include "journal/XlsWorkbook.h"

#include <QHash>

#include <gsf/gsf-infile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include <algorithm>

#include "core/FileWriter.h"
#include "i18n/TextTable.h"

namespace {
constexpr quint16 kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
                  kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kSst = 0x00FC, kContinue = 0x003C,
                  kDimensions = 0x0200, kWindow2 = 0x023E, kLabelSst = 0x00FD, kBlank = 0x0201;
// The largest record body BIFF8 allows; longer data goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;
constexpr int kRowDoesNotFit = 3305, kRowNotComposed = 3306;
constexpr int kMaxRows = 65536, kMaxColumns = 256, kMaxCellChars = 32767;
// The first cell format: the 15 style formats come before it.
constexpr quint16 kCellXf = 15;

void put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void put32(QByteArray& b, quint32 v) {
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}
void record(QByteArray& out, quint16 type, const QByteArray& data) {
    put16(out, type);
    put16(out, quint16(data.size()));
    out.append(data);
}
// The characters of a text in UTF-16.
void putChars(QByteArray& b, const QString& s) {
    for (QChar c : s) put16(b, c.unicode());
}

QByteArray bof(quint16 kind) {
    QByteArray d;
    put16(d, 0x0600); // BIFF8
    put16(d, kind);
    put16(d, 0x0DBB); // build
    put16(d, 0x07CC); // year
    put32(d, 0);      // file history
    put32(d, 0x06);   // lowest version that can read the file
    return d;
}

QByteArray font() {
    QByteArray d;
    put16(d, 200);    // 10 pt in twips
    put16(d, 0);      // no attributes
    put16(d, 0x7FFF); // automatic colour
    put16(d, 400);    // normal weight
    put16(d, 0);      // no escapement
    d.append(char(0)); // no underline
    d.append(char(0)); // family
    d.append(char(0)); // character set
    d.append(char(0)); // reserved
    const QString name = QStringLiteral("Arial");
    d.append(char(name.size()));
    d.append(char(1)); // UTF-16
    putChars(d, name);
    return d;
}

QByteArray xf(bool style) {
    QByteArray d;
    put16(d, 0); // font 0
    put16(d, 0); // number format "General"
    put16(d, style ? 0xFFF5 : 0x0001); // style XF (parent none) / cell XF locked, parent style 0
    put16(d, 0x0020); // aligned at the bottom, not rotated
    put16(d, 0);      // no indent; the attribute groups of the parent style
    put32(d, 0);      // borders
    put32(d, 0);      // border colours
    put16(d, 0x20C0); // pattern colours: automatic
    return d;
}

// The shared strings: each unique text once in order of first use, split into SST and CONTINUE
// records so that no record passes the limit; a text may go on in the next record, which then
// starts with its flags byte again; a string's head (length and flags) and a surrogate pair are
// never split.
void sharedStrings(QByteArray& out, const QStringList& strings, quint32 total) {
    std::vector<QByteArray> records(1);
    put32(records[0], total);
    put32(records[0], quint32(strings.size()));
    for (const QString& s : strings) {
        if (records.back().size() + 3 + 2 > kMaxRecordData) records.emplace_back();
        QByteArray* r = &records.back();
        put16(*r, quint16(s.size()));
        r->append(char(1)); // UTF-16
        int i = 0;
        while (i < s.size()) {
            const int step = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
            if (r->size() + 2 * step > kMaxRecordData) {
                records.emplace_back();
                r = &records.back();
                r->append(char(1)); // the rest of the text, UTF-16
            }
            for (int k = 0; k < step; ++k) put16(*r, s[i + k].unicode());
            i += step;
        }
    }
    record(out, kSst, records[0]);
    for (size_t k = 1; k < records.size(); ++k) record(out, kContinue, records[k]);
}
} // namespace

QByteArray XlsWorkbookStream(const QString& sheetName, const std::vector<QStringList>& rows) {
    if (sheetName.isEmpty() || sheetName.size() > 31 || rows.size() > size_t(kMaxRows)) return {};
    int columns = 0;
    QStringList strings;
    QHash<QString, int> index;
    quint32 total = 0;
    for (const QStringList& row : rows) {
        if (row.size() > kMaxColumns) return {};
        columns = std::max(columns, int(row.size()));
        for (const QString& cell : row) {
            if (cell.size() > kMaxCellChars) return {};
            if (cell.isEmpty()) continue;
            ++total;
            if (!index.contains(cell)) {
                index.insert(cell, int(strings.size()));
                strings.append(cell);
            }
        }
    }

    QByteArray out;
    record(out, kBof, bof(0x0005));
    {
        QByteArray d;
        put16(d, 1200); // UTF-16
        record(out, kCodePage, d);
    }
    {
        QByteArray d;
        put16(d, 0x0168);
        put16(d, 0x001E);
        put16(d, 0x3A20);
        put16(d, 0x2328);
        put16(d, 0x0038); // horizontal and vertical scroll bars, sheet tabs
        put16(d, 0);      // the active sheet
        put16(d, 0);      // the first visible tab
        put16(d, 1);      // sheets selected
        put16(d, 0x0258); // tab ratio
        record(out, kWindow1, d);
    }
    for (int k = 0; k < 4; ++k) record(out, kFont, font());
    for (int k = 0; k < 15; ++k) record(out, kXf, xf(true));
    record(out, kXf, xf(false));
    {
        QByteArray d;
        put16(d, 0x8000); // built-in style, style XF 0
        d.append(char(0)); // "Normal"
        d.append(char(char(0xFF)));
        record(out, kStyle, d);
    }
    const int boundSheetAt = int(out.size()) + 4;
    {
        QByteArray d;
        put32(d, 0); // the sheet's position, set below
        put16(d, 0); // visible worksheet
        d.append(char(sheetName.size()));
        d.append(char(1));
        putChars(d, sheetName);
        record(out, kBoundSheet, d);
    }
    sharedStrings(out, strings, total);
    record(out, kEof, {});

    const quint32 sheetAt = quint32(out.size());
    for (int k = 0; k < 4; ++k) out[boundSheetAt + k] = char((sheetAt >> (8 * k)) & 0xFF);
    record(out, kBof, bof(0x0010));
    {
        QByteArray d;
        put32(d, 0);
        put32(d, quint32(rows.size()));
        put16(d, 0);
        put16(d, quint16(columns));
        put16(d, 0);
        record(out, kDimensions, d);
    }
    {
        QByteArray d;
        put16(d, 0x06B6); // grid lines, headers, zeros, automatic grid colour, outline symbols, selected, active
        put16(d, 0);
        put16(d, 0);
        put16(d, 64); // grid line colour: automatic
        put16(d, 0);
        put16(d, 0);
        put16(d, 0);
        put32(d, 0);
        record(out, kWindow2, d);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QString cell = c < rows[r].size() ? rows[r][c] : QString();
            QByteArray d;
            put16(d, quint16(r));
            put16(d, quint16(c));
            put16(d, kCellXf);
            if (cell.isEmpty()) {
                record(out, kBlank, d);
            } else {
                put32(d, quint32(index.value(cell)));
                record(out, kLabelSst, d);
            }
        }
    }
    record(out, kEof, {});
    return out;
}

bool SaveXlsWorkbook(const QString& target, const QString& sheetName, const std::vector<QStringList>& rows, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QByteArray stream = XlsWorkbookStream(sheetName, rows);
    if (stream.isEmpty()) return fail(UiText(kRowDoesNotFit));

    gsf_init();
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memory);
    bool written = false;
    if (ole) {
        GsfOutput* workbook = gsf_outfile_new_child(ole, "Workbook", FALSE);
        if (workbook) {
            written = gsf_output_write(workbook, gsize(stream.size()), reinterpret_cast<const guint8*>(stream.constData()));
            written = gsf_output_close(workbook) && written;
            g_object_unref(workbook);
        }
        written = gsf_output_close(GSF_OUTPUT(ole)) && written;
        g_object_unref(ole);
    }
    QByteArray file;
    if (written) {
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
        file = QByteArray(reinterpret_cast<const char*>(bytes), int(gsf_output_size(memory)));
    }
    g_object_unref(memory);
    if (!written || file.isEmpty()) return fail(UiText(kRowNotComposed));

    if (QString why; !WriteWholeFile(target, file, &why)) return fail(why);
    return true;
}
