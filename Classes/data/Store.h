#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The store, as the game's purchase bridge sees it, and the simulated store that answers on this
// platform. The simulated store answers a few frames after a request, never inside the call:
// `tick` is its frame step (the application schedules it; tests call it).

// One product as the store described it.
struct IOSProduct {
    std::string productIdentifier;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string localizedPrice;
    bool isValid = false;
    int index = 0;
};

// The game's receiver of store events. Payment events: 0 purchasing, 1 purchased, 2 failed,
// 3 restored, 4 removed from the queue.
class IOSiAPDelegate {
public:
    virtual ~IOSiAPDelegate() = default;
    virtual void onRequestProductsFinish() = 0;
    virtual void onRequestProductsError(int code) = 0;
    virtual void onPaymentEvent(const std::string& identifier, int event, int quantity) = 0;
    virtual void onRestoreCompletedTransactionsFailed() = 0;
    virtual void onRestoreCompletedTransactionsFinished() = 0;
};

enum class StoreTransactionState { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3 };

struct StoreTransaction {
    int id = 0;
    std::string identifier;
    int quantity = 1;
    StoreTransactionState state = StoreTransactionState::Purchasing;
    std::string error;
};

// What the store does with the next purchase; `--store-answer` and tests pick it.
enum class StoreAnswer { Success, Fail, Cancel, RequestError, ProductMissing };

// Parses "success", "fail" or "cancel"; false for anything else.
bool parseStoreAnswer(const std::string& text, StoreAnswer& answer);

class IOSiAP;

class SimulatedStore {
public:
    static SimulatedStore* getInstance();
    static void purgeInstance();

    // Frames between a request and its answer.
    static constexpr int kAnswerDelayFrames = 3;
    // Identifiers sold once and kept for good (restorable); the rest are consumables.
    static bool isNonConsumable(const std::string& identifier);

    // The products it sells, from "data/db/storeProducts.dat" of the bundle.
    void loadProducts();
    const std::vector<IOSProduct>& getProducts() const { return m_products; }

    void setAnswer(StoreAnswer answer) { m_answer = answer; }
    StoreAnswer getAnswer() const { return m_answer; }
    void setRestoreFails(bool fails) { m_restoreFails = fails; }
    // A non-consumable bought earlier on this account, restorable.
    void addOwned(const std::string& identifier);

    // The queue side used by IOSiAP.
    void requestProducts(const std::vector<std::string>& identifiers, IOSiAP* requester);
    void addPayment(const std::string& identifier, int quantity);
    void finishTransaction(int id);
    void restoreCompletedTransactions();
    void addObserver(IOSiAP* observer);
    void removeObserver(IOSiAP* observer);
    size_t transactionCount() const { return m_transactions.size(); }

    // One frame: answers whose delay ran out are delivered, in the order asked.
    void tick();
    bool hasPendingAnswers() const { return !m_answers.empty(); }
    // Has the director's scheduler call tick once a frame.
    void attachToDirector();

private:
    SimulatedStore();
    void later(std::function<void()> answer);
    void updateTransactions(const std::vector<StoreTransaction>& batch);
    const IOSProduct* findProduct(const std::string& identifier) const;

    std::vector<IOSProduct> m_products;
    StoreAnswer m_answer = StoreAnswer::Success;
    bool m_restoreFails = false;
    std::vector<std::string> m_owned;
    std::vector<StoreTransaction> m_transactions;
    std::vector<IOSiAP*> m_observers;
    std::deque<std::pair<int, std::function<void()>>> m_answers;
    int m_nextTransactionId = 1;
};

// The store wrapper: product request, payment, restore, and the products of the last answer.
// It is also the transaction observer of the store's queue while it lives.
class IOSiAP {
public:
    IOSiAP();
    ~IOSiAP();
    IOSiAP(const IOSiAP&) = delete;
    IOSiAP& operator=(const IOSiAP&) = delete;

    void setDelegate(IOSiAPDelegate* delegate) { m_delegate = delegate; }
    void requestProducts(const std::vector<std::string>& identifiers);
    IOSProduct* iAPProductByIdentifier(const std::string& identifier);
    void paymentWithProduct(const IOSProduct* product, int quantity);
    void restoreCompletedTransactions();
    const std::vector<IOSProduct>& getProducts() const { return m_products; }

    // The store's callbacks.
    void productsResponse(const std::vector<IOSProduct>& products,
                          const std::vector<std::string>& invalidIdentifiers);
    void productsRequestFailed(int code, const std::string& error);
    void updatedTransactions(const std::vector<StoreTransaction>& transactions);
    void removedTransactions(const std::vector<StoreTransaction>& transactions);
    void restoreFailed(const std::string& error);
    void restoreFinished();

private:
    IOSiAPDelegate* m_delegate = nullptr;
    std::vector<IOSProduct> m_products;
};
