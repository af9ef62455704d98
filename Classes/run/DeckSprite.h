#pragma once

#include <string>
#include <vector>

#include "kite/sprites/KTSprite.h"

// A sprite of a background deck or scenery picture that remembers its picture's file name, so
// that the background recognises a piece by name.
class DeckSprite : public kite::KTSprite {
public:
    DeckSprite() = default;
    ~DeckSprite() override;

    // Null when the picture cannot be loaded.
    static DeckSprite* create(const char* filePath);
    // Shows a sprite frame; the caller names it.
    static DeckSprite* createWithFrame(kite::KTSpriteFrame* frame);
    bool initWithFile(const char* filePath) override;
    using kite::KTSprite::initWithFile;

    // The text after the last "/" of a path; the whole path without one.
    static std::string fileNameOf(const std::string& path);

    std::string fileName;
};

class ProSprite;

// Where the map gets rid of its decoration sprites.
class ProSpritePool {
public:
    static ProSpritePool* getInstance();

    // Removes the sprite from its parent (with cleanup) and drops the reference the caller's list
    // held on it; the caller erases it from its list and forgets it.
    void releaseSprite(kite::KTNode* sprite);

private:
    ProSpritePool() = default;

    std::vector<ProSprite*> m_sprites;
};
