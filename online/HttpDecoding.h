#pragma once
// The content codings of an answer's body undone as its bytes arrive, in any pieces: gzip (one
// member after another) and deflate (zlib-wrapped, or raw as some servers send it), stacked in
// the order the server applied them. A body that stops before its stream ends is damaged.
//
// What the decoder holds does not grow with the body: each stage inflates into a block of its own
// and hands it to the next, and the body leaves in blocks of at most kBlockBytes. One bound, the
// room, holds for every stage: a stage that makes more than room bytes in all ends the body as too
// large, whatever the last stage has made by then. The work is done in steps of a given size
// (Pump), so that a caller on an event loop can let the loop turn between them.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class THttpBodyDecoder {
public:
    enum class Result { Ok, Damaged, TooLarge, Refused };
    // The largest block handed on at once.
    static constexpr qsizetype kBlockBytes = 64 * 1024;
    // The receiver of the decoded body, block by block: false stops the decoding (Refused).
    using Receiver = std::function<bool(QByteArrayView block)>;

    THttpBodyDecoder();
    ~THttpBodyDecoder();
    THttpBodyDecoder(const THttpBodyDecoder&) = delete;
    THttpBodyDecoder& operator=(const THttpBodyDecoder&) = delete;

    // The values of the answer's Content-Encoding headers, in their order; false when one names
    // a coding the decoder does not know (identity is none). room: the most bytes any stage
    // makes in all.
    bool Set(const QList<QByteArray>& contentEncodings, qint64 room = std::numeric_limits<qint64>::max());
    bool Active() const { return !stages_.empty(); }

    // The next bytes of the body, taken in (copied) to be decoded by Pump. Only while Drained().
    void Feed(QByteArrayView in);
    // Decodes what was fed, handing the body to out as it comes; returns once all of it is
    // decoded (Drained()) or once the stages have made work bytes in this call (more is left).
    Result Pump(qint64 work, const Receiver& out);
    // Nothing taken in is left to decode.
    bool Drained() const { return drained_; }
    // Whether every stream reached its end (an empty body has none to reach).
    bool Finished() const;
    // The most bytes a stage has made in all.
    qint64 Made() const;

    // All at once: Feed and Pump until drained, the blocks appended to out.
    Result Decode(QByteArrayView in, QByteArray& out, qint64 room);

private:
    struct Stage;
    qsizetype produce(size_t stage, char* into, qsizetype capacity);
    std::vector<std::unique_ptr<Stage>> stages_; // the last coding applied first
    QByteArray block_;                             // what the last stage makes, before it is handed on
    qint64 room_ = 0;
    qint64 work_ = 0;        // what the current Pump may still make
    Result failed_ = Result::Ok;
    bool drained_ = true;
};
