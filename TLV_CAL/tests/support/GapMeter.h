#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace TLV_CAL_Tests {

// The longest pause between two ticks of a 10-ms timer on the GUI thread:
// how long a call kept the event loop from running.
class CGapMeter : public QObject
{
public:
    CGapMeter()
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_timer.start(10);
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace TLV_CAL_Tests
