/*
 * Routes in-app purchases between the game and the store, keeps a saved ledger of products that
 * were paid for but not yet delivered, and passes on ads, analytics and native commands.
 * PlatformFacade::pay raises DataCenter's busy flag, C_IAP_Bridge::pay requests the product,
 * onRequestProductsFinish starts the payment, and onPaymentEvent records the product in
 * PurchaseLedger and sets the success flag. Goods are delivered only by PurchaseLedger::handOver,
 * and restores and start-up leftovers also go through it. g_pending is the in-memory ledger,
 * written back to its save row after each change.
 */
#include "Classes/data/PlatformFacade.h"

#include <algorithm>
#include <iterator>

#include "Classes/data/DataCenter.h"
#include "Classes/data/NameTables.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/ShopManager.h"
#include "Classes/toolkit/AdAnalytics.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/PlatformBridge.h"
#include "kite/base/KTLog.h"

namespace {

PlatformFacade* g_facade = nullptr;
// Product indexes of purchases that were paid but not handed over, in purchase order. A product
// bought twice appears twice.
std::vector<int> g_pending;

// The application's own identifier prefix; the store products file uses the same identifiers.
constexpr const char* kProductPrefix = "org.skyrun.game.";
// 9 to 16: the props' top levels, in the order of the shop's props.
constexpr const char* kProductSuffixes[] = {
    "full_level11", "gold11",    "gold22",    "gold3",     "gold44",    "qianggou1",
    "relive1",      "package2",  "package1",  "toplevel1", "toplevel2", "toplevel3",
    "toplevel4",    "toplevel5", "toplevel6", "toplevel7", "toplevel8"};
constexpr int kProductCount = static_cast<int>(std::size(kProductSuffixes));

DataCenter* data() {
    return DataCenter::getInstance();
}

// Joins the pending indexes with commas, the format the row reader parses at start-up. For
// example, {5, 0, 5} becomes "5,0,5", and an empty ledger writes "".
void writeLedger(SaveDatabase* db) {
    std::string text;
    for (int index : g_pending) {
        text += (text.empty() ? "" : ",") + toString(index);
    }
    db->write(DB_PENDING_PURCHASE, text);
}

// The flash sale grants what its offer shows. Hearts go on the stock like the gift packages'
// hearts: a run takes as many as the heart prop's level allows, the rest wait for later runs.
void deliverFlashSale() {
    // Promote items 12, 13 and 14 each get 3 (kContents[0-2]), and the coin count grows by
    // kContents[3], that is 20000.
    UserDomain& user = data()->getUserDomain();
    for (int item = 0; item < 3; ++item)
        user.addUserInfoPromoteItemAcqNum(12 + item, FlashSale::kContents[item], true);
    user.addGoldCount(FlashSale::kContents[3]);
}

// The goods behind a product index.
void deliverProduct(int productIndex) {
    // Indexes 1-4 map to shop goods ids 24-27 by adding 23.
    switch (productIndex) {
        case 0:
            ShopManager::getInstance()->deliverGoods(ShopManager::kAllPropsGoodsId);
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            ShopManager::getInstance()->deliverGoods(23 + productIndex);
            break;
        case 5:
            deliverFlashSale();
            break;
        case 6:
            data()->grantReward(5, 1, 0, true);
            break;
        case 7:
            // The small gift package.
            data()->grantReward(4, 1, 1, true);
            break;
        case 8:
            // The big gift package.
            data()->grantReward(4, 0, 0, true);
            break;
        // For indexes at or above kTopLevelFirstProduct, the offset from it selects one of the
        // shop's props. An index below it, or an offset past the shop's prop list, delivers
        // nothing.
        default: {
            ShopManager* shop = ShopManager::getInstance();
            const size_t prop =
                static_cast<size_t>(productIndex - ShopManager::kTopLevelFirstProduct);
            if (productIndex >= ShopManager::kTopLevelFirstProduct &&
                prop < shop->propGoods.size()) {
                shop->deliverGoods(shop->propGoods[prop]->id + ShopManager::kTopLevelOffset);
            }
            break;
        }
    }
}

} // namespace

// ---- the purchase bridge ----

C_IAP_Bridge::C_IAP_Bridge() : m_store(std::make_unique<IOSiAP>()) {
    m_store->setDelegate(this);
}

C_IAP_Bridge::~C_IAP_Bridge() = default;

std::string C_IAP_Bridge::productIdentifier(int index) {
    if (index < 0 || index >= kProductCount) {
        return "";
    }
    return std::string(kProductPrefix) + kProductSuffixes[index];
}

// Linear search over all 17 identifiers. It gives -1 for any identifier not in the list.
int C_IAP_Bridge::productIndex(const std::string& identifier) {
    for (int i = 0; i < kProductCount; ++i) {
        if (identifier == productIdentifier(i)) {
            return i;
        }
    }
    return -1;
}

void C_IAP_Bridge::pay(int index) {
    // Stored for onRequestProductsFinish, which is only told that the request ended and looks the
    // product up by this index.
    m_productIndex = index;
    kite::KTLogDebug("it is pay+%d", index);
    std::string identifier = productIdentifier(index);
    if (identifier.empty()) {
        // No such product: a failure, so the wait box does not wait for ever.
        kite::KTLog("no store product of index %d", index);
        data()->setIsPayBusy(false);
        return;
    }
    m_store->requestProducts({identifier});
}

void C_IAP_Bridge::restore() {
    m_store->restoreCompletedTransactions();
}

void C_IAP_Bridge::onRequestProductsFinish() {
    IOSProduct* product = m_store->iAPProductByIdentifier(productIdentifier(m_productIndex));
    if (!product) {
        kite::KTLog("the store does not sell product %d", m_productIndex);
        data()->setIsPayBusy(false);
        return;
    }
    m_store->paymentWithProduct(product, 1);
}

void C_IAP_Bridge::onRequestProductsError(int code) {
    kite::KTLog("onRequestProductsError buyId = %d, code = %d", m_productIndex, code);
    data()->setIsPayBusy(false);
}

// Events 1 and 3 count as success, event 2 only ends the wait, and any other event changes
// nothing. Success records the product in the ledger rather than delivering it. Only event 1 also
// sets the pay product index, so event 3 leaves that index as it was.
void C_IAP_Bridge::onPaymentEvent(const std::string& identifier, int event, int) {
    int index = productIndex(identifier);
    switch (event) {
        case 1:
        case 3:
            if (index < 0) {
                kite::KTLog("store reported an unknown product %s", identifier.c_str());
                data()->setIsPayBusy(false);
                return;
            }
            // Only the non-consumable comes back from a restore.
            if (event == 1 || SimulatedStore::isNonConsumable(identifier)) {
                PurchaseLedger::add(index);
            }
            if (event == 1) {
                data()->setPayProductIndex(index);
            }
            data()->setIsPaySucceed(true);
            data()->setIsPayBusy(false);
            break;
        case 2:
            data()->setIsPayBusy(false);
            break;
        default:
            break;
    }
}

void C_IAP_Bridge::onRestoreCompletedTransactionsFailed() {
    data()->setIsPayBusy(false);
}

void C_IAP_Bridge::onRestoreCompletedTransactionsFinished() {
    // What was restored is handed over here: the screens only hand over purchases.
    while (PurchaseLedger::handOver(0)) {
    }
    data()->setIsPayBusy(false);
    data()->setIsPaySucceed(true);
    // Index -1, together with the success flag, marks a finished restore whose goods were already
    // handed over above.
    data()->setPayProductIndex(-1);
}

// ---- the ledger ----

void PurchaseLedger::registerRowReader() {
    // Replaces the in-memory ledger with the row's contents. Each comma-separated piece must be a
    // whole decimal number from 0 to 16; for example, "5,x,40" leaves just {5}. Rejected pieces
    // are logged and dropped.
    SaveDatabase::setRowReader(DB_PENDING_PURCHASE, [](const std::string& value) {
        g_pending.clear();
        std::vector<std::string> pieces;
        GameTools::getInstance()->splitString(value, ",", pieces);
        for (const auto& piece : pieces) {
            char* end = nullptr;
            long index = std::strtol(piece.c_str(), &end, 10);
            if (end == piece.c_str() || *end || index < 0 || index >= kProductCount) {
                kite::KTLog("pending purchase row: \"%s\" is no product, dropped", piece.c_str());
                continue;
            }
            g_pending.push_back(static_cast<int>(index));
        }
    });
}

void PurchaseLedger::clear() {
    g_pending.clear();
}

// Writes the row at once, so a purchase the store confirmed survives a crash before it is handed
// over.
void PurchaseLedger::add(int productIndex) {
    g_pending.push_back(productIndex);
    writeLedger(SaveDatabase::getInstance());
}

std::vector<int> PurchaseLedger::pending() {
    return g_pending;
}

// Removes only the first matching entry, so two pending purchases of one product need two calls.
bool PurchaseLedger::handOver(int productIndex) {
    auto it = std::find(g_pending.begin(), g_pending.end(), productIndex);
    if (it == g_pending.end()) {
        return false;
    }
    // Erasing before the transaction lets writeLedger inside it save the ledger without this
    // entry. The delivery and the removal then commit together.
    g_pending.erase(it);
    SaveDatabase* db = SaveDatabase::getInstance();
    db->writeTogether([&] {
        deliverProduct(productIndex);
        writeLedger(db);
    });
    return true;
}

void PurchaseLedger::handOverLeftovers() {
    // Iterates over a copy because handOver and the relive branch erase from g_pending during the
    // loop. Each copied entry, duplicates included, is handled once.
    const std::vector<int> left = g_pending;
    for (int index : left) {
        // Product 6 is removed and the row rewritten without granting its reward.
        if (index == 6) {
            kite::KTLog("a relive bought in a run that ended is dropped");
            g_pending.erase(std::find(g_pending.begin(), g_pending.end(), index));
            writeLedger(SaveDatabase::getInstance());
            continue;
        }
        kite::KTLogDebug("handing over product %d left from the last session", index);
        handOver(index);
    }
}

// ---- the facade ----

PlatformFacade* PlatformFacade::getInstance() {
    if (!g_facade) {
        g_facade = new PlatformFacade();
    }
    return g_facade;
}

void PlatformFacade::purgeInstance() {
    delete g_facade;
    g_facade = nullptr;
}

C_IAP_Bridge* PlatformFacade::getBridge() {
    if (!m_bridge) {
        m_bridge = std::make_unique<C_IAP_Bridge>();
    }
    return m_bridge.get();
}

void PlatformFacade::pay(int index) {
    DataCenter* dc = data();
    // The flags are set before the bridge call because the bridge clears the busy flag directly
    // when the index has no store product. Setting them afterwards would leave busy raised.
    dc->setPayProductIndex(index);
    dc->setIsPayBusy(true);
    dc->setIsRestorePay(false);
    // A success left over from an earlier purchase must not count for this one.
    dc->setIsPaySucceed(false);
    getBridge()->pay(index);
}

void PlatformFacade::restorePurchases() {
    DataCenter* dc = data();
    dc->setIsPaySucceed(false);
    getBridge()->restore();
    dc->setIsRestorePay(true);
    dc->setIsPayBusy(true);
}

void PlatformFacade::showInterstitialAd(int location) {
    AdFacade().showInterstitial(location);
}

// Buckets of five below 50: n 37 gives b 35 and "playCount35---40". Values of 50 and above answer
// the above text unchanged.
std::string PlatformFacade::playCountBucket(int n, const char* above) {
    if (n < 50) {
        int b = (n / 5) * 5;
        return "playCount" + toString(b) + "---" + toString(b + 5);
    }
    return above;
}

// Bands of 500 per unit: value 3 with prefix "meter" gives "meter1500---2000".
std::string PlatformFacade::rangeText(const char* prefix, int value) {
    return prefix + toString(value * 500) + "---" + toString(value * 500 + 500);
}

// Kinds 0, 3, 4, 7 and 8 take the event name from their table at index value, with count bucketed
// as the parameter. Kind 1 does the same with a different text above 50. Kinds 2, 5, 6 and 9 use
// fixed event names, and any other kind logs nothing.
void PlatformFacade::logEvent(int kind, int value, int count) {
    AnalyticsFacade analytics;
    auto fromTable = [&](const std::string& parameter) {
        const std::string& name = EventNameTable(kind, value);
        if (name.empty()) {
            kite::KTLog("analytics kind %d has no event %d", kind, value);
            return;
        }
        analytics.logEvent(name, parameter);
    };
    switch (kind) {
        case 0:
        case 3:
        case 4:
        case 7:
        case 8:
            fromTable(playCountBucket(count));
            break;
        case 1:
            fromTable(playCountBucket(count, "level>50"));
            break;
        case 2:
            analytics.logEvent("dieMeter", rangeText("meter", value));
            analytics.logEvent("dieGold", rangeText("Gold", count));
            break;
        case 5:
            // Here only the value is bucketed, by fives: 23 gives "playcount20".
            analytics.logEvent("qianggou_buy", "playcount" + toString((value / 5) * 5));
            break;
        case 6:
            analytics.logEvent("fuhuo_buy", rangeText("meter", value));
            break;
        case 9:
            analytics.logEvent("full_level", playCountBucket(value, "playcount>50"));
            break;
        default:
            break;
    }
}

std::string PlatformFacade::callNative(const std::string& command, const std::string& argument) {
    if (command == "Show_Toast") {
        // The screens show toasts through the platform bridge they install.
        PlatformBridge::get()->callNative(command, argument);
        return "";
    }
    if (command == "Get_VersionNumber") {
        return "1.0";
    }
    if (command == "Get_Version") {
        return std::string("V") + "1.0" + "<" + "testChannel" + ">";
    }
    // Everything else answers empty, the device ids ("Get_Mac", "Get_Imei") too: the game asks
    // the device nothing.
    return "";
}
