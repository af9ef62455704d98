#pragma once

#include <rapidjson/document.h>

#include "kite/nodes/KTComponent.h"

namespace kite {
class KTNode;
} // namespace kite

namespace kite::extension {

// Gives its owner something to draw: a node built from a record's resource (a sprite, tile map,
// particle system, armature or UI file), added to the owner while the component is on the stage.
class KTComRender : public KTComponent {
public:
    KTComRender();
    ~KTComRender() override;

    static KTComRender* create();
    // The class-name factory's creator.
    static KTObject* createInstance();

    void onEnter() override;
    void onExit() override;
    // Builds the node the record names; false (no node built) when it is refused or the
    // resource cannot be built.
    bool serialize(void* record) override;
    virtual KTNode* getNode();
    virtual void setNode(KTNode* node);

    bool readJson(const char* fileName, rapidjson::Document& doc);

private:
    KTNode* buildArmature(const char* filePath, const void* record);
    // A touch group holding the widget tree of a UI file.
    KTNode* buildUI(const char* filePath);

    KTNode* m_render = nullptr;
};

} // namespace kite::extension
