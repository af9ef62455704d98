#pragma once

#include <rapidjson/document.h>

#include <string>

#include "kite/base/KTObject.h"

namespace kite {
class KTArray;
class KTScheduler;
} // namespace kite

namespace kite::extension {

// One named animation of a UI file: its tracks, built and bound to the widget tree.
class ActionObject : public KTObject {
public:
    ActionObject();
    ~ActionObject() override;

    void setName(const char* name) { this->name = name ? name : ""; }
    const char* getName() const { return name.c_str(); }
    void setLoop(bool loop) { this->loop = loop; }
    bool getLoop() const { return loop; }
    // Stores the time and rebuilds every track's actions with it.
    void setUnitTime(float time);
    float getUnitTime() const { return unitTime; }
    float getTotalTime() const { return totalTime; }
    KTArray* getActionNodeList() const { return actionNodeList; }

    void initWithDictionary(const rapidjson::Value& animation, KTObject* root);

private:
    KTArray* actionNodeList = nullptr;
    std::string name;
    bool loop = false;
    bool pause = false;
    bool playing = false;
    float unitTime = 0.1f;
    float currentTime = 0;
    KTScheduler* scheduler = nullptr;
    void* callback = nullptr;
    float totalTime = 0;
};

} // namespace kite::extension
