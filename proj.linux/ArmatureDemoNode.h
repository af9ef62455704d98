#pragma once

#include "kite/nodes/KTNode.h"

namespace kite::extension {
class KTArmature;
} // namespace kite::extension

// Part of the engine demo: the hero armature running in place.
class ArmatureDemoNode : public kite::KTNode {
public:
    static ArmatureDemoNode* create();
    bool init() override;

    kite::extension::KTArmature* getHero() const { return m_hero; }

private:
    kite::extension::KTArmature* m_hero = nullptr;
};
