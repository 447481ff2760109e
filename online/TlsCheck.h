#pragma once
// The start-up's question whether TLS can be used, asked on a thread of its own, so that the window
// never waits for what the answer may load. The answer comes back on the thread of the object.
#include <QObject>
#include <functional>

class QThread;

class TTlsCheck : public QObject {
    Q_OBJECT
public:
    explicit TTlsCheck(QObject* parent = nullptr);
    // Waits for a question still asked.
    ~TTlsCheck() override;
    // Asks probe on the thread; while a question is asked another start asks nothing.
    void start(std::function<bool()> probe);
    bool running() const;

Q_SIGNALS:
    void answered(bool available);

private:
    QThread* thread_ = nullptr;
};
