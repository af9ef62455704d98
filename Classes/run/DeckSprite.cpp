/*
 * Builds deck sprites that keep their picture's file name, and a single pool that detaches and
 * releases map sprites.
 */
#include "Classes/run/DeckSprite.h"

#include "kite/base/KTCreator.h"

DeckSprite::~DeckSprite() = default;

DeckSprite* DeckSprite::create(const char* filePath) {
    return kite::ktCreateWith<DeckSprite>([&](DeckSprite* s) { return s->initWithFile(filePath); });
}

DeckSprite* DeckSprite::createWithFrame(kite::KTSpriteFrame* frame) {
    return kite::ktCreateWith<DeckSprite>(
        [&](DeckSprite* s) { return s->initWithSpriteFrame(frame); });
}

bool DeckSprite::initWithFile(const char* filePath) {
    // A null path stores an empty name and still goes on to the base init.
    fileName = fileNameOf(filePath ? filePath : "");
    return kite::KTSprite::initWithFile(filePath);
}

std::string DeckSprite::fileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ProSpritePool* ProSpritePool::getInstance() {
    // Made on the first call and kept for the program's life.
    static ProSpritePool* pool = new ProSpritePool();
    return pool;
}

void ProSpritePool::releaseSprite(kite::KTNode* sprite) {
    if (!sprite)
        return;
    sprite->removeFromParentAndCleanup(true);
    // Drops the caller's own reference after the parent has let go of the sprite.
    sprite->release();
}
