#pragma once

#include <string>

namespace kite {
class KTSprite;
} // namespace kite

// The picture helpers the in-run screens share.
namespace hud {

// A picture's path in a folder; the error image when the file is missing.
std::string image(const char* folder, const char* name);
// A sprite of a picture in a folder (autoreleased); null when it cannot be made.
kite::KTSprite* sprite(const char* folder, const char* name);

} // namespace hud
