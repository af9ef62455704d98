#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/Store.h"

// What the flash sale (store product 5) holds, as its offer shows it and its purchase grants:
// promote items 12, 13 and 14 (charge, more coins, red hearts), then coins.
namespace FlashSale {
constexpr int kContents[] = {3, 3, 3, 20000};
} // namespace FlashSale

// The game's receiver of store events: turns each into the DataCenter's purchase flags. One
// bridge serves every purchase and restore of the process.
class C_IAP_Bridge : public IOSiAPDelegate {
public:
    C_IAP_Bridge();
    ~C_IAP_Bridge() override;

    // The store identifier of a product index 0-16, or "" outside.
    static std::string productIdentifier(int index);
    // The product index of a store identifier, or -1.
    static int productIndex(const std::string& identifier);

    void pay(int index);
    void restore();

    void onRequestProductsFinish() override;
    void onRequestProductsError(int code) override;
    void onPaymentEvent(const std::string& identifier, int event, int quantity) override;
    void onRestoreCompletedTransactionsFailed() override;
    void onRestoreCompletedTransactionsFinished() override;

    IOSiAP* getStore() { return m_store.get(); }

private:
    int m_productIndex = 0;
    std::unique_ptr<IOSiAP> m_store;
};

// Purchases the store reported but whose goods were not handed over yet, kept in a save row so
// that a crash between the two neither loses them nor hands them over twice.
namespace PurchaseLedger {
// Reads the ledger's save row at start-up.
void registerRowReader();
// Forgets the ledger in memory (a fresh start in tests).
void clear();
// Notes a delivered purchase of a product index.
void add(int productIndex);
std::vector<int> pending();
// Hands over the goods of one pending purchase of the product and drops it from the ledger, both
// in one save transaction; false (and nothing handed over) when none is pending.
bool handOver(int productIndex);
// At start-up: hands over what an earlier session left pending. A relive needs the run it was
// bought in, which is gone; it is dropped with a log line.
void handOverLeftovers();
} // namespace PurchaseLedger

// The single door from the game to the store, ads, analytics and native commands.
class PlatformFacade {
public:
    static PlatformFacade* getInstance();
    static void purgeInstance();

    void pay(int index);
    void restorePurchases();
    void showInterstitialAd(int location);
    void logEvent(int kind, int value, int count);
    std::string callNative(const std::string& command, const std::string& argument);

    // The analytics parameter texts.
    static std::string playCountBucket(int n, const char* above = "playCount>50");
    static std::string rangeText(const char* prefix, int value);

    C_IAP_Bridge* getBridge();

private:
    PlatformFacade() = default;
    std::unique_ptr<C_IAP_Bridge> m_bridge;
};
