#pragma once

#include <string>

#include "kite/labels/KTAtlasNode.h"
#include "kite/labels/KTLabelProtocol.h"

namespace kite {

// A text drawn from a character map: each byte picks the cell (byte - start character) of a
// grid of equal cells.
class KTLabelAtlas : public KTAtlasNode, public KTLabelProtocol {
public:
    KTLabelAtlas();
    ~KTLabelAtlas() override;

    static KTLabelAtlas* create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, KTTexture2D* texture, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);

    void updateAtlasValues() override;
    void setString(const char* label) override;
    const char* getString() override { return m_string.c_str(); }

protected:
    std::string m_string;
    unsigned int m_mapStartChar = 0;
};

} // namespace kite
