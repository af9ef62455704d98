#include "Classes/data/WalletListener.h"

#include <algorithm>
#include <vector>

namespace {

// Never freed: a screen destroyed while the process ends still finds the list.
std::vector<WalletListener*>& listeners() {
    static auto* all = new std::vector<WalletListener*>();
    return *all;
}

bool isListening(WalletListener* listener) {
    const auto& all = listeners();
    return std::find(all.begin(), all.end(), listener) != all.end();
}

// Walks a copy, the latest first, skipping listeners gone since; stops when visit says so.
template <typename Visit>
void walkLatestFirst(Visit visit) {
    const std::vector<WalletListener*> snapshot = listeners();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (isListening(*it) && visit(*it)) {
            return;
        }
    }
}

} // namespace

WalletListener::WalletListener() {
    listeners().push_back(this);
}

WalletListener::~WalletListener() {
    std::erase(listeners(), this);
}

void WalletListener::notifyAll(void (WalletListener::*refresh)()) {
    walkLatestFirst([refresh](WalletListener* listener) {
        (listener->*refresh)();
        return false;
    });
}

void WalletListener::notifyCoinsShort() {
    walkLatestFirst([](WalletListener* listener) { return listener->showNoCoinTip(); });
}
