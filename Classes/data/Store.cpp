/*
 * Simulates an in-app store: SimulatedStore, a lazily created singleton, queues each answer to
 * wait a fixed number of frames, and StoreTicker, scheduled on the director's scheduler, counts
 * them down each frame through tick. IOSiAP objects register as observers when built and leave
 * when destroyed; their requests go to the store, whose delayed answers come back through the
 * observer callbacks and on to the optional delegate. How a request ends is taken from m_answer or
 * m_restoreFails at the moment it is made. Each transaction reported as resolved is finished at
 * once, which removes it and sends a removal event to every observer.
 */
#include "Classes/data/Store.h"

#include <algorithm>

#include "Classes/data/GameDataReader.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTObject.h"
#include "kite/director/KTDirector.h"
#include "kite/scheduler/KTScheduler.h"

namespace {
// The one store; getInstance creates it, purgeInstance deletes it, and the ticker and IOSiAP's
// destructor read it directly so neither brings it back into being.
SimulatedStore* g_store = nullptr;
// The error code handed to productsRequestFailed when the answer is RequestError.
constexpr int kErrorNetwork = -1009;
} // namespace

// Only the exact words success, fail and cancel are known; any other text returns false and leaves
// answer as it was.
bool parseStoreAnswer(const std::string& text, StoreAnswer& answer) {
    if (text == "success") {
        answer = StoreAnswer::Success;
    } else if (text == "fail") {
        answer = StoreAnswer::Fail;
    } else if (text == "cancel") {
        answer = StoreAnswer::Cancel;
    } else {
        return false;
    }
    return true;
}

namespace {
// The frame step of the store, as a scheduler target.
class StoreTicker : public kite::KTObject {
public:
    // Does nothing while no store exists, so frames after purgeInstance do nothing.
    void update(float) override {
        if (g_store) {
            g_store->tick();
        }
    }
};
} // namespace

void SimulatedStore::attachToDirector() {
    // The ticker is created once and kept for the program's life, scheduled at priority 0 and not
    // paused.
    static StoreTicker* ticker = new StoreTicker();
    kite::KTDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(ticker, 0, false);
}

SimulatedStore* SimulatedStore::getInstance() {
    if (!g_store) {
        g_store = new SimulatedStore();
    }
    return g_store;
}

void SimulatedStore::purgeInstance() {
    delete g_store;
    g_store = nullptr;
}

SimulatedStore::SimulatedStore() {
    loadProducts();
}

// Identifiers ending in full_level11 are kept as owned after purchase and come back on restore;
// abc.full_level11 matches, while any identifier shorter than the suffix does not.
bool SimulatedStore::isNonConsumable(const std::string& identifier) {
    const std::string suffix = "full_level11";
    return identifier.size() >= suffix.size() &&
           identifier.compare(identifier.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Reloads the catalogue from storeProducts.dat: a missing file leaves it empty, and a product cut
// short by a failed read is dropped and ends the loading, keeping those before it.
void SimulatedStore::loadProducts() {
    m_products.clear();
    GameDataReader reader(ResourceUtil::getInstance()->getDataPath("data/db/", "storeProducts.dat"),
                          true);
    if (!reader.isLoaded()) {
        kite::KTLog("storeProducts.dat not loaded, the store sells nothing");
        return;
    }
    int count = reader.readShort();
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        IOSProduct product;
        product.productIdentifier = reader.readString();
        product.localizedTitle = reader.readString();
        product.localizedDescription = reader.readString();
        product.localizedPrice = reader.readString();
        product.isValid = true;
        if (!reader.isFailed()) {
            m_products.push_back(product);
        }
    }
}

const IOSProduct* SimulatedStore::findProduct(const std::string& identifier) const {
    for (const auto& product : m_products) {
        if (product.productIdentifier == identifier) {
            return &product;
        }
    }
    return nullptr;
}

// Each identifier is owned at most once, so buying the same non-consumable twice restores it once.
void SimulatedStore::addOwned(const std::string& identifier) {
    if (std::find(m_owned.begin(), m_owned.end(), identifier) == m_owned.end()) {
        m_owned.push_back(identifier);
    }
}

void SimulatedStore::later(std::function<void()> answer) {
    m_answers.emplace_back(kAnswerDelayFrames, std::move(answer));
}

void SimulatedStore::tick() {
    // Every entry starts at the same delay and all count down together, so the queue stays ordered
    // by due frame and only its front needs checking.
    for (auto& entry : m_answers) {
        --entry.first;
    }
    // An answer may queue further answers: take the due ones out first.
    while (!m_answers.empty() && m_answers.front().first <= 0) {
        auto answer = std::move(m_answers.front().second);
        m_answers.pop_front();
        answer();
    }
}

void SimulatedStore::requestProducts(const std::vector<std::string>& identifiers,
                                     IOSiAP* requester) {
    // The outcome is fixed now; changing m_answer later does not alter an answer already queued.
    StoreAnswer answer = m_answer;
    later([this, identifiers, requester, answer]() {
        // A requester destroyed before the answer has left the observer list, so it gets nothing.
        if (std::find(m_observers.begin(), m_observers.end(), requester) == m_observers.end()) {
            return;
        }
        if (answer == StoreAnswer::RequestError) {
            requester->productsRequestFailed(kErrorNetwork, "the store cannot be reached");
            return;
        }
        std::vector<IOSProduct> found;
        std::vector<std::string> invalid;
        for (const auto& identifier : identifiers) {
            const IOSProduct* product = findProduct(identifier);
            // With ProductMissing every identifier counts as invalid, even one the catalogue
            // knows.
            if (product && answer != StoreAnswer::ProductMissing) {
                found.push_back(*product);
                found.back().index = static_cast<int>(found.size()) - 1;
            } else {
                invalid.push_back(identifier);
            }
        }
        requester->productsResponse(found, invalid);
    });
}

void SimulatedStore::addPayment(const std::string& identifier, int quantity) {
    StoreTransaction transaction;
    transaction.id = m_nextTransactionId++;
    transaction.identifier = identifier;
    transaction.quantity = quantity;
    m_transactions.push_back(transaction);
    // Observers hear of the transaction at once in its starting state, then again when the queued
    // answer resolves it.
    updateTransactions({transaction});
    StoreAnswer answer = m_answer;
    later([this, transaction, answer]() mutable {
        if (answer == StoreAnswer::Success) {
            transaction.state = StoreTransactionState::Purchased;
            if (isNonConsumable(transaction.identifier)) {
                addOwned(transaction.identifier);
            }
        } else {
            // Fail and every answer other than Success and Cancel read as declined.
            transaction.state = StoreTransactionState::Failed;
            transaction.error = answer == StoreAnswer::Cancel ? "cancelled by the user"
                                                              : "the payment was declined";
        }
        // The stored copy is replaced only while it is still queued; one finished already is not
        // brought back.
        for (auto& queued : m_transactions) {
            if (queued.id == transaction.id) {
                queued = transaction;
            }
        }
        updateTransactions({transaction});
    });
}

void SimulatedStore::updateTransactions(const std::vector<StoreTransaction>& batch) {
    // The list is copied because an observer's callback can finish transactions and add or drop
    // observers; each copied observer is still checked for membership before it is called.
    const std::vector<IOSiAP*> observers = m_observers;
    for (IOSiAP* observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) {
            observer->updatedTransactions(batch);
        }
    }
}

// An id not queued, such as one already finished by another observer, does nothing, so each
// removal is sent once per observer.
void SimulatedStore::finishTransaction(int id) {
    auto it = std::find_if(m_transactions.begin(), m_transactions.end(),
                           [id](const StoreTransaction& t) { return t.id == id; });
    if (it == m_transactions.end()) {
        return;
    }
    StoreTransaction removed = *it;
    m_transactions.erase(it);
    for (IOSiAP* observer : std::vector<IOSiAP*>(m_observers)) {
        observer->removedTransactions({removed});
    }
}

void SimulatedStore::restoreCompletedTransactions() {
    bool fails = m_restoreFails;
    later([this, fails]() {
        if (fails) {
            for (IOSiAP* observer : std::vector<IOSiAP*>(m_observers)) {
                observer->restoreFailed("the store cannot be reached");
            }
            return;
        }
        std::vector<StoreTransaction> restored;
        // Each owned identifier becomes a new Restored transaction with a fresh id, queued and
        // reported together in one batch.
        for (const auto& identifier : m_owned) {
            StoreTransaction transaction;
            transaction.id = m_nextTransactionId++;
            transaction.identifier = identifier;
            transaction.state = StoreTransactionState::Restored;
            m_transactions.push_back(transaction);
            restored.push_back(transaction);
        }
        if (!restored.empty()) {
            updateTransactions(restored);
        }
        // restoreFinished follows the batch, by which time each IOSiAP has finished the restored
        // transactions in its update.
        for (IOSiAP* observer : std::vector<IOSiAP*>(m_observers)) {
            observer->restoreFinished();
        }
    });
}

void SimulatedStore::addObserver(IOSiAP* observer) {
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void SimulatedStore::removeObserver(IOSiAP* observer) {
    std::erase(m_observers, observer);
}

IOSiAP::IOSiAP() {
    SimulatedStore::getInstance()->addObserver(this);
}

IOSiAP::~IOSiAP() {
    // Reads g_store instead of calling getInstance, so a destruction after purgeInstance does not
    // create a new store.
    if (g_store) {
        g_store->removeObserver(this);
    }
}

void IOSiAP::requestProducts(const std::vector<std::string>& identifiers) {
    SimulatedStore::getInstance()->requestProducts(identifiers, this);
}

// Searches this object's products from its last response, not the store's catalogue; null before
// any response arrives.
IOSProduct* IOSiAP::iAPProductByIdentifier(const std::string& identifier) {
    for (auto& product : m_products) {
        if (product.productIdentifier == identifier) {
            return &product;
        }
    }
    return nullptr;
}

void IOSiAP::paymentWithProduct(const IOSProduct* product, int quantity) {
    // A null product is ignored; validity is not checked.
    if (product) {
        SimulatedStore::getInstance()->addPayment(product->productIdentifier, quantity);
    }
}

void IOSiAP::restoreCompletedTransactions() {
    SimulatedStore::getInstance()->restoreCompletedTransactions();
}

void IOSiAP::productsResponse(const std::vector<IOSProduct>& products,
                              const std::vector<std::string>& invalidIdentifiers) {
    // Each response replaces the list, and index is renumbered by position.
    m_products.clear();
    for (size_t i = 0; i < products.size(); ++i) {
        IOSProduct product = products[i];
        product.isValid = true;
        for (const auto& invalid : invalidIdentifiers) {
            kite::KTLog("invalid product identifier: %s", invalid.c_str());
            if (invalid == product.productIdentifier) {
                product.isValid = false;
                break;
            }
        }
        product.index = static_cast<int>(i);
        m_products.push_back(product);
    }
    if (m_delegate) {
        m_delegate->onRequestProductsFinish();
    }
}

void IOSiAP::productsRequestFailed(int code, const std::string& error) {
    kite::KTLog("product request failed: %s", error.c_str());
    if (m_delegate) {
        m_delegate->onRequestProductsError(code);
    }
}

void IOSiAP::updatedTransactions(const std::vector<StoreTransaction>& transactions) {
    for (const auto& transaction : transactions) {
        // Delegate events: 1 purchased, 2 failed, 3 restored; removals arrive separately as 4.
        int event = 0;
        switch (transaction.state) {
            case StoreTransactionState::Purchasing:
                // Still under way: its outcome comes in a later update. The rest of the batch is
                // reported all the same.
                continue;
            case StoreTransactionState::Purchased:
                event = 1;
                break;
            case StoreTransactionState::Failed:
                event = 2;
                kite::KTLog("transaction failed: %s", transaction.error.c_str());
                break;
            case StoreTransactionState::Restored:
                event = 3;
                break;
        }
        if (m_delegate) {
            m_delegate->onPaymentEvent(transaction.identifier, event, transaction.quantity);
        }
        // Each reported transaction is finished straight away, which sends its removal to every
        // observer before the next one in the batch is handled.
        SimulatedStore::getInstance()->finishTransaction(transaction.id);
    }
}

void IOSiAP::removedTransactions(const std::vector<StoreTransaction>& transactions) {
    for (const auto& transaction : transactions) {
        if (m_delegate) {
            m_delegate->onPaymentEvent(transaction.identifier, 4, transaction.quantity);
        }
    }
}

void IOSiAP::restoreFailed(const std::string& error) {
    kite::KTLog("restore failed: %s", error.c_str());
    if (m_delegate) {
        m_delegate->onRestoreCompletedTransactionsFailed();
    }
}

void IOSiAP::restoreFinished() {
    // Tells the delegate only when no transaction remains queued.
    if (m_delegate && SimulatedStore::getInstance()->transactionCount() == 0) {
        m_delegate->onRestoreCompletedTransactionsFinished();
    }
}
