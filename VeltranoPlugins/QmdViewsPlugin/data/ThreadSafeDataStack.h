#pragma once

#include "VeltranoPlugins/QmdViewsPlugin/data/ThreadSafeDataStackParent.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QVector>

// Keeps only the newest element for a view that may read more slowly than
// the decoders write: a push deletes the element still waiting. What a pop
// returns belongs to the caller; destroying the stack frees no element.
template <class T> class CThreadSafeDataStack : public CThreadSafeDataStackParent
{
public:
    explicit CThreadSafeDataStack(QObject* parent = nullptr) : CThreadSafeDataStackParent(parent) {}

    void push(T element)
    {
        QMutexLocker locker(&m_Mutex);
        if (!m_Elements.isEmpty())
            delete m_Elements.takeLast();
        m_Elements.append(element);
        emit dataChanged();
    }

    // The newest element, or null.
    T pop()
    {
        QMutexLocker locker(&m_Mutex);
        if (m_Elements.isEmpty())
            return nullptr;
        return m_Elements.takeLast();
    }

private:
    QRecursiveMutex m_Mutex;
    QVector<T> m_Elements;
};
