#pragma once

#include <rapidjson/document.h>

#include "kite/nodes/KTComponent.h"

namespace kite {
class KTDictionary;
} // namespace kite

namespace kite::extension {

// A node's attribute store: a dictionary of values and the JSON document of an attribute file.
class KTComAttribute : public KTComponent {
public:
    KTComAttribute();
    ~KTComAttribute() override;

    static KTComAttribute* create();
    // The class-name factory\'s creator.
    static KTObject* createInstance();

    bool init() override;
    // Reads the record; a kind-0 file is parsed into the document (true even when it does not).
    bool serialize(void* record) override;
    // Parses a JSON file into the document; true when it parsed.
    bool parse(const char* fileName);

    KTDictionary* getDict() const { return m_dict; }
    const rapidjson::Document& getDocument() const { return m_doc; }

private:
    KTDictionary* m_dict = nullptr;
    rapidjson::Document m_doc{nullptr, 1024};
};

} // namespace kite::extension
