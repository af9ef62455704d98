#pragma once

#include "kite/base/KTObject.h"

#include <string>

namespace KiteAudio {

// One file to load into one sound id on the loader's thread.
class KABufferLoadRequest : public kite::KTObject {
public:
    KABufferLoadRequest(int soundId, std::string filePath)
        : m_filePath(std::move(filePath)), m_soundId(soundId) {}

    const std::string& filePath() const { return m_filePath; }
    int soundId() const { return m_soundId; }

private:
    const std::string m_filePath;
    const int m_soundId;
};

} // namespace KiteAudio
