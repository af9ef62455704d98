/*
 * Thin wrappers over ResourceUtil: image builds a folder's picture path and sprite makes a sprite
 * from that path.
 */
#include "Classes/hud/HudSupport.h"

#include "Classes/toolkit/ResourceUtil.h"
#include "kite/sprites/KTSprite.h"

namespace hud {

std::string image(const char* folder, const char* name) {
    return ResourceUtil::getInstance()->getImagePath(folder, name);
}

kite::KTSprite* sprite(const char* folder, const char* name) {
    return kite::KTSprite::create(image(folder, name).c_str());
}

} // namespace hud
