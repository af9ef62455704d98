#pragma once

namespace kite {

// Writes width x height RGBA pixels as a PNG file. Rows run bottom to top when bottomUp (as GL
// reads them back). The file is written beside its final name and renamed into place, so a failed
// write leaves any earlier file untouched. False (and a log line) when anything fails.
bool ktWritePNGFile(const char* path, const unsigned char* rgba, int width, int height,
                    bool bottomUp);

} // namespace kite
