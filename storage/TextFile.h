#pragma once
// The text files of local storage, read and written whole, and the written forms of the values
// they hold.
//
// Written in Windows-1252 without a byte-order mark, every line (the last one included) ending
// in CR LF, through the one file writer (core/FileWriter.h), so that a failed write never leaves
// half a file. A file whose first bytes would read as a byte-order mark has its first character
// written as its escape (below). Read tolerantly:
// a UTF-8 or UTF-16 byte-order mark selects that encoding, otherwise Windows-1252; lines end at
// CR LF, at CR CR LF (a text-mode copy on Windows), a lone CR or a lone LF. A line that holds a NUL or bytes that do not decode is damaged
// (what a crash or a failing disk leaves): it is told apart, and every other line reads as usual.
#include <QByteArray>
#include <QString>

#include <functional>
#include <QStringList>
#include <QStringView>

#include "core/DateTime.h"
#include "core/FileWriter.h"

// Windows-1252, by our own table. A character the code page cannot hold is written as the escape
// "<@U+" + its code point in hexadecimal + "@>" ("<@U+0141@>" for "Ł"), which DecodeCp1252
// undoes, so that no name or text is lost to a "?". With maxBytes the text is cut after the last
// whole character that fits.
QByteArray EncodeCp1252(const QString& text, qsizetype maxBytes = -1);
QString DecodeCp1252(const QByteArray& bytes);

// The text of a whole file's bytes: the byte-order mark (UTF-8, UTF-16 LE or BE) when there is
// one, else Windows-1252. A NUL stays in the text.
QString DecodeTextFileBytes(const QByteArray& bytes);
// Lines split at CR LF, CR CR LF, CR or LF; a line break at the very end starts no further line.
QStringList SplitTextLines(const QString& text);
// The lines joined with CR LF after every line, in Windows-1252.
QByteArray EncodeTextFileLines(const QStringList& lines);

// The lines of a text file, and which of them are damaged.
struct TextFileLines {
    QStringList lines;
    // The indexes (from 0) of the lines that hold a NUL or bytes that do not decode in the file's
    // encoding, ascending. Their text in lines is what did decode, without the NULs.
    QList<qsizetype> damaged;
};
TextFileLines DecodeTextFileLines(const QByteArray& bytes);

// Reads the whole file into lines and tells its damaged lines (the settings file, whose lines
// count by their place, reports them itself). False (and the reason in error) when it cannot be read.
bool ReadTextFileLines(const QString& path, TextFileLines& read, QString* error = nullptr);
// Reads the whole file into lines, for the lists of records: every line that can be read is. A
// damaged line is given as an empty line (which no list reads as a record), the file as it was
// is kept beside it (KeepDamagedFile) and the user is told. False (and the reason in error) when
// the file cannot be read, or it is damaged and no copy of it could be kept: then nothing may be
// written over it.
bool ReadTextFileLines(const QString& path, QStringList& lines, QString* error = nullptr);
// Writes the lines as the whole file, replacing it only once everything is written. False (and
// the reason in error) when the file cannot be written; the old file is then unchanged.
bool WriteTextFileLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// The binary measurement file and other raw bytes: WriteWholeFile (core/FileWriter.h).

// ---- Written forms of values ----

// Integers: decimal digits, "-" when negative.
QString IntToField(int value);
// The integer reader of record lines: optional leading blanks, an optional sign, decimal digits
// and nothing else, within 32 bits. False (a conversion failure) for anything else.
bool FieldToInt(QStringView text, int& value);

// Reals in fixed notation with the user's decimal separator ("34,80" or "34.80"), and the
// general form of up to 15 significant digits ("34,8"); never in exponent form. Both are read
// back by ParseFloatLenient.
QString RealToField(double value, int decimals);
QString RealToFieldGeneral(double value);

// Booleans: "True"/"False" (the general spelling) and "TRUE"/"FALSE" (the settings spelling).
QString BoolToStr(bool value);
QString BoolToIniStr(bool value);
// The three readings of a boolean field.
// Relaxed: true when the value, trimmed and upper-cased, is "TRUE".
bool ReadBoolRelaxed(QStringView text);
// Exact: true only for "TRUE" as it stands.
bool ReadBoolExact(QStringView text);
// Strict: a number (true when not zero) or "True"/"False" in any letter case; false is returned
// (a conversion failure) for anything else.
bool ReadBoolStrict(const QString& text, bool& value);

// Dates: "DD/MM/YYYY" whatever the user's format. Date-times: "DD/MM/YYYY hh:nn:ss", or the date
// alone when the time of day is exactly 00:00:00.000. Both read back by SecureStrToDateTime.
QString DateToField(TDateTime value);
QString DateTimeToField(TDateTime value);
TDateTime FieldToDateTime(const QString& text);

// The same written forms appended to a text being built (a whole record line in one buffer).
void AppendIntField(QString& out, int value);
void AppendDateField(QString& out, TDateTime value);
void AppendDateTimeField(QString& out, TDateTime value);
