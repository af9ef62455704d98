#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTDictionary;
class KTGLProgram;

// Process-wide store of shader programs by key. The nine built-in programs
// (kKTShader_* in KTTypes.h) are built on first use; a GL context must be
// current then.
class KTShaderCache : public KTObject {
public:
    KTShaderCache();
    ~KTShaderCache() override;

    static KTShaderCache* sharedShaderCache();
    static void purgeSharedShaderCache();

    bool init();
    void loadDefaultShaders();

    // The program stored under the key; null for any other key.
    KTGLProgram* programForKey(const char* key);
    // Stores (retains) a program under a key, replacing any earlier one.
    void addProgram(KTGLProgram* program, const char* key);

private:
    // Types in the order of the built-in table; false when the program cannot be built.
    bool loadDefaultShader(KTGLProgram* program, int type);

    KTDictionary* m_programs = nullptr;
};

} // namespace kite
