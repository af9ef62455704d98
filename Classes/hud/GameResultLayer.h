#pragma once

#include <string>

#include "Classes/toolkit/DialogLayer.h"

namespace kite {
class KTLabelAtlas;
class KTLabelTTF;
class KTMenuItemImage;
class KTNode;
class KTObject;
class KTSprite;
namespace extension {
class KTScale9Sprite;
} // namespace extension
} // namespace kite

// The variant of the result dialog.
enum GameResultType : int {
    GameResult_Pause = 0,
    GameResult_RunResult = 1,
    GameResult_TaskList = 2,
};

// The modal dialog over the run: the pause dialog (current task, resume, back to the ready
// screen, music and sound switches), the run's result (distances, coins, pigs, fireworks, the
// ways back to the ready screen) or the task list.
class GameResultLayer : public DialogLayer {
public:
    static constexpr int kForbidTag = 567;

    static GameResultLayer* create(int resultType);
    // A task row's text as the dialog shows it: fitted between the row's top and its progress
    // bar.
    static kite::KTLabelTTF* createTaskLabel(const std::string& text);
    GameResultLayer();
    ~GameResultLayer() override;
    bool init() override;

    void startPigWobble();

    void onResume(kite::KTObject* sender);
    // Whether resume restarts the run: not when something else had paused it before.
    void setResumesRun(bool resumes) { resumesRun = resumes; }
    void onBackToReady(kite::KTObject* sender);
    void onMusic(kite::KTObject* sender);
    void onSound(kite::KTObject* sender);
    void onUpgrade(kite::KTObject* sender);
    void onAgain(kite::KTObject* sender);
    void onClose(kite::KTObject* sender);
    void onRestart(kite::KTObject* sender);
    void onShop(kite::KTObject* sender);
    void onRank(kite::KTObject* sender);

    int getResultType() const { return resultType; }
    kite::KTNode* getRootNode() const { return rootNode; }
    kite::KTMenuItemImage* getMusicItem() const { return musicItem; }
    kite::KTMenuItemImage* getSoundItem() const { return soundItem; }
    kite::KTMenuItemImage* getReadyItem() const { return readyItem; }
    kite::KTMenuItemImage* getResumeItem() const { return resumeItem; }
    kite::KTLabelAtlas* getCoinLabel() const { return coinLabel; }
    kite::KTSprite* getLeftPig() const { return leftPig; }
    kite::KTSprite* getRightPig() const { return rightPig; }

private:
    kite::extension::KTScale9Sprite* makeBoard(float width, float height);
    void buildResult(kite::extension::KTScale9Sprite* board);
    void buildPause(kite::extension::KTScale9Sprite* board);
    void buildTaskRows(kite::extension::KTScale9Sprite* board);
    void buildButtons(kite::extension::KTScale9Sprite* board);
    void addFireworks();
    static void setForbidMark(kite::KTNode* item, bool shown);

    int resultType = GameResult_Pause;
    bool resumesRun = true;
    kite::KTNode* rootNode = nullptr;
    kite::KTMenuItemImage* musicItem = nullptr;
    kite::KTMenuItemImage* soundItem = nullptr;
    kite::KTMenuItemImage* readyItem = nullptr;
    kite::KTMenuItemImage* resumeItem = nullptr;
    kite::KTLabelAtlas* coinLabel = nullptr;
    kite::KTSprite* leftPig = nullptr;
    kite::KTSprite* rightPig = nullptr;
};
