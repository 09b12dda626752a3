#pragma once

#include <QList>
#include <QtAlgorithms>
#include <QObject>
#include <QRecursiveMutex>

#include <functional>
#include <limits>
#include <utility>

namespace TLV_Common {

// A first-in first-out queue that any thread may use. Pointer elements are not
// deleted by the queue: the owner empties it first.
template <class T>
class CThreadSafeQueue : public QObject
{
public:
    explicit CThreadSafeQueue(QObject* parent = nullptr) : QObject(parent) {}

    void enqueue(const T& value)
    {
        QMutexLocker locker(&m_mutex);
        m_list.append(value);
        if (m_weigher)
            m_weight += m_weigher(value);
        if (m_enqueued)
            m_enqueued();
    }

    // Appends the values in order under one lock, with one call of the
    // listener: a fast producer wakes its consumer once per batch.
    void enqueue(const QList<T>& values)
    {
        if (values.isEmpty())
            return;
        QMutexLocker locker(&m_mutex);
        m_list.append(values);
        if (m_weigher)
            for (const T& value : values)
                m_weight += m_weigher(value);
        if (m_enqueued)
            m_enqueued();
    }

    // Called after every enqueue, under the queue's lock, so that once an
    // empty function is set the old one is neither running nor called again.
    // It must not use the queue; a consumer uses it to wait instead of polling.
    void setEnqueuedListener(std::function<void()> listener)
    {
        QMutexLocker locker(&m_mutex);
        m_enqueued = std::move(listener);
    }

    // What the elements hold, for a producer that caps the queue by it: every
    // element counts by the weigher from its enqueue to its dequeue. The
    // weigher runs under the queue's lock and must weigh an element the same
    // both times.
    void setWeigher(std::function<qint64(const T&)> weigher)
    {
        QMutexLocker locker(&m_mutex);
        m_weigher = std::move(weigher);
        m_weight = 0;
        if (m_weigher)
            for (const T& value : qAsConst(m_list))
                m_weight += m_weigher(value);
    }

    // The elements' total weight; 0 without a weigher.
    qint64 weight() const
    {
        QMutexLocker locker(&m_mutex);
        return m_weight;
    }

    // The first element, or a value-initialised T (null for pointers) when empty.
    T dequeue()
    {
        QMutexLocker locker(&m_mutex);
        if (m_list.isEmpty())
            return T();
        T value = m_list.takeFirst();
        if (m_weigher)
            m_weight -= m_weigher(value);
        return value;
    }

    // Up to `maximum` of the oldest elements, oldest first: a consumer takes a
    // batch under one lock while what it holds stays bounded.
    QList<T> take(int maximum)
    {
        QMutexLocker locker(&m_mutex);
        if (maximum >= m_list.size()) {
            QList<T> taken;
            taken.swap(m_list);
            m_weight = 0;
            return taken;
        }
        const QList<T> taken = m_list.mid(0, maximum);
        m_list.erase(m_list.begin(), m_list.begin() + maximum);
        if (m_weigher)
            for (const T& value : taken)
                m_weight -= m_weigher(value);
        return taken;
    }

    // Removes every element and deletes it; for queues of pointers.
    void clear()
    {
        qDeleteAll(take(std::numeric_limits<int>::max()));
    }

    int count() const
    {
        QMutexLocker locker(&m_mutex);
        return m_list.count();
    }

    bool isEmpty() const { return count() == 0; }

private:
    mutable QRecursiveMutex m_mutex;
    QList<T> m_list;
    std::function<void()> m_enqueued;
    std::function<qint64(const T&)> m_weigher;
    qint64 m_weight = 0;
};

} // namespace TLV_Common
