#include "online/TlsCheck.h"

#include <QThread>

TTlsCheck::TTlsCheck(QObject* parent) : QObject(parent) {}

TTlsCheck::~TTlsCheck() {
    if (!thread_) return;
    thread_->wait();
    delete thread_;
}

bool TTlsCheck::running() const { return thread_ && !thread_->isFinished(); }

void TTlsCheck::start(std::function<bool()> probe) {
    if (running() || !probe) return;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
    // The answer is delivered through the event loop of this object's thread; once this object is
    // gone it is dropped.
    thread_ = QThread::create([this, probe = std::move(probe)] {
        const bool available = probe();
        QMetaObject::invokeMethod(this, [this, available] { Q_EMIT answered(available); }, Qt::QueuedConnection);
    });
    thread_->start();
}
