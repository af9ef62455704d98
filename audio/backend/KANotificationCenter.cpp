#include "audio/backend/KANotificationCenter.h"

#include <algorithm>

namespace KiteAudio {

KANotificationCenter* KANotificationCenter::defaultCenter() {
    // Never destroyed: observers may leave while other statics are torn down at exit.
    static KANotificationCenter* center = new KANotificationCenter();
    return center;
}

int KANotificationCenter::addObserver(const std::string& name, std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int token = m_nextToken++;
    m_observers.push_back(Observer{token, name, std::move(handler)});
    return token;
}

void KANotificationCenter::removeObserver(int token) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::erase_if(m_observers, [token](const Observer& o) { return o.token == token; });
}

void KANotificationCenter::post(const std::string& name) {
    // Handlers run outside the lock: one may add or remove observers.
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Observer& o : m_observers)
            if (o.name == name)
                handlers.push_back(o.handler);
    }
    for (auto& h : handlers)
        h();
}

} // namespace KiteAudio
