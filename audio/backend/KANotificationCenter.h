#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace KiteAudio {

// Notification names of the audio back end.
inline constexpr const char* kKAN_BadAlContext = "kKAN_BadAlContext";
inline constexpr const char* kKAN_AudioManagerInitialised = "kKAN_AudioManagerInitialised";
inline constexpr const char* kKAN_AsynchLoadComplete = "kKAN_AsynchLoadComplete";

// Publish by name. Observers are called on the posting thread; the list is guarded, so the
// buffer loader may post from its own thread.
class KANotificationCenter {
public:
    static KANotificationCenter* defaultCenter();

    // Answers a token for removeObserver.
    int addObserver(const std::string& name, std::function<void()> handler);
    void removeObserver(int token);
    void post(const std::string& name);

private:
    struct Observer {
        int token;
        std::string name;
        std::function<void()> handler;
    };
    std::mutex m_mutex;
    std::vector<Observer> m_observers;
    int m_nextToken = 1;
};

} // namespace KiteAudio
