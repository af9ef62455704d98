#pragma once

namespace kite {

// The cursor of a walk over an intrusive list (entries with a `next` link) that stays valid
// whatever a callback or a destructor removes during the walk, including the next entry.
// Walks register on a per-list stack, so nested walks are covered too; the owner of the list
// calls forget() before it frees an entry.
template <class Entry>
class KTListWalk {
public:
    explicit KTListWalk(KTListWalk*& top) : m_top(top), m_outer(top) { top = this; }
    ~KTListWalk() { m_top = m_outer; }
    KTListWalk(const KTListWalk&) = delete;
    KTListWalk& operator=(const KTListWalk&) = delete;

    static void forget(KTListWalk* top, const Entry* entry) {
        for (KTListWalk* w = top; w; w = w->m_outer)
            if (w->next == entry)
                w->next = entry->next;
    }

    Entry* next = nullptr;

private:
    KTListWalk*& m_top;
    KTListWalk* m_outer;
};

} // namespace kite
