#pragma once
// An exported workbook read back by an independent reader, openpyxl (tests/journal/check_workbook.py),
// cell by cell; for test programs built with ORLO_SOURCE_DIR.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The workbook read back by openpyxl (tests/journal/check_workbook.py), cell by cell.
inline QString checkWorkbook(const QString& file, const QJsonObject& expected) {
    QTemporaryDir dir;
    QFile spec(dir.filePath("expected.json"));
    if (!spec.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the expectations");
    spec.write(QJsonDocument(expected).toJson());
    spec.close();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORLO_SOURCE_DIR "/tests/journal/check_workbook.py"), file, spec.fileName()});
    if (!p.waitForFinished(60000)) return QStringLiteral("python3 did not run (install python3 and python3-openpyxl)");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode() == 0 ? QString() : out;
}

// The expected cells, at 1-based rows and columns: a text, a number with its format, nothing.
inline QJsonObject sheetText(int row, int col, const QString& text) {
    return {{"row", row}, {"col", col}, {"type", "s"}, {"value", text}};
}
inline QJsonObject sheetNumber(int row, int col, double v, const char* format) {
    return {{"row", row}, {"col", col}, {"type", "n"}, {"value", v}, {"format", format}};
}
inline QJsonObject sheetEmpty(int row, int col) { return {{"row", row}, {"col", col}, {"type", "none"}}; }
