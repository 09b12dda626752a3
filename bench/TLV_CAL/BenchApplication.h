#pragma once
// What the TLV_CAL benchmarks share: one application object for the process and
// an event loop that runs until a condition holds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace BenchSupport {

inline QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_TLV_CAL";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

// Runs the event loop until `done`; false after 30 s.
inline bool runUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > 30000)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return done();
}

} // namespace BenchSupport
