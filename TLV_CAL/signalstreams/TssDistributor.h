#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace TLV_CAL {

class CBlockingHandOver;

// Separates Kovlink's callback thread from Qt: enqueueTssData stores a deep
// copy of each signal-stream record and returns at once; the distributor's
// thread hands the copies over in arrival order, by emitting newTssData once
// per record on the receiver's thread (the records queued by then in one
// hand-over) and waiting until the receivers ran.
// The receiver releases what a record holds with freeTssData.
class TLV_CAL_EXPORT CTssDistributor : public QThread
{
    Q_OBJECT

public:
    // Hand-overs go to `receiver`'s thread through `handOver`; both outlive
    // the distributor's thread.
    CTssDistributor(QObject* receiver, CBlockingHandOver& handOver);
    // Releases the records still queued without handing them over. The owner
    // stops and joins the thread first.
    ~CTssDistributor() override;

    // Called on Kovlink's callback thread.
    void enqueueTssData(HController controller, const TLV_TSS_DATA* data);

    // Sets the stop flag and wakes the thread; a hand-over in progress is the
    // owner's to end (by shutting its hand-over down).
    void requestStop();

    static void freeTssData(TLV_TSS_DATA* data);

    int queuedCount() const;

signals:
    void newTssData(HController HC, TLV_TSS_DATA* pTssData, void* userpointer);

protected:
    void run() override;

private:
    struct Entry
    {
        HController controller;
        TLV_TSS_DATA* data;
    };

    static void releaseEntry(Entry& entry);

    QObject* m_receiver;
    CBlockingHandOver& m_handOver;
    mutable std::mutex m_mutex;
    std::condition_variable m_queueChanged;
    std::deque<Entry> m_queue;
    std::atomic<int> m_stop{0};
};

} // namespace TLV_CAL
