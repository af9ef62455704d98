#pragma once

// Both checks on the screen the director shows, in one call, for any test that drives the game
// over the generated bundle on the 800 x 480 test view (the layout test, the player bot): the
// layout check of its scene graph and the blank check of its screenshot, which is kept as
// DIR/NAME.png; and, from the log, the texts it asked for by a key the string table lacks.
// Returns one line per problem, each naming the screen.

#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kitetest/GLTestContext.h"
#include "layout/BlankCheck.h"
#include "layout/LayoutCheck.h"

#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"

namespace screenchecks {

// The view as drawn by the last frame, top row first.
inline blankcheck::Image grabView() {
    blankcheck::Image img;
    img.width = kitetest::kGLTestWidth;
    img.height = kitetest::kGLTestHeight;
    img.rgba.resize(size_t(img.width) * img.height * 4);
    std::vector<kite::ktColor4B> rows = kitetest::readPixels(0, 0, img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const kite::ktColor4B& c = rows[size_t(img.height - 1 - y) * img.width + x];
            uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return img;
}

inline bool writePng(const std::string& path, const blankcheck::Image& img) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, img.rgba.data(), 0, nullptr) != 0;
}

// The flat colours the screen draws on purpose (dim layers, fades), in the screenshot's rows.
inline std::vector<blankcheck::Allowance>
designedFlats(const std::vector<layoutcheck::DesignedFlat>& designed) {
    std::vector<blankcheck::Allowance> flatOk;
    for (const layoutcheck::DesignedFlat& f : designed) // world space, origin bottom left
        flatOk.emplace_back(blankcheck::Rect{int(f.box.origin.x),
                                             kitetest::kGLTestHeight - int(f.box.getMaxY() + 0.5f),
                                             int(f.box.size.width + 0.5f),
                                             int(f.box.size.height + 0.5f)},
                            f.maxChannel);
    return flatOk;
}

// The blank check alone, for a drive through the game where texts may be mid-animation: one
// line per flat region of the last frame that the screen does not draw on purpose.
inline std::vector<std::string> checkBlank(const std::string& screen) {
    kite::KTScene* scene = kite::KTDirector::sharedDirector()->getRunningScene();
    if (!scene)
        return {screen + ": no running scene"};
    std::vector<layoutcheck::DesignedFlat> designed;
    layoutcheck::checkScreen(scene, screen, &designed);
    std::vector<std::string> found;
    for (const blankcheck::FlatRegion& r :
         blankcheck::flatRegions(grabView(), 0.05, designedFlats(designed)))
        found.push_back(screen + ": " + r.describe());
    return found;
}

// The UI texts a screen asked for by a key the string table lacks, from the log of the time it
// was built and shown (the data centre logs "no UI text for key KEY" and hands out an empty
// text): one line per miss, each naming the screen.
inline std::vector<std::string> missingTexts(const std::string& log, const std::string& screen) {
    static const std::string needle = "no UI text for key ";
    std::vector<std::string> found;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) {
        const size_t from = at + needle.size();
        const size_t end = log.find_first_of("\r\n", from);
        found.push_back(screen + ": no text in the string table for the key \"" +
                        log.substr(from, end == std::string::npos ? end : end - from) + "\"");
    }
    return found;
}

// Call after a frame has been drawn: the screenshot is that frame's. Texts under a scenery node
// (the run's scrolling world) are left out of the layout check.
inline std::vector<std::string> checkRunningScene(const std::string& screen,
                                                  const std::string& shotDir,
                                                  const std::vector<kite::KTNode*>& scenery = {}) {
    std::vector<std::string> found;
    kite::KTScene* scene = kite::KTDirector::sharedDirector()->getRunningScene();
    if (!scene)
        return {screen + ": no running scene"};
    std::vector<layoutcheck::DesignedFlat> designed;
    found = layoutcheck::checkScreen(scene, screen, &designed, scenery);
    const blankcheck::Image shot = grabView();
    std::error_code ec;
    std::filesystem::create_directories(shotDir, ec);
    if (!writePng(shotDir + "/" + screen + ".png", shot))
        found.push_back(screen + ": cannot write " + shotDir + "/" + screen + ".png");
    for (const blankcheck::FlatRegion& r :
         blankcheck::flatRegions(shot, 0.05, designedFlats(designed)))
        found.push_back(screen + ": " + r.describe());
    return found;
}

} // namespace screenchecks
