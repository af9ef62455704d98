/*
 * Builds and scrolls the parallax background of a run. Each MapBgNode is one layer made from a
 * MapImageInfo table row and offset by the camera origin times that row's scroll factor. A layer
 * holds a strip of pictures and any number of deck rows. Each of these is a ring of sprites: once
 * the leftmost member leaves the view, it is moved past the rightmost one, so a fixed set of
 * sprites covers an endless scroll. Deck pieces get looping animations chosen by their picture
 * name, and the special layer (kind 2) spawns streaking lights instead of scrolling. MapBgTheme
 * switches the host's layers to another map type through one action sequence: fade out, rebuild
 * the road (kind 1) in place, replace the other layers, then fade in.
 */
#include "Classes/run/MapBgNode.h"

#include <algorithm>
#include <cstdio>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/DeckImageInfo.h"
#include "Classes/data/MapImageInfo.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/DeckSprite.h"
#include "Classes/run/Role.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseInOut.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/draw/KTMotionStreak.h"
#include "kite/nodes/KTRGBAProtocol.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using kite::KTNode;
using kite::KTPoint;
using kite::KTRect;
using kite::KTSize;
using kite::KTSprite;
using kite::KTTexture2D;

namespace {

// A deck row's child picture may be refused; this many refused draws in a row leave the slot
// empty until its next turn, so a row of nothing but the child picture cannot loop.
constexpr int kMaxDeckDraws = 8;

// Turns of a ring one update may make.
constexpr int kMaxTurns = 8;

// Lights of the special layer: a burst every half second.
constexpr float kLightInterval = 0.5f;
constexpr int kLightsPerBurst = 15;

// Pictures whose deck plays a plain frame animation for ever: prefix and frame count.
struct SceneryFrames {
    const char* picture;
    const char* prefix;
    int frames;
};
// Searched in order by animateScenery after its named special cases; only the first matching
// picture counts, and a picture listed neither here nor among those cases gets no animation.
constexpr SceneryFrames kSceneryFrames[] = {
    {"0_p2.png", "02_", 3},
    {"0_p3.png", "03_", 3},
    {"0_p6.png", "06_", 3},
    {"0_p8.png", "08_", 3},
    {"0_p9.png", "09_", 3},
    {"0_p12.png", "12_", 3},
    {"0_p4.png", "04_", 5},
    {"0_p10.png", "010_", 3},
    {"0_p11.png", "11_", 2},
    {"0_p_dama.png", "dama_", 4},
    {"0_p_daye.png", "daye_", 2},
    {"2_monkey.png", "monkey_", 11},
    {"2_mogu1.png", "mogu1_", 7},
    {"2_mogu2.png", "mogu2_", 7},
    {"0_girl_jnstyle.png", "girl_jnstyle_", 4},
    {"0_boy_jnstyle.png", "boy_jnstyle_", 10},
    {"0_appledance.png", "appledance_", 4},
};

// The frame of a picture (its sheet's when one is loaded, else the file's, else the error
// picture), retained for the row; null only when even the fallback cannot be read.
kite::KTSpriteFrame* loadFrame(const std::string& name) {
    kite::KTSpriteFrame* frame = ResourceUtil::getInstance()->getPictureFrame(kMapBgFolder, name);
    if (!frame) {
        kite::KTLog("background: picture %s cannot be loaded", name.c_str());
        return nullptr;
    }
    // This retain is balanced by releaseFrames when the owning strip or deck row is destroyed.
    frame->retain();
    return frame;
}

// Keeps out parallel to names: a picture that fails adds a null entry instead of being skipped, so
// out[i] is always the frame of names[i]. recycleDeckRow relies on this when it indexes both with
// one draw.
void loadFrames(const std::vector<std::string>& names, std::vector<kite::KTSpriteFrame*>& out) {
    out.reserve(names.size());
    for (const std::string& name : names)
        out.push_back(loadFrame(name));
}

// Releases only the non-null entries and then empties the vector, so a second call does nothing
// more.
void releaseFrames(std::vector<kite::KTSpriteFrame*>& frames) {
    for (kite::KTSpriteFrame* frame : frames)
        if (frame)
            frame->release();
    frames.clear();
}

// Draws an index for a list of count entries through GameTools; count must be at least one, and
// every caller first checks for an empty picture list or an empty ring.
int drawIndex(size_t count) {
    return GameTools::getInstance()->randomInt(0, static_cast<int>(count) - 1);
}

// A null frame, from a picture that failed to load, leaves the sprite showing what it showed
// before.
void showFrame(KTSprite* sprite, kite::KTSpriteFrame* frame) {
    if (frame)
        sprite->setDisplayFrame(frame);
}

// A deck showing a picture, named after it; null when it cannot be loaded.
DeckSprite* deckOf(const std::string& name) {
    kite::KTSpriteFrame* frame = ResourceUtil::getInstance()->getPictureFrame(kMapBgFolder, name);
    DeckSprite* deck = frame ? DeckSprite::createWithFrame(frame) : nullptr;
    if (deck)
        deck->fileName = name;
    return deck;
}

// Width in the parent's space; only the X scale counts, e.g. a 200-wide picture at scale 0.5 gives
// 100.
float scaledWidth(KTNode* node) {
    return node->getContentSize().width * node->getScaleX();
}

// Moves by (0, h) and back for ever, eased in and out.
kite::KTAction* bob(float h, float rate) {
    // One cycle lasts three seconds, 1.5 s up by h and 1.5 s back, so the node returns to its
    // start each cycle. The tag lets recycleDeckRow stop just this action when the deck is reused.
    auto* up = kite::KTEaseInOut::create(kite::KTMoveBy::create(1.5f, KTPoint(0, h)), rate);
    auto* down = kite::KTEaseInOut::create(kite::KTMoveBy::create(1.5f, KTPoint(0, -h)), rate);
    kite::KTAction* action =
        kite::KTRepeatForever::create(kite::KTSequence::createWithTwoActions(up, down));
    action->setTag(kMapBgTagBob);
    return action;
}

// Moves dx points every second for ever, tagged so a reused deck can stop it.
kite::KTAction* drift(float dx) {
    kite::KTAction* action =
        kite::KTRepeatForever::create(kite::KTMoveBy::create(1.0f, KTPoint(dx, 0)));
    action->setTag(kMapBgTagDrift);
    return action;
}

// Loops the animation GameTools builds from prefix and count, with delay seconds per frame, tagged
// so recycling can stop it.
kite::KTAction* frames(const char* prefix, int count, float delay) {
    kite::KTAction* action = kite::KTRepeatForever::create(
        GameTools::getInstance()->createAnimate(prefix, count, delay));
    action->setTag(kMapBgTagFrames);
    return action;
}

// Characters and the colour streak keep their opacity when the road layer's pieces fade.
bool fadesWithLayer(KTNode* child) {
    if (dynamic_cast<kite::KTMotionStreak*>(child))
        return false;
    return !dynamic_cast<Role*>(child);
}

} // namespace

// Built once on the first call; a boat's passengers are drawn from this list, and only those also
// in kSceneryFrames get animated.
const std::vector<std::string>& mapBgPeoplePictures() {
    static const std::vector<std::string> names = {
        "0_p1.png",  "0_p2.png",  "0_p3.png",        "0_p4.png", "0_p5.png",
        "0_p6.png",  "0_p7.png",  "0_p8.png",        "0_p9.png", "0_p10.png",
        "0_p11.png", "0_p12.png", "0_appledance.png"};
    return names;
}

// Each sprite was retained when the strip was built, so here it is both detached from the layer
// and released; the frames lose the retain loadFrame gave them.
MapBgDomain::~MapBgDomain() {
    for (KTSprite* sprite : sprites) {
        sprite->removeFromParentAndCleanup(true);
        sprite->release();
    }
    releaseFrames(m_frames);
}

// Same balance as the strip: each deck was retained when placed in the row, and each frame by
// loadFrame.
MapDeckDomain::~MapDeckDomain() {
    for (DeckSprite* deck : decks) {
        deck->removeFromParentAndCleanup(true);
        deck->release();
    }
    releaseFrames(m_frames);
}

MapBgNode::~MapBgNode() = default;

// Hands initWithInfo to ktCreateWith as the initialiser for the new node.
MapBgNode* MapBgNode::create(const KTSize& size, MapImageInfo* info, const KTPoint& viewOrigin) {
    return kite::ktCreateWith<MapBgNode>(
        [&](MapBgNode* n) { return n->initWithInfo(size, info, viewOrigin); });
}

// A null row fails before init. The layer sits at x = -p.x so that layer-local x equals scrolled
// world x: scroll factor 0.5 and camera x 1000 give p.x 500, the layer at -500, and local x 500 at
// the view's left edge. Its y is the row's baseY and never follows the camera.
bool MapBgNode::initWithInfo(const KTSize& size, MapImageInfo* info, const KTPoint& viewOrigin) {
    if (!info) {
        kite::KTLog("background: a layer without a table row is not built");
        return false;
    }
    if (!init())
        return false;
    // Must be set before scrolledOrigin, which reads the scroll factor from m_info.
    m_info = info;
    KTPoint p = scrolledOrigin(viewOrigin);
    setContentSize(size);
    setAnchorPoint(KTPoint(0, 0));
    setPosition(KTPoint(-p.x, static_cast<float>(info->baseY)));
    // Must be set before buildStrip, which sizes the ring from layerSize.width.
    layerSize = size;
    buildStrip(info, viewOrigin);
    buildDeckRows(info, viewOrigin);
    return true;
}

MapImageInfo* MapBgNode::getInfo() const {
    return m_info;
}

// -1 when no row is attached, which matches none of the kinds the theme code tests for.
int MapBgNode::getKind() const {
    return m_info ? m_info->kind : -1;
}

// With no row the factor is 0, so the origin is (0, 0) and the layer does not move.
KTPoint MapBgNode::scrolledOrigin(const KTPoint& viewOrigin) const {
    float factor = m_info ? m_info->scrollFactor : 0.0f;
    return KTPoint(viewOrigin.x * factor, viewOrigin.y * factor);
}

void MapBgNode::buildStrip(MapImageInfo* info, const KTPoint& viewOrigin) {
    if (!info)
        return;
    // Set again before anything else, since scrolledOrigin here and in buildDeckRows reads the
    // factor from m_info; when switchLayers rebuilds the road, this call gives it the new row's
    // factor.
    m_info = info;
    deleteStrip();
    // A fresh domain is made even when the row lists no picture, so strip is never null after this
    // call. In that case its sprites stay empty and recycleStrip returns at once.
    strip = std::make_unique<MapBgDomain>();
    strip->info = info;
    if (info->images.empty()) {
        kite::KTLog("background: layer of map type %d lists no picture", info->mapType);
        return;
    }
    loadFrames(info->images, strip->m_frames);
    GameTools* tools = GameTools::getInstance();
    KTPoint p = scrolledOrigin(viewOrigin);
    // The ring must span the view and one more picture, or recycling one picture at a time
    // leaves a stretch of the view bare at times.
    float widest = 0;
    for (kite::KTSpriteFrame* frame : strip->m_frames)
        if (frame)
            widest = std::max(widest, frame->getOriginalSize().width * info->scale);
    // A window wider than the design shows more of the world to the right.
    float view = layerSize.width;
    if (tools->fitScale > 0 && tools->winSize.width > 0)
        view = std::max(view, tools->winSize.width / tools->fitScale);
    // For example, a 960-wide layer, a 1136-wide window at fitScale 1 and a widest picture of 300
    // at scale 1 give a length of max(fillWidth, 1436).
    float length = std::max(static_cast<float>(info->fillWidth), view + widest);
    float x = p.x;
    // Each piece is preceded by one random gap and followed by the same gap again, so two
    // neighbours end up gap plus next gap apart. A failed sprite stops the fill early with
    // whatever has been placed.
    while (x < p.x + length) {
        kite::KTSpriteFrame* frame = strip->m_frames[drawIndex(info->images.size())];
        KTSprite* sprite = frame ? KTSprite::createWithSpriteFrame(frame) : nullptr;
        if (!sprite) {
            kite::KTLog("background: no sprite for a picture of map type %d", info->mapType);
            break;
        }
        sprite->setAnchorPoint(KTPoint(0, 0));
        // The reflection is a flipped child hanging below the piece's base (anchor at its top,
        // placed at the parent's origin), so it moves, scales and fades with its piece;
        // recycleStrip finds it again by its tag.
        if (info->reflectionOpacity > 0) {
            KTSprite* reflection = KTSprite::createWithSpriteFrame(frame);
            reflection->setAnchorPoint(KTPoint(0, 1));
            reflection->setPosition(KTPoint(0, 0));
            reflection->setFlipY(true);
            reflection->setOpacity(static_cast<unsigned char>(info->reflectionOpacity));
            sprite->addChild(reflection, 0, kMapBgTagReflection);
        }
        float gap = static_cast<float>(tools->randomInt(info->gapMin, info->gapMax));
        float y = static_cast<float>(tools->randomInt(info->yMin, info->yMax));
        x += gap;
        sprite->setPosition(KTPoint(x, y));
        sprite->setScale(info->scale);
        addChild(sprite);
        strip->sprites.push_back(sprite);
        // Retained so that the release in the MapBgDomain destructor balances it.
        sprite->retain();
        float advance = scaledWidth(sprite) + gap;
        // advance + gap is the whole distance x moves this pass; with width 200 and gap -100 it is
        // 0 and the loop stops.
        if (advance + gap <= 0.0f) {
            // Pieces that do not move x on would fill the strip for ever.
            kite::KTLog("background: pictures of map type %d do not advance", info->mapType);
            break;
        }
        x += advance;
    }
    // first is the leftmost index of the ring and last the rightmost. With no sprites, last is -1,
    // which recycleStrip never reads because it returns on an empty ring.
    strip->first = 0;
    strip->last = static_cast<int>(strip->sprites.size()) - 1;
}

void MapBgNode::deleteStrip() {
    strip.reset();
}

// Each non-null DeckImageInfo becomes a ring of decks laid from the view's left edge across
// fillWidth. A row with no pictures still gets an empty domain, so deckRows keeps one entry per
// non-null row.
void MapBgNode::buildDeckRows(MapImageInfo* info, const KTPoint& viewOrigin) {
    if (!info)
        return;
    deleteDeckRows();
    GameTools* tools = GameTools::getInstance();
    KTPoint p = scrolledOrigin(viewOrigin);
    for (const DeckImageInfo* deckInfo : info->decks) {
        if (!deckInfo)
            continue;
        auto row = std::make_unique<MapDeckDomain>();
        row->info = deckInfo;
        if (deckInfo->images.empty()) {
            kite::KTLog("background: a deck row lists no picture");
            deckRows.push_back(std::move(row));
            continue;
        }
        loadFrames(deckInfo->images, row->m_frames);
        row->decks.reserve(16);
        float x = p.x;
        // Per slot: y is drawn once, then a leading gap, up to kMaxDeckDraws tries for an accepted
        // picture, then the deck's scaled width and a trailing gap. z = zBase - y puts pieces
        // lower on screen in front, e.g. zBase 100 gives z 70 at y 30 and z 40 at y 60.
        while (x < p.x + static_cast<float>(deckInfo->fillWidth)) {
            float start = x;
            float y = static_cast<float>(tools->randomInt(deckInfo->yMin, deckInfo->yMax));
            x += static_cast<float>(tools->randomInt(deckInfo->gapMin, deckInfo->gapMax));
            DeckSprite* deck = nullptr;
            bool accepted = false;
            // A refused try leaves that deck unused and creates a new one; pictureName always
            // follows the latest draw.
            for (int draw = 0; draw < kMaxDeckDraws && !accepted; ++draw) {
                int index = drawIndex(deckInfo->images.size());
                row->pictureName = deckInfo->images[index];
                deck = deckOf(row->pictureName);
                if (!deck) {
                    kite::KTLog("background: deck picture %s cannot be loaded",
                                row->pictureName.c_str());
                    break;
                }
                accepted =
                    placeDeck(*row, deck, KTPoint(x, y), deckInfo->zBase - static_cast<int>(y));
            }
            // A picture that cannot be loaded ends the whole row, not just this slot.
            if (!deck)
                break;
            // After kMaxDeckDraws refusals, the last drawn deck is kept hidden, so the slot still
            // holds a ring member that is redrawn when it comes round.
            if (!accepted)
                parkDeck(*row, deck, KTPoint(x, y), deckInfo->zBase - static_cast<int>(y));
            row->decks.push_back(deck);
            deck->retain();
            // putDeck ran before the deck had a parent, so it only stored the z; addChild here
            // passes the same z.
            addChild(deck, deckInfo->zBase - static_cast<int>(y));
            x += scaledWidth(deck) +
                 static_cast<float>(tools->randomInt(deckInfo->gapMin, deckInfo->gapMax));
            if (x <= start) {
                // Pieces that do not move x on would fill the row for ever.
                kite::KTLog("background: deck pictures do not advance");
                break;
            }
        }
        row->first = 0;
        row->last = static_cast<int>(row->decks.size()) - 1;
        deckRows.push_back(std::move(row));
    }
}

void MapBgNode::deleteDeckRows() {
    deckRows.clear();
}

// Allows only one child picture per row at a time. hasChild is set by animateScenery on acceptance
// and cleared by recycleDeckRow when the deck holding the child is reused. A refused deck has its
// fileName cleared, so it no longer counts as the child picture.
bool MapBgNode::placeDeck(MapDeckDomain& row, DeckSprite* deck, const KTPoint& position, int z) {
    if (row.hasChild && deck->fileName == kMapBgChildPicture) {
        deck->fileName.clear();
        return false;
    }
    putDeck(row, deck, position, z, true);
    animateScenery(deck, &row);
    return true;
}

// Hides the deck instead of dropping it, so the ring keeps its size. The cleared name stops
// recycleDeckRow from clearing hasChild when this empty slot comes round.
void MapBgNode::parkDeck(MapDeckDomain& row, DeckSprite* deck, const KTPoint& position, int z) {
    // Every draw was refused: the slot stays empty, in its place, until its next turn.
    deck->fileName.clear();
    putDeck(row, deck, position, z, false);
}

// Scale comes from the row. A deck already in the layer has its z changed through the parent's
// reorderChild; otherwise the z is only stored for the addChild that follows.
void MapBgNode::putDeck(MapDeckDomain& row, DeckSprite* deck, const KTPoint& position, int z,
                        bool visible) {
    deck->setVisible(visible);
    deck->setAnchorPoint(KTPoint(0, 0));
    deck->setScale(row.info->scale);
    deck->setPosition(position);
    if (deck->getParent())
        deck->getParent()->reorderChild(deck, z);
    else
        deck->setZOrder(z);
}

// The special layer (kind 2) never scrolls or recycles its strip; it spawns lights and toggles its
// own visibility. Other layers follow the scrolled origin and recycle their strip. Deck rows of
// every kind are recycled against the same scrolled origin.
void MapBgNode::updateWithCamera(const KTPoint& viewOrigin, float dt) {
    KTPoint p = scrolledOrigin(viewOrigin);
    if (getKind() == 2) {
        makeLights(dt);
        // The backdrop fills the view: while hidden and faded out it is not drawn at all.
        const bool shown =
            !isHidden || !strip || strip->sprites.empty() || strip->sprites[0]->getOpacity() > 0;
        // After hideSpecialLayer, the layer stays drawn through its 0.5 s fade until its first
        // strip sprite reaches opacity 0; a layer with no strip sprites is always shown.
        if (shown != isVisible())
            setVisible(shown);
    } else {
        setPositionX(-p.x);
        recycleStrip(p);
    }
    for (auto& row : deckRows)
        recycleDeckRow(*row, p);
}

// p is the scrolled origin, so p.x is the view's left edge in layer coordinates.
void MapBgNode::recycleStrip(const KTPoint& p) {
    if (!strip || strip->sprites.empty())
        return;
    MapBgDomain& s = *strip;
    const MapImageInfo& info = *s.info;
    GameTools* tools = GameTools::getInstance();
    int count = static_cast<int>(s.sprites.size());
    // Each pass moves one sprite on by a picture; the bound only guards against pictures of no
    // width, and lets a long jump of the camera turn the ring several times.
    for (int moved = 0; moved < count * kMaxTurns; ++moved) {
        KTSprite* first = s.sprites[s.first];
        // Stops once the leftmost sprite's right edge is no longer left of the view's edge; a
        // sprite only partly out stays.
        if (!(p.x > first->getPositionX() + scaledWidth(first)))
            break;
        // With a single picture the frame already shown is the only choice, so the redraw is
        // skipped; the reflection child gets the same frame as its piece.
        if (info.images.size() != 1) {
            kite::KTSpriteFrame* frame = s.m_frames[drawIndex(info.images.size())];
            showFrame(first, frame);
            if (auto* reflection =
                    static_cast<KTSprite*>(first->getChildByTag(kMapBgTagReflection)))
                showFrame(reflection, frame);
        }
        KTSprite* last = s.sprites[s.last];
        float gap = static_cast<float>(tools->randomInt(info.gapMin, info.gapMax));
        float y = static_cast<float>(tools->randomInt(info.yMin, info.yMax));
        // Example: last at x 800, 300 wide, gap 20; first moves to 1120 with a new random y, then
        // becomes last, and the next index, wrapping at count, becomes first.
        first->setPosition(KTPoint(last->getPositionX() + scaledWidth(last) + gap, y));
        s.last = s.first;
        s.first = (s.first + 1) % count;
    }
    // Only a strip whose gap bounds are both 0 is also recycled leftward, for when the camera
    // moves back.
    if (info.gapMin != 0 || info.gapMax != 0)
        return;
    for (int moved = 0; moved < count * kMaxTurns; ++moved) {
        KTSprite* first = s.sprites[s.first];
        // While the view's left edge lies left of the leftmost sprite, the rightmost sprite is
        // moved in front of it; unlike the rightward pass, its frame is not redrawn.
        if (!(p.x < first->getPositionX()))
            break;
        KTSprite* last = s.sprites[s.last];
        float gap = static_cast<float>(tools->randomInt(info.gapMin, info.gapMax));
        float y = static_cast<float>(tools->randomInt(info.yMin, info.yMax));
        // The gap here is always 0, so with first at 500 and last 300 wide, last goes to 200 and
        // the indices step back one, wrapping through count - 1.
        last->setPosition(KTPoint(first->getPositionX() - scaledWidth(last) - gap, y));
        s.first = s.last;
        s.last = (s.last + count - 1) % count;
    }
}

// Recycles only rightward: decks whose right edge has passed the view's left edge are moved past
// the rightmost deck, and there is no leftward pass.
void MapBgNode::recycleDeckRow(MapDeckDomain& row, const KTPoint& p) {
    if (row.decks.empty())
        return;
    const DeckImageInfo& info = *row.info;
    GameTools* tools = GameTools::getInstance();
    int count = static_cast<int>(row.decks.size());
    for (int moved = 0; moved < count * kMaxTurns; ++moved) {
        DeckSprite* deck = row.decks[row.first];
        if (!(p.x > deck->getPositionX() + scaledWidth(deck)))
            break;
        // Clears what the deck gathered in its last turn: passengers a boat added and the three
        // tagged loops. Actions without these tags keep running.
        deck->removeAllChildrenWithCleanup(true);
        deck->stopActionByTag(kMapBgTagFrames);
        deck->stopActionByTag(kMapBgTagBob);
        deck->stopActionByTag(kMapBgTagDrift);
        // The child picture leaving the view frees the row's single child place, so the child may
        // be drawn again below, even onto this same deck.
        if (deck->fileName == kMapBgChildPicture)
            row.hasChild = false;
        DeckSprite* last = row.decks[row.last];
        float x = last->getPositionX() + scaledWidth(last) +
                  static_cast<float>(tools->randomInt(info.gapMin, info.gapMax));
        bool accepted = false;
        float y = 0;
        // Unlike the first build, the same deck is redrawn on each try, and y is drawn afresh per
        // try.
        for (int draw = 0; draw < kMaxDeckDraws && !accepted; ++draw) {
            int index = drawIndex(info.images.size());
            row.pictureName = info.images[index];
            // m_frames is parallel to images, so the same index picks the drawn picture's frame; a
            // single-picture row already shows it.
            if (info.images.size() != 1)
                showFrame(deck, row.m_frames[index]);
            deck->fileName = row.pictureName;
            y = static_cast<float>(tools->randomInt(info.yMin, info.yMax));
            accepted = placeDeck(row, deck, KTPoint(x, y), info.zBase - static_cast<int>(y));
        }
        // The parked deck is hidden at the last try's position and y.
        if (!accepted)
            parkDeck(row, deck, KTPoint(x, y), info.zBase - static_cast<int>(y));
        row.last = row.first;
        row.first = (row.first + 1) % count;
    }
}

// Adds kLightsPerBurst lights for each full kLightInterval accumulated, so a long frame catches
// up. With the timer at 0.1 and dt 1.0, it reaches 1.1, two bursts run and 0.1 is carried over.
// Nothing accumulates while the layer is hidden.
void MapBgNode::makeLights(float dt) {
    if (isHidden)
        return;
    lightTimer += dt;
    GameTools* tools = GameTools::getInstance();
    kite::KTSpriteFrameCache* frames = kite::KTSpriteFrameCache::sharedSpriteFrameCache();
    while (lightTimer >= kLightInterval) {
        lightTimer -= kLightInterval;
        for (int i = 0; i < kLightsPerBurst; ++i) {
            char name[32];
            // The bossbglight frames must already be in the shared frame cache, since this code
            // never loads them; a missing one is logged only the first time.
            std::snprintf(name, sizeof name, "bossbglight%d.png", tools->randomInt(1, 6));
            kite::KTSpriteFrame* frame = frames->spriteFrameByName(name);
            KTSprite* light = frame ? KTSprite::createWithSpriteFrame(frame) : nullptr;
            if (!light) {
                if (!m_lightsMissingLogged)
                    kite::KTLog("background: light frame %s is not loaded", name);
                m_lightsMissingLogged = true;
                continue;
            }
            light->setAnchorPoint(KTPoint(0, 0.5f));
            // Lights start at x 1200 to 1400 and y 50 to 500, anchored at their left middle, cross
            // 2000 points leftward in 0.3 to 0.9 s and then remove themselves, so no list of them
            // is kept.
            light->setPosition(
                KTPoint(tools->randomFloat(1200, 1400), tools->randomFloat(50, 500)));
            addChild(light);
            light->runAction(kite::KTSequence::createWithTwoActions(
                kite::KTMoveBy::create(tools->randomFloat(0.3f, 0.9f), KTPoint(-2000, 0)),
                kite::KTRemoveSelf::create()));
        }
    }
}

// Picks loops by the deck's fileName: the named cases first, then kSceneryFrames; any other name
// gets nothing. d, the per-frame delay for the table and child animations, is drawn once per call
// between 0.1 and 0.3 s.
void MapBgNode::animateScenery(DeckSprite* deck, MapDeckDomain* row) {
    if (!deck)
        return;
    GameTools* tools = GameTools::getInstance();
    float d = tools->randomFloat(0.1f, 0.3f);
    const std::string& name = deck->fileName;
    if (name == "3_mfcloud_plane.png") {
        deck->runAction(bob(static_cast<float>(tools->randomInt(5, 10)), 2.0f));
        deck->runAction(drift(450));
        deck->runAction(frames("plane_", 4, 0.1f));
        return;
    }
    if (name == "0_sun.png") {
        kite::KTAction* shine =
            kite::KTRepeatForever::create(kite::KTSequence::createWithTwoActions(
                tools->createAnimate("taiyang_", 5, 0.3f), kite::KTDelayTime::create(5.0f)));
        shine->setTag(kMapBgTagFrames);
        deck->runAction(shine);
        return;
    }
    // With a null row, as for a boat's passengers, hasChild is neither checked nor set.
    if (name == kMapBgChildPicture) {
        if (row && row->hasChild)
            return;
        deck->runAction(bob(static_cast<float>(tools->randomInt(50, 140)), 2.0f));
        deck->runAction(drift(-30));
        deck->runAction(frames("xiaohai_", 2, d));
        if (row)
            row->hasChild = true;
        return;
    }
    if (name == "2_cat.png") {
        deck->runAction(bob(static_cast<float>(tools->randomInt(50, 140)), 1.5f));
        deck->runAction(drift(-40));
        return;
    }
    // Ten passengers, drawn with repeats from mapBgPeoplePictures, are added as children at x 162,
    // 192 and so on up to 432, at y 96. Each is animated as scenery without a row, and
    // recycleDeckRow removes them when the boat is reused.
    if (name == "1_boat.png") {
        const std::vector<std::string>& people = mapBgPeoplePictures();
        for (int i = 0; i < 10; ++i) {
            const std::string& picture = people[drawIndex(people.size())];
            DeckSprite* passenger = deckOf(picture);
            if (!passenger) {
                kite::KTLog("background: passenger picture %s cannot be loaded", picture.c_str());
                continue;
            }
            passenger->fileName = picture;
            // A boat coming round on faded scenery must not show its people.
            passenger->setOpacity(deck->getOpacity());
            animateScenery(passenger, nullptr);
            passenger->setAnchorPoint(KTPoint(0.5f, 0));
            passenger->setPosition(KTPoint(30.0f * i + 162.0f, 96.0f));
            deck->addChild(passenger);
        }
        return;
    }
    for (const SceneryFrames& scenery : kSceneryFrames) {
        if (name == scenery.picture) {
            deck->runAction(frames(scenery.prefix, scenery.frames, d));
            return;
        }
    }
}

// With childrenOnly, each direct child except roles and motion streaks runs its own fade, and the
// layer node itself is left alone. Otherwise GameTools fades the layer's whole tree, characters
// included.
void MapBgNode::fadeTo(float duration, unsigned char opacity, bool childrenOnly) {
    if (!childrenOnly) {
        GameTools::getInstance()->fadeToRecursively(this, duration, opacity);
        return;
    }
    kite::KTObject* object = nullptr;
    KTARRAY_FOREACH(getChildren(), object) {
        auto* child = static_cast<KTNode*>(object);
        if (fadesWithLayer(child))
            child->runAction(kite::KTFadeTo::create(duration, opacity));
    }
}

// The immediate counterpart of fadeTo. With childrenOnly, only direct children are set, and those
// not implementing KTRGBAProtocol are skipped.
void MapBgNode::setOpacityNow(unsigned char opacity, bool childrenOnly) {
    if (!childrenOnly) {
        GameTools::getInstance()->setOpacityRecursively(this, opacity);
        return;
    }
    kite::KTObject* object = nullptr;
    KTARRAY_FOREACH(getChildren(), object) {
        auto* child = static_cast<KTNode*>(object);
        if (!fadesWithLayer(child))
            continue;
        if (auto* colour = dynamic_cast<kite::KTRGBAProtocol*>(child))
            colour->setOpacity(opacity);
    }
}

// The theme change.

MapBgTheme::MapBgTheme(MapBgHost* host, int mapType, float fadeTime)
    : m_host(host), m_mapType(mapType), m_fadeTime(fadeTime) {}

// Returns the first layer of that kind, or null; the list must not hold null entries.
MapBgNode* MapBgTheme::findLayer(const std::vector<MapBgNode*>& layers, int kind) {
    for (MapBgNode* layer : layers)
        if (layer->getKind() == kind)
            return layer;
    return nullptr;
}

// Creates one layer per non-null row of mapType in the current level, in table order, each
// design-width wide, skipping the road row unless withRoad is set. Special layers start invisible
// (opacity 0, isHidden) until showSpecialLayer. The current map type is recorded even when the
// type has no rows, but not when no level is loaded.
void MapBgTheme::addLayers(MapBgHost& host, int mapType, bool withRoad) {
    DataCenter* data = DataCenter::getInstance();
    RankDomain* rank = data->getCurRankData();
    if (!rank) {
        kite::KTLog("background: no level loaded, no layers for map type %d", mapType);
        return;
    }
    auto rows = rank->mapImageInfos.find(mapType);
    if (rows == rank->mapImageInfos.end())
        kite::KTLog("background: map type %d has no layers", mapType);
    else {
        KTSize size(GameTools::getInstance()->designSize.width, 50);
        for (MapImageInfo* row : rows->second) {
            if (!row || (row->kind == 1 && !withRoad))
                continue;
            MapBgNode* layer = MapBgNode::create(size, row, host.getBgViewOrigin());
            if (!layer)
                continue;
            if (row->kind == 2) {
                layer->setOpacityNow(0, false);
                layer->isHidden = true;
            }
            host.getBgLayers().push_back(layer);
            host.getBgParent()->addChild(layer, row->zOrder);
        }
    }
    data->getCurRankDomain()->setCurMapType(mapType);
}

// Previous and next map types are recorded first, even for mapType -1 or a host with no action
// node, in which cases nothing else happens. Otherwise the sequence runs fadeOut, waits fadeTime,
// then runs doSwitch and fadeIn back to back.
void MapBgTheme::changeTheme(MapBgHost& host, int mapType, float fadeTime) {
    CurRankDomain* run = DataCenter::getInstance()->getCurRankDomain();
    run->setPrevMapType(run->getCurMapType());
    run->setNextMapType(mapType);
    if (mapType == -1)
        return;
    KTNode* runner = host.getBgActionNode();
    if (!runner)
        return;
    auto* theme = new MapBgTheme(&host, mapType, fadeTime);
    theme->autorelease();
    runner->runAction(kite::KTSequence::create(
        kite::KTCallFunc::create(theme, callfunc_selector(MapBgTheme::fadeOut)),
        kite::KTDelayTime::create(fadeTime),
        kite::KTCallFunc::create(theme, callfunc_selector(MapBgTheme::doSwitch)),
        kite::KTCallFunc::create(theme, callfunc_selector(MapBgTheme::fadeIn)), nullptr));
}

// The road fades only its pieces, so roles and the streak stay visible through the change; every
// other layer, the special one included, fades whole to 0.
void MapBgTheme::fadeOut() {
    for (MapBgNode* layer : m_host->getBgLayers()) {
        if (layer->getKind() == 1)
            layer->fadeTo(m_fadeTime, 0, true);
        else
            layer->fadeTo(m_fadeTime, 0, false);
    }
}

// Runs after the fade-out wait. Special layers are skipped because addLayers already added them at
// 0 and hidden; on the road only strip sprites and decks are zeroed, so its characters keep their
// opacity.
void MapBgTheme::doSwitch() {
    switchLayers(*m_host, m_mapType);
    // The new pieces come in with the fade-in rather than at once.
    for (MapBgNode* layer : m_host->getBgLayers()) {
        if (layer->getKind() == 2)
            continue;
        if (layer->getKind() != 1) {
            layer->setOpacityNow(0, false);
            continue;
        }
        if (layer->strip)
            for (KTSprite* sprite : layer->strip->sprites)
                GameTools::getInstance()->setOpacityRecursively(sprite, 0);
        for (auto& row : layer->deckRows)
            for (DeckSprite* deck : row->decks)
                GameTools::getInstance()->setOpacityRecursively(deck, 0);
    }
}

// Tells the host the change has ended before the fade-in starts, then brings every layer but the
// special ones to 255 over fadeTime, leaving special layers hidden; the recorded next type then
// becomes current.
void MapBgTheme::fadeIn() {
    m_host->onThemeChangeEnded();
    for (MapBgNode* layer : m_host->getBgLayers())
        if (layer->getKind() != 2)
            layer->fadeTo(m_fadeTime, 255, false);
    CurRankDomain* run = DataCenter::getInstance()->getCurRankDomain();
    run->setCurMapType(run->getNextMapType());
}

// The road layer is kept and rebuilt in place from the new type's road row, so whatever else it
// holds survives. Without a road row or a road layer, the old road is left as it is. Every other
// layer is removed from its parent and the list, and addLayers adds the new type's layers without
// a road.
void MapBgTheme::switchLayers(MapBgHost& host, int mapType) {
    DataCenter* data = DataCenter::getInstance();
    RankDomain* rank = data->getCurRankData();
    std::vector<MapBgNode*>& layers = host.getBgLayers();
    KTPoint viewOrigin = host.getBgViewOrigin();
    MapImageInfo* roadRow = rank ? rank->getMapImageInfo(mapType, 1) : nullptr;
    MapBgNode* road = findLayer(layers, 1);
    if (!roadRow)
        kite::KTLog("background: map type %d has no road layer; the road stays", mapType);
    else if (road) {
        road->deleteStrip();
        road->deleteDeckRows();
        road->buildStrip(roadRow, viewOrigin);
        road->buildDeckRows(roadRow, viewOrigin);
    }
    // Erases through the returned iterator so that removals do not skip entries.
    for (auto it = layers.begin(); it != layers.end();) {
        if (*it == road) {
            ++it;
            continue;
        }
        (*it)->removeFromParentAndCleanup(true);
        it = layers.erase(it);
    }
    addLayers(host, mapType, false);
    // Music changes only when the previous type is not 3; types 0, 1 and 2 each have a track, and
    // any other type keeps the current music.
    if (data->getCurRankDomain()->getPrevMapType() == 3)
        return;
    switch (mapType) {
        case 0:
            AudioManager::getInstance()->playBackgroundMusic(BG_GAMING_CITY);
            break;
        case 1:
            AudioManager::getInstance()->playBackgroundMusic(BG_GAMING_SEA);
            break;
        case 2:
            AudioManager::getInstance()->playBackgroundMusic(BG_GAMING_HILL);
            break;
        default:
            break;
    }
}

// Brings the special layer in over 0.5 s and fades other scenery out over 0.2 s, leaving the road
// untouched. isHidden is cleared at once, so lights start and updateWithCamera shows the layer
// during its fade.
void MapBgTheme::showSpecialLayer(const std::vector<MapBgNode*>& layers) {
    for (MapBgNode* layer : layers) {
        if (layer->getKind() == 2) {
            layer->fadeTo(0.5f, 255, false);
            layer->isHidden = false;
        } else if (layer->getKind() != 1) {
            layer->fadeTo(0.2f, 0, false);
        }
    }
}

// The reverse, with 0.3 s for scenery. Setting isHidden at once stops new lights while those in
// flight finish, and updateWithCamera keeps the layer drawn until its fade reaches 0.
void MapBgTheme::hideSpecialLayer(const std::vector<MapBgNode*>& layers) {
    for (MapBgNode* layer : layers) {
        if (layer->getKind() == 2) {
            layer->fadeTo(0.5f, 0, false);
            layer->isHidden = true;
        } else if (layer->getKind() != 1) {
            layer->fadeTo(0.3f, 255, false);
        }
    }
}

// Sets opacity at once over the whole tree, but only on layers that are neither road nor special.
void MapBgTheme::setSceneryOpacity(const std::vector<MapBgNode*>& layers, unsigned char opacity) {
    for (MapBgNode* layer : layers)
        if (layer->getKind() != 1 && layer->getKind() != 2)
            layer->setOpacityNow(opacity, false);
}
