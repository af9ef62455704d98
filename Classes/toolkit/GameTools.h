#pragma once

#include <random>
#include <string>
#include <vector>

#include "kite/base/KTGeometry.h"

namespace kite {
class KTAnimate;
class KTNode;
class KTScene;
class KTTransitionScene;
} // namespace kite

// The game's helper singleton: the screen-adaptation factors (the game is laid out for 800 x 480
// and scaled to the window), scene transitions by number, the run's start and settlement, and
// number, string, animation and node-tree helpers.
class GameTools {
public:
    static GameTools* getInstance();

    kite::KTSize designSize{800.0f, 480.0f};
    kite::KTSize winSize;
    float designRatio = 0.6f;
    float winRatio = 0.6f;
    float screenScaleX = 1.0f;
    float screenScaleY = 1.0f;
    float fitScale = 1.0f;
    float fillScale = 1.0f;
    bool isWinTaller = false;

    // Recomputes the factors for a window size (the constructor's step; tests call it again).
    void adaptToWindow(const kite::KTSize& window);

    // The scene wrapped in transition type 0-39 (autoreleased); null above 39. The depth test is
    // switched off, and on again for the page turns (4, 5).
    kite::KTTransitionScene* createTransition(unsigned int type, float duration,
                                              kite::KTScene* scene);

    // Builds and enters the run scene; settles a finished run's coins. Both are defined with the
    // run (Classes/run); the toolkit never calls them.
    void startGame(int runMode);
    void settleRunCoins();

    // A random integer between a and b, both included; (b, a) when b < a.
    int randomInt(int a, int b);
    // a + (b - a) x a uniform draw in [0, 1]; the bounds are not swapped.
    float randomFloat(float a, float b);
    // From now on draws come from a generator started at seed, so a run of draws repeats
    // (tests pick a seed); until then they come from the C library's generator.
    void seedRandom(unsigned seed);
    // Until cleared (null), randomInt asks draw for its integer (with a <= b): tests put draws at
    // the bounds of their ranges.
    void setIntDraw(int (*draw)(int a, int b, void* context), void* context);
    // The text with every space, newline, carriage return and tab at or after start removed.
    std::string stripWhitespace(std::string text, int start);
    // Splits text at every separator into out (cleared first). Empty pieces between adjacent
    // separators are kept; a trailing separator adds none; an empty text gives no piece.
    void splitString(const std::string& text, const std::string& separator,
                     std::vector<std::string>& out);

    // An animation of the sprite frames "<prefix>NNN.png" from first to last, cached by its
    // arguments; the three-argument form runs frames 1 to count.
    kite::KTAnimate* createAnimate(const std::string& prefix, int first, int last, float delay);
    kite::KTAnimate* createAnimate(const std::string& prefix, int count, float delay);

    // Fade or set the opacity of every leaf of a node tree (motion streaks left alone).
    void fadeToRecursively(kite::KTNode* node, float duration, float opacity);
    void setOpacityRecursively(kite::KTNode* node, unsigned int opacity);

    // A new design-size node centred in the window and fit-scaled, added to parent: the root
    // every screen lays itself out in.
    kite::KTNode* addDesignRoot(kite::KTNode* parent);

    void setStretchScale(kite::KTNode* node);
    // The node shows at fitScale times its own scale, whatever its ancestors' scales.
    void setFitScale(kite::KTNode* node);
    // The node shows at exactly fillScale on screen.
    void setFillScale(kite::KTNode* node);
    kite::KTPoint getNodeOrigin(kite::KTNode* node);

    bool isSegmentsIntersect(const kite::KTPoint& p1, const kite::KTPoint& p2,
                             const kite::KTPoint& q1, const kite::KTPoint& q2);
    float crossProduct(const kite::KTPoint& o, const kite::KTPoint& a, const kite::KTPoint& b);

    // The play counter in the user settings ("playCount"). Loading also sets DataCenter's count
    // and is defined with the run, above the data layer.
    void setPlayCount(int count);
    int loadPlayCount();

    void exitGame();

private:
    GameTools();

    std::mt19937 m_random;
    bool m_seeded = false;
    int (*m_intDraw)(int, int, void*) = nullptr;
    void* m_intDrawContext = nullptr;
};
