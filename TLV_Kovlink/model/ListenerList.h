#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

// The bookkeeping of one registered callback: how many calls of it are running
// and whether it was removed. Calls are made without any list lock held, so a
// callback may call back into the library, and a receiver that waits on
// another thread which registers or unregisters never deadlocks on a list.
class CListenerEntryState {
public:
    // Starts a call; false once the entry is removed (the call is skipped).
    bool enter();
    void leave();
    // Marks the entry removed and waits until the calls running on other
    // threads have ended (calls of this thread, when a callback removes its
    // own entry, are not waited for).
    void retire();

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_inFlight = 0;
    bool m_removed = false;
};

// A list of callbacks of one kind. The list's lock is held only to change the
// list or to take a snapshot of it; each entry stays alive (shared ownership)
// while a call of it runs, and removing an entry waits only for the running
// calls of that entry.
template <class Callback>
class CListenerList {
public:
    struct Entry : CListenerEntryState {
        explicit Entry(Callback value) : callback(std::move(value)) {}
        const Callback callback;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    CListenerList() = default;
    ~CListenerList() { clear(); }
    CListenerList(const CListenerList&) = delete;
    CListenerList& operator=(const CListenerList&) = delete;

    EntryPtr append(Callback callback)
    {
        auto entry = std::make_shared<Entry>(std::move(callback));
        std::lock_guard<std::mutex> guard(m_mutex);
        m_entries.push_back(entry);
        return entry;
    }

    // Replaces every entry by this one (the single "global" slots).
    void replace(Callback callback)
    {
        auto entry = std::make_shared<Entry>(std::move(callback));
        std::vector<EntryPtr> removed;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            removed.swap(m_entries);
            m_entries.push_back(entry);
        }
        retireAll(removed);
    }

    // Removes the first entry that matches; false when none does.
    template <class Predicate>
    bool removeFirst(Predicate matches)
    {
        EntryPtr removed;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                            [&](const EntryPtr& entry) { return matches(entry->callback); });
            if (found == m_entries.end())
                return false;
            removed = *found;
            m_entries.erase(found);
        }
        removed->retire();
        return true;
    }

    // Removes every matching entry; the number removed.
    template <class Predicate>
    size_t removeIf(Predicate matches)
    {
        std::vector<EntryPtr> removed;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            auto keep = std::stable_partition(m_entries.begin(), m_entries.end(),
                                              [&](const EntryPtr& entry) { return !matches(entry->callback); });
            removed.assign(keep, m_entries.end());
            m_entries.erase(keep, m_entries.end());
        }
        retireAll(removed);
        return removed.size();
    }

    void clear()
    {
        removeIf([](const Callback&) { return true; });
    }

    bool empty() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_entries.empty();
    }
    size_t size() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_entries.size();
    }

    // Calls `call(callback)` for every entry of a snapshot, in registration
    // order, skipping entries removed in the meantime.
    template <class Call>
    void forEach(Call call) const
    {
        std::vector<EntryPtr> snapshot;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_entries.empty())
                return;
            snapshot = m_entries;
        }
        for (const EntryPtr& entry : snapshot)
            callOne(entry, call);
    }

    // Calls one entry (the call made at registration).
    template <class Call>
    static void callOne(const EntryPtr& entry, Call call)
    {
        if (!entry || !entry->enter())
            return;
        struct Leave {
            Entry& entry;
            ~Leave() { entry.leave(); }
        } leave{*entry};
        call(entry->callback);
    }

private:
    static void retireAll(const std::vector<EntryPtr>& entries)
    {
        for (const EntryPtr& entry : entries)
            entry->retire();
    }

    mutable std::mutex m_mutex;
    std::vector<EntryPtr> m_entries;
};

} // namespace TLV_Kovlink
