// The reader of record lines over lines of 10 KB to 1 MB: the time per byte stays the same
// whatever the line's length ("per_byte", in seconds). Lines of closing marks only (each step
// finds no opening mark), of ordinary fields, and of escape openings without a close; every
// field of the line is taken.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

#include "storage/DocuPicFile.h"
#include "storage/RecordLine.h"
#include "storage/TextFile.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t kb : {10, 30, 100, 300, 1024}) b->Arg(kb * 1024);
}

// Reads a line of st.range(0) characters, made of piece again and again, with read.
template <class Read>
void readLine(benchmark::State& st, const QString& piece, Read read) {
    const QString line = piece.repeated(static_cast<qsizetype>(st.range(0) / piece.size()));
    for (auto _ : st) benchmark::DoNotOptimize(read(line));
    st.SetBytesProcessed(st.iterations() * line.size());
    st.counters["per_byte"] = benchmark::Counter(static_cast<double>(line.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const QString kMarks = QStringLiteral("|>");

void BM_SplitRecordFields_ClosingMarks(benchmark::State& st) {
    RecordFieldTexts fields;
    readLine(st, kMarks, [&fields](const QString& line) { return SplitRecordFields(line, fields); });
}
BENCHMARK(BM_SplitRecordFields_ClosingMarks)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_SplitRecordFields_Fields(benchmark::State& st) {
    RecordFieldTexts fields;
    readLine(st, QStringLiteral("<|34,80|> "), [&fields](const QString& line) { return SplitRecordFields(line, fields); });
}
BENCHMARK(BM_SplitRecordFields_Fields)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The loop of an animal's picture line.
void BM_PictureLineLoop_ClosingMarks(benchmark::State& st) {
    readLine(st, kMarks, [](const QString& line) {
        RecordFieldWalker walker(line);
        qsizetype n = 0;
        for (QStringView field; walker.step(field);) ++n;
        return n;
    });
}
BENCHMARK(BM_PictureLineLoop_ClosingMarks)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// A picture list file of one such line, read and decoded (the decoder stops after its twelve
// fields; reading the file and its text is what grows with the line).
void BM_PictureListFile_ClosingMarks(benchmark::State& st) {
    QTemporaryDir dir;
    const QString path = dir.filePath(DocuPicFileName);
    WriteTextFileLines(path, {kMarks.repeated(static_cast<qsizetype>(st.range(0) / 2))});
    readLine(st, kMarks, [&path](const QString&) {
        QStringList lines;
        ReadTextFileLines(path, lines);
        TDocuPicRec pic;
        return DecDocuPic(lines.value(0), pic);
    });
}
BENCHMARK(BM_PictureListFile_ClosingMarks)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The file's text: escape openings without a close.
void BM_DecodeCp1252_EscapeOpenings(benchmark::State& st) {
    readLine(st, QStringLiteral("<@U+"), [](const QString& line) { return DecodeCp1252(line.toLatin1()); });
}
BENCHMARK(BM_DecodeCp1252_EscapeOpenings)->Apply(sizes)->Unit(benchmark::kMicrosecond);

} // namespace
