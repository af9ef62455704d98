#pragma once

#include <string>

#include "Classes/toolkit/ResourceUtil.h"

// The path of a screen image, or the error image when it is missing.
inline std::string menuImage(const char* folder, const char* file) {
    return ResourceUtil::getInstance()->getImagePath(folder, file);
}
