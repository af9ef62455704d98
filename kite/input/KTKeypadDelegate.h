/*
 * Back and menu key callbacks, which do nothing by default.
 */
#pragma once

namespace kite {

class KTKeypadDelegate {
public:
    virtual ~KTKeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

} // namespace kite
