/*
 * A single shared helper object that keeps the window's scale factors against the design size it
 * holds. It also hands out random numbers, transitions, cached frame animations, string splitting
 * and trimming, recursive fades and plain geometry. setStretchScale, setFitScale, setFillScale and
 * addDesignRoot all read the factors computed by adaptToWindow. The random helpers switch from
 * std::rand to an injected draw or a seeded generator depending on the calls made before them.
 */
#include "Classes/toolkit/GameTools.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "audio/AudioEngine.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTMotionStreak.h"
#include "kite/nodes/KTNodeRGBA.h"
#include "kite/sprites/KTAnimation.h"
#include "kite/sprites/KTAnimationCache.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/support/KTUserDefault.h"
#include "kite/transitions/KTTransitionCrossFade.h"
#include "kite/transitions/KTTransitionFade.h"
#include "kite/transitions/KTTransitionFadeTR.h"
#include "kite/transitions/KTTransitionFlipX.h"
#include "kite/transitions/KTTransitionJumpZoom.h"
#include "kite/transitions/KTTransitionMoveInL.h"
#include "kite/transitions/KTTransitionPageTurn.h"
#include "kite/transitions/KTTransitionProgress.h"
#include "kite/transitions/KTTransitionRotoZoom.h"
#include "kite/transitions/KTTransitionSlideInL.h"
#include "kite/transitions/KTTransitionSplitCols.h"
#include "kite/transitions/KTTransitionTurnOffTiles.h"

using namespace kite;

GameTools* GameTools::getInstance() {
    // The instance is made on first use and never deleted. The director must know the window size
    // by then, because the constructor reads it.
    static GameTools* instance = new GameTools();
    return instance;
}

GameTools::GameTools() {
    adaptToWindow(KTDirector::sharedDirector()->getWinSize());
}

// For a 640 by 960 design (ratio 1.5) in a 750 by 1334 window (ratio 1.779), the stretch scales
// are 1.172 across and 1.390 up. The window is taller, so the fit scale is the smaller, 1.172,
// which shows the whole design; the fill scale is 1.390, which covers the window.
void GameTools::adaptToWindow(const KTSize& window) {
    winSize = window;
    designRatio = designSize.height / designSize.width;
    // A zero-width window takes the design ratio, so neither fit nor fill counts as taller.
    winRatio = window.width > 0.0f ? window.height / window.width : designRatio;
    screenScaleX = window.width / designSize.width;
    screenScaleY = window.height / designSize.height;
    fitScale = winRatio > designRatio ? screenScaleX : screenScaleY;
    isWinTaller = designRatio < winRatio;
    fillScale = isWinTaller ? screenScaleY : screenScaleX;
}

namespace {

template <typename T>
KTTransitionScene* oriented(float duration, KTScene* scene, unsigned int type) {
    // Even types turn left over and odd ones right over: 14 is left and 15 is right.
    return T::create(duration, scene, type % 2 == 0 ? kOrientationLeftOver : kOrientationRightOver);
}

} // namespace

KTTransitionScene* GameTools::createTransition(unsigned int type, float duration, KTScene* scene) {
    KTDirector* director = KTDirector::sharedDirector();
    // Depth testing is switched off first, so only the page turn runs with it. A type above 39
    // returns null with it still off.
    director->setDepthTest(false);
    switch (type) {
        case 0:
            return KTTransitionJumpZoom::create(duration, scene);
        case 1:
            return KTTransitionProgressInOut::create(duration, scene);
        case 2:
            return KTTransitionProgressOutIn::create(duration, scene);
        case 3:
            return KTTransitionCrossFade::create(duration, scene);
        case 4:
        case 5:
            // The page turn draws in depth.
            director->setDepthTest(true);
            // Type 5 turns the page backwards and type 4 forwards.
            return KTTransitionPageTurn::create(duration, scene, type == 5);
        case 6:
            return KTTransitionFadeTR::create(duration, scene);
        case 7:
            return KTTransitionFadeBL::create(duration, scene);
        case 8:
            return KTTransitionFadeUp::create(duration, scene);
        case 9:
            return KTTransitionFadeDown::create(duration, scene);
        case 10:
            return KTTransitionSplitRows::create(duration, scene);
        case 11:
            return KTTransitionSplitCols::create(duration, scene);
        case 12:
            return KTTransitionFade::create(duration, scene);
        case 13:
            return KTTransitionFade::create(duration, scene, ktWHITE);
        case 14:
        case 15:
            return oriented<KTTransitionFlipX>(duration, scene, type);
        case 16:
        case 17:
            return oriented<KTTransitionFlipY>(duration, scene, type);
        case 18:
        case 19:
            return oriented<KTTransitionFlipAngular>(duration, scene, type);
        case 20:
        case 21:
            return oriented<KTTransitionZoomFlipX>(duration, scene, type);
        case 22:
        case 23:
            return oriented<KTTransitionZoomFlipY>(duration, scene, type);
        case 24:
        case 25:
            return oriented<KTTransitionZoomFlipAngular>(duration, scene, type);
        case 26:
            return KTTransitionRotoZoom::create(duration, scene);
        case 27:
            return KTTransitionProgressRadialCCW::create(duration, scene);
        case 28:
            return KTTransitionProgressRadialCW::create(duration, scene);
        case 29:
            return KTTransitionProgressHorizontal::create(duration, scene);
        case 30:
            return KTTransitionProgressVertical::create(duration, scene);
        case 31:
            return KTTransitionTurnOffTiles::create(duration, scene);
        case 32:
            return KTTransitionMoveInL::create(duration, scene);
        case 33:
            return KTTransitionMoveInR::create(duration, scene);
        case 34:
            return KTTransitionMoveInT::create(duration, scene);
        case 35:
            return KTTransitionMoveInB::create(duration, scene);
        case 36:
            return KTTransitionSlideInL::create(duration, scene);
        case 37:
            return KTTransitionSlideInR::create(duration, scene);
        case 38:
            return KTTransitionSlideInT::create(duration, scene);
        case 39:
            return KTTransitionSlideInB::create(duration, scene);
        default:
            return nullptr;
    }
}

int GameTools::randomInt(int a, int b) {
    if (b < a) {
        // Reversed bounds are swapped, so randomInt(5, 3) draws from 3 to 5.
        return randomInt(b, a);
    }
    if (a == b) {
        return a;
    }
    if (m_intDraw) {
        // An injected draw takes priority over seeding, and its result is clamped into the range.
        return std::clamp(m_intDraw(a, b, m_intDrawContext), a, b);
    }
    // The span is computed in 64 bits, so the full int range gives 2^32 without overflow. For 3 to
    // 5 the span is 3, and the result is a + draw % 3.
    long long span = static_cast<long long>(b) - a + 1;
    if (m_seeded) {
        return static_cast<int>(
            a + static_cast<long long>(m_random() % static_cast<unsigned long long>(span)));
    }
    return static_cast<int>(a + std::rand() % span);
}

float GameTools::randomFloat(float a, float b) {
    // The draw is kept to 31 bits and divided by 2^31, giving a fraction from 0 up to 1, which is
    // scaled into the range. The injected integer draw is never consulted here.
    int draw = m_seeded ? static_cast<int>(m_random() & 0x7FFFFFFFu) : std::rand();
    return a + (b - a) * (static_cast<float>(draw) / 2147483648.0f);
}

// A null draw hands randomInt back to the seeded generator or std::rand. The context is passed
// back on every call.
void GameTools::setIntDraw(int (*draw)(int a, int b, void* context), void* context) {
    m_intDraw = draw;
    m_intDrawContext = context;
}

void GameTools::seedRandom(unsigned seed) {
    // Once seeded, both random helpers use this generator in place of std::rand, so the same seed
    // repeats the same sequence.
    m_random.seed(seed);
    m_seeded = true;
}

std::string GameTools::stripWhitespace(std::string text, int start) {
    // Once one white-space character at or after start is removed, the search starts over at
    // the beginning, so every white space of the text goes.
    const char* blanks = " \n\r\t";
    // A negative start counts as 0. When start is at or past the end, or no blank lies at or after
    // it, the text comes back unchanged. With "a b c", start 3 gives "abc" but start 4 leaves the
    // text as it is.
    size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    if (from >= text.size() || text.find_first_of(blanks, from) == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            out += c;
        }
    }
    return out;
}

void GameTools::splitString(const std::string& text, const std::string& separator,
                            std::vector<std::string>& out) {
    // The output is cleared first, so earlier pieces never survive a call.
    out.clear();
    // With no separator, the whole text is one piece, and empty text gives none.
    if (separator.empty()) {
        if (!text.empty()) {
            out.push_back(text);
        }
        return;
    }
    size_t start = 0;
    size_t match = text.find(separator, 0);
    while (match != std::string::npos) {
        out.push_back(text.substr(start, match - start));
        start = match + 1;
        match = text.find(separator, start);
    }
    // A trailing separator adds no empty last piece: "a,b," gives "a" and "b". Empty pieces
    // between separators stay: "a,,b" gives "a", "" and "b".
    if (start < text.size()) {
        out.push_back(text.substr(start));
    }
}

namespace {

// printf-style "%0<width>d" of a frame number, built without a fixed buffer.
std::string padded(int value, size_t width) {
    // As printf pads: the sign counts toward the width.
    bool negative = value < 0;
    // The magnitude is taken in 64 bits, so negating the smallest int cannot overflow.
    std::string digits = std::to_string(negative ? -static_cast<long long>(value) : value);
    // padded(-5, 3) leaves 2 places for digits and gives "-05"; padded(7, 3) gives "007".
    size_t room = negative && width > 0 ? width - 1 : width;
    if (digits.size() < room) {
        digits.insert(0, room - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
}

std::string twoDecimals(float value) {
    std::ostringstream out;
    // Always two decimals: 0.1 becomes "0.10".
    out.setf(std::ios::fixed);
    out.precision(2);
    out << static_cast<double>(value);
    return out.str();
}

} // namespace

KTAnimate* GameTools::createAnimate(const std::string& prefix, int first, int last, float delay) {
    // Names are built as strings, so a long prefix is neither cut nor overflows a buffer.
    std::string key = prefix + padded(first, 2) + "_" + padded(last, 2) + "_" + twoDecimals(delay);
    KTAnimationCache* cache = KTAnimationCache::sharedAnimationCache();
    KTAnimation* animation = cache->animationByName(key.c_str());
    if (!animation) {
        long long span = static_cast<long long>(last) - first + 1;
        KTArray* frames = KTArray::createWithCapacity(
            static_cast<unsigned int>(std::min<long long>(span < 0 ? -span : span, 1024)));
        KTSpriteFrameCache* frameCache = KTSpriteFrameCache::sharedSpriteFrameCache();
        // Frames are looked up as prefix plus a three-digit number, such as "run001.png", and
        // missing frames are skipped. When first is above last, no frame is added and an empty
        // animation is cached under the key.
        for (int i = first; i <= last; ++i) {
            std::string name = prefix + padded(i, 3) + ".png";
            if (KTSpriteFrame* frame = frameCache->spriteFrameByName(name.c_str())) {
                frames->addObject(frame);
            }
        }
        animation = KTAnimation::createWithSpriteFrames(frames, delay);
        cache->addAnimation(animation, key.c_str());
    }
    return KTAnimate::create(animation);
}

KTAnimate* GameTools::createAnimate(const std::string& prefix, int count, float delay) {
    // Frames are numbered from 1, so a count of 8 takes frames 1 to 8.
    return createAnimate(prefix, 1, count, delay);
}

void GameTools::fadeToRecursively(KTNode* node, float duration, float opacity) {
    if (!node) {
        return;
    }
    // Only leaves get the fade; a node with children is not faded itself.
    if (node->getChildrenCount() > 0) {
        KTObject* child = nullptr;
        KTARRAY_FOREACH(node->getChildren(), child) {
            fadeToRecursively(static_cast<KTNode*>(child), duration, opacity);
        }
        return;
    }
    if (dynamic_cast<KTMotionStreak*>(node)) {
        return;
    }
    // Only the low 8 bits are kept: 255 stays 255, and 256 becomes 0.
    auto level = static_cast<unsigned char>(static_cast<int>(opacity) & 0xFF);
    node->runAction(KTFadeTo::create(duration, level));
}

void GameTools::setOpacityRecursively(KTNode* node, unsigned int opacity) {
    if (!node) {
        return;
    }
    // As with the fade, only leaves change, and among them only those with a colour.
    if (node->getChildrenCount() > 0) {
        KTObject* child = nullptr;
        KTARRAY_FOREACH(node->getChildren(), child) {
            setOpacityRecursively(static_cast<KTNode*>(child), opacity);
        }
        return;
    }
    if (dynamic_cast<KTMotionStreak*>(node)) {
        return;
    }
    if (auto* rgba = dynamic_cast<KTNodeRGBA*>(node)) {
        rgba->setOpacity(static_cast<unsigned char>(opacity & 0xFF));
    }
}

void GameTools::setStretchScale(KTNode* node) {
    if (!node) {
        return;
    }
    // Scaling each axis by its own ratio fills the window exactly, distorting the aspect when the
    // ratios differ.
    node->setScaleX(screenScaleX);
    node->setScaleY(screenScaleY);
}

void GameTools::setFitScale(KTNode* node) {
    if (!node) {
        return;
    }
    if (!node->getParent()) {
        node->setScale(fitScale);
        return;
    }
    float sx = 1.0f;
    float sy = 1.0f;
    // The product covers the ancestors only, so the node's own scale is kept as a factor. With a
    // fit scale of 1.2, a parent at 2 and the node at 1.5, the result is 0.9, shown at 1.8 on
    // screen.
    for (KTNode* up = node->getParent(); up; up = up->getParent()) {
        sx *= up->getScaleX();
        sy *= up->getScaleY();
    }
    node->setScaleX(fitScale / sx * node->getScaleX());
    node->setScaleY(fitScale / sy * node->getScaleY());
}

void GameTools::setFillScale(KTNode* node) {
    if (!node) {
        return;
    }
    if (!node->getParent()) {
        node->setScale(fillScale);
        return;
    }
    float sx = 1.0f;
    float sy = 1.0f;
    // Here the product starts at the node itself, so its own scale cancels and it is shown at
    // exactly the fill scale. With a fill scale of 1.4, a parent at 2 and the node at 3, the
    // result is 0.7.
    for (KTNode* up = node; up; up = up->getParent()) {
        sx *= up->getScaleX();
        sy *= up->getScaleY();
    }
    node->setScaleX(fillScale / sx * node->getScaleX());
    node->setScaleY(fillScale / sy * node->getScaleY());
}

KTNode* GameTools::addDesignRoot(KTNode* parent) {
    KTNode* root = KTNode::create();
    root->setContentSize(designSize);
    root->setAnchorPoint(KTPoint(0.5f, 0.5f));
    root->setPosition(KTPoint(winSize.width / 2, winSize.height / 2));
    // The root is added before scaling, so setFitScale takes the parent's scale into account.
    // parent must not be null.
    parent->addChild(root);
    setFitScale(root);
    return root;
}

KTPoint GameTools::getNodeOrigin(KTNode* node) {
    const KTPoint& position = node->getPosition();
    const KTSize& size = node->getContentSize();
    const KTPoint& anchor = node->getAnchorPoint();
    // Gives the bottom-left corner in parent coordinates, ignoring rotation. Position (100, 100),
    // size 50 by 20, scale 2 and anchor 0.5 give (50, 80).
    return KTPoint(position.x - size.width * node->getScaleX() * anchor.x,
                   position.y - size.height * node->getScaleY() * anchor.y);
}

float GameTools::crossProduct(const KTPoint& o, const KTPoint& a, const KTPoint& b) {
    // Positive when b lies counter-clockwise from a around o, negative when clockwise, and zero
    // when the three points are in line.
    return (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
}

bool GameTools::isSegmentsIntersect(const KTPoint& p1, const KTPoint& p2, const KTPoint& q1,
                                    const KTPoint& q2) {
    // Segments whose bounding boxes do not overlap are rejected before any cross product is taken.
    if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) ||
        std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
        std::max(p1.y, p2.y) < std::min(q1.y, q2.y) ||
        std::max(q1.y, q2.y) < std::min(p1.y, p2.y)) {
        return false;
    }
    // The products are taken in double so the sign test does not overflow. A result of zero or
    // less means each segment's ends lie on opposite sides of the other, or touch it. Shared
    // endpoints and overlapping collinear segments count as intersecting.
    double p = static_cast<double>(crossProduct(p1, p2, q1)) * crossProduct(p1, p2, q2);
    double q = static_cast<double>(crossProduct(q1, q2, p1)) * crossProduct(q1, q2, p2);
    return p <= 0.0 && q <= 0.0;
}

void GameTools::setPlayCount(int count) {
    // The count is stored under the user-default key "playCount".
    KTUserDefault::sharedUserDefault()->setIntegerForKey("playCount", count);
}

void GameTools::exitGame() {
    // The audio engine is shut down before the director is told to end.
    KiteAudio::AudioEngine::end();
    KTDirector::sharedDirector()->end();
}
