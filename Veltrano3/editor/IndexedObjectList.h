#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QVector>

// An ordered list of distinct objects with a hash index beside it, so that
// membership, appending and removing cost the same for one object among a
// hundred thousand as among ten. Removing leaves a hole that a later
// compaction closes; the holes never outnumber the entries, so a walk over
// the list stays linear. Each entry carries a payload (for example the
// object's interfaces, looked up once). Not thread-safe: the owner locks.
template <typename Payload>
class CIndexedObjectList
{
public:
    struct Entry
    {
        QObject* object = nullptr;
        Payload payload {};
    };

    int size() const { return m_liveCount; }
    bool isEmpty() const { return m_liveCount == 0; }
    bool contains(QObject* object) const { return m_slots.contains(object); }

    // False when the object is null or already listed.
    bool append(QObject* object, const Payload& payload = Payload())
    {
        if (!object || m_slots.contains(object))
            return false;
        m_slots.insert(object, m_entries.size());
        m_entries.append(Entry {object, payload});
        ++m_liveCount;
        return true;
    }

    bool remove(QObject* object)
    {
        const auto slot = m_slots.find(object);
        if (slot == m_slots.end())
            return false;
        m_entries[slot.value()].object = nullptr;
        m_slots.erase(slot);
        --m_liveCount;
        if (m_liveCount == 0)
            clear();
        else if (m_entries.size() - m_liveCount > qMax(MinimumHoles, m_liveCount))
            compact();
        return true;
    }

    void clear()
    {
        m_entries.clear();
        m_slots.clear();
        m_liveCount = 0;
    }

    // The position among the listed objects; -1 when absent.
    int indexOf(QObject* object) const
    {
        const auto slot = m_slots.constFind(object);
        if (slot == m_slots.constEnd())
            return -1;
        int position = 0;
        for (int i = 0; i < slot.value(); ++i) {
            if (m_entries.at(i).object)
                ++position;
        }
        return position;
    }

    // The object at a position among the listed ones; null outside.
    QObject* at(int position) const
    {
        if (position < 0 || position >= m_liveCount)
            return nullptr;
        for (const Entry& entry : m_entries) {
            if (entry.object && position-- == 0)
                return entry.object;
        }
        return nullptr;
    }

    QObject* first() const { return at(0); }
    QObject* last() const { return at(m_liveCount - 1); }

    Payload payload(QObject* object) const
    {
        const auto slot = m_slots.constFind(object);
        return slot == m_slots.constEnd() ? Payload() : m_entries.at(slot.value()).payload;
    }

    // The listed object's payload in place; null when absent. Valid until
    // the list changes.
    Payload* findPayload(QObject* object)
    {
        const auto slot = m_slots.constFind(object);
        return slot == m_slots.constEnd() ? nullptr : &m_entries[slot.value()].payload;
    }

    // The entries in order, holes left out: a copy to walk while the objects
    // are called (which may change the list).
    QVector<Entry> entries() const
    {
        QVector<Entry> result;
        result.reserve(m_liveCount);
        for (const Entry& entry : m_entries) {
            if (entry.object)
                result.append(entry);
        }
        return result;
    }

    // Calls f(entry) for each entry in order, without a copy; f must not
    // change the list (it may change the entry's payload).
    template <typename Function>
    void forEach(Function f) const
    {
        for (const Entry& entry : m_entries) {
            if (entry.object)
                f(entry);
        }
    }
    template <typename Function>
    void forEach(Function f)
    {
        for (Entry& entry : m_entries) {
            if (entry.object)
                f(entry);
        }
    }

    QList<QObject*> objects() const
    {
        QList<QObject*> result;
        result.reserve(m_liveCount);
        for (const Entry& entry : m_entries) {
            if (entry.object)
                result.append(entry.object);
        }
        return result;
    }

private:
    static constexpr int MinimumHoles = 32;

    void compact()
    {
        int next = 0;
        for (int i = 0; i < m_entries.size(); ++i) {
            const Entry& entry = m_entries.at(i);
            if (!entry.object)
                continue;
            if (next != i) {
                m_entries[next] = entry;
                m_slots[entry.object] = next;
            }
            ++next;
        }
        m_entries.resize(next);
    }

    QVector<Entry> m_entries;
    QHash<QObject*, int> m_slots;
    int m_liveCount = 0;
};
