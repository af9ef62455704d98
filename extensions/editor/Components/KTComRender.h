#pragma once

#include <rapidjson/document.h>

#include "kite/nodes/KTComponent.h"

namespace kite {
class KTNode;
} // namespace kite

namespace kite::extension {

// Gives its owner something to draw: a node built from a record's resource, added to the owner
// while the component is on the stage.
class KTComRender : public KTComponent {
public:
    KTComRender();
    ~KTComRender() override;

    static KTComRender* create();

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

    KTNode* m_render = nullptr;
};

} // namespace kite::extension
