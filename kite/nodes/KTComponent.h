#pragma once

#include <string>

#include "kite/base/KTObject.h"

namespace kite {

class KTNode;

// A named part attached to one node: told when the node enters and exits, updated with it
// every frame.
class KTComponent : public KTObject {
public:
    KTComponent();
    ~KTComponent() override;

    static KTComponent* create();

    void update(float delta) override;
    virtual bool init();
    virtual void onEnter();
    virtual void onExit();
    virtual bool serialize(void* reader);
    virtual bool isEnabled() const;
    virtual void setEnabled(bool enabled);

    const char* getName() const;
    void setName(const char* name);
    KTNode* getOwner() const;
    void setOwner(KTNode* owner);

protected:
    KTNode* m_owner = nullptr; // not retained
    std::string m_name;
    bool m_enabled = true;
};

} // namespace kite
