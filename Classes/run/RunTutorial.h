#pragma once

#include "Classes/toolkit/Installable.h"

// What the run asks of the tutorial flow. The defaults answer "the tutorial is over"; the
// tutorial manager installs its own answers while it exists.
class RunTutorial : public Installable<RunTutorial> {
public:
    virtual ~RunTutorial() = default;

    // 0 while the tutorial runs.
    virtual int getTeachOver() { return 1; }
    virtual bool getIsRunning() { return false; }
    virtual void setPhase(int phase) { (void)phase; }
    virtual void startFlow() {}
    // The tutorial lays its own item shapes, with its own gap range.
    virtual bool getIsShapeListOn() { return false; }
    virtual int getShapeGapMin() { return 0; }
    virtual int getShapeGapMax() { return 0; }
    virtual float getRunDistance() { return 0; }
    virtual void setRunDistance(float distance) { (void)distance; }
    virtual bool getIsSuperManOn() { return false; }
    // Ground groups of characters, the kind-10 character and the sky duel while it runs.
    virtual bool getIsNpcGroupOn() { return false; }
    virtual bool getIsNpc10On() { return false; }
    virtual bool getIsSkyDuelOn() { return false; }
    // Begin items (the rush bonus) act.
    virtual int getUseBeginItem() { return 1; }
    // The item kinds the tutorial lets through while it runs.
    virtual bool getIsLifeOn() { return false; }
    virtual bool getIsMagnetOn() { return false; }
    virtual bool getIsClothesOn() { return false; }
    virtual bool getIsShieldOn() { return false; }
    virtual bool getIsBottleOn() { return false; }
    // Hits cost the hero (hit points, outfit, vehicle, shield) while the tutorial runs.
    virtual bool getIsHurtOn() { return false; }

    // The tutorial is over, or the basic lessons are done (user setting "isStart" is 99).
    bool lessonsDone();
    // The user setting "isStart" says the basic lessons are done (99).
    static bool lessonsSaved();
    // The tutorial lets an item kind through.
    bool letsItemThrough(int itemType);
};
