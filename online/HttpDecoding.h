#pragma once
// The content codings of an answer's body undone as its bytes arrive, in any pieces: gzip (one
// member after another) and deflate (zlib-wrapped, or raw as some servers send it), stacked in
// the order the server applied them. A body that stops before its stream ends is damaged.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>
#include <vector>

class THttpBodyDecoder {
public:
    enum class Result { Ok, Damaged, TooLarge };

    THttpBodyDecoder();
    ~THttpBodyDecoder();
    THttpBodyDecoder(const THttpBodyDecoder&) = delete;
    THttpBodyDecoder& operator=(const THttpBodyDecoder&) = delete;

    // The values of the answer's Content-Encoding headers, in their order; false when one names
    // a coding the decoder does not know (identity is none).
    bool Set(const QList<QByteArray>& contentEncodings);
    bool Active() const { return !stages_.empty(); }
    // Appends what in decodes to; TooLarge once more than room bytes came out in all.
    Result Decode(QByteArrayView in, QByteArray& out, qint64 room);
    // Whether every stream reached its end (an empty body has none to reach).
    bool Finished() const;

private:
    struct Stage;
    std::vector<std::unique_ptr<Stage>> stages_; // the last coding applied first
    qint64 made_ = 0;
};
