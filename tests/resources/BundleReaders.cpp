/*
 * Decodes the bundle's files the way the game reads them. PNG images and property lists go through
 * the engine's loaders, and UI string tables through tinyxml2. Sounds go through mpg123 for names
 * ending in .mp3 and through libsndfile for everything else. readPlist turns the engine's object
 * tree into plain PlistValue trees. readFrame walks such a tree with find, decodes the page it
 * names with readImage and copies out the frame's rows. generatorList runs the generator named by
 * SKYRUN_RESGEN and returns the paths it lists.
 */
#include "resources/BundleReaders.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTString.h"
#include "kite/platform/KTImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mpg123.h>
#include <sndfile.h>
#include <tinyxml2.h>

namespace bundletest {

// Returns a pointer into this node's map, or null when the key is absent. A Text or Array node has
// an empty map, so asking it always yields null.
const PlistValue* PlistValue::find(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

// Images go through the engine's image loader.
bool readImage(const std::string& path, Image& out, std::string& error) {
    // The image is created with new and dropped with release below on both the success and the
    // failure path. Only the PNG format is requested, whatever the file's name.
    kite::KTImage* img = new kite::KTImage();
    bool ok = img->initWithImageFile(path.c_str(), kite::KTImage::kFmtPng);
    if (ok) {
        out.width = img->getWidth();
        out.height = img->getHeight();
        // Copies the decoded bytes as the engine holds them. readFrame and the tests then index
        // them as four bytes per pixel, row after row.
        out.rgba.assign(img->getData(), img->getData() + img->getDataLen());
    } else {
        error = "the engine's image loader refused it";
    }
    img->release();
    return ok;
}

namespace {

// Recursive. Dictionaries become Dict nodes and arrays become Array nodes. Strings become Text.
// Any other object, null included, leaves v as an empty Text. Dictionary entries whose key is not
// a string are skipped.
void convert(kite::KTObject* obj, PlistValue& v) {
    if (auto* dict = dynamic_cast<kite::KTDictionary*>(obj)) {
        v.kind = PlistValue::Dict;
        kite::KTArray* keys = dict->allKeys();
        for (unsigned int i = 0; keys && i < keys->count(); ++i) {
            auto* key = dynamic_cast<kite::KTString*>(keys->objectAtIndex(i));
            if (!key)
                continue;
            PlistValue child;
            convert(dict->objectForKey(key->getCString()), child);
            v.dict.emplace(key->getCString(), std::move(child));
        }
    } else if (auto* array = dynamic_cast<kite::KTArray*>(obj)) {
        v.kind = PlistValue::Array;
        for (unsigned int i = 0; i < array->count(); ++i) {
            PlistValue child;
            convert(array->objectAtIndex(i), child);
            v.array.push_back(std::move(child));
        }
    } else if (auto* str = dynamic_cast<kite::KTString*>(obj)) {
        v.kind = PlistValue::Text;
        v.text = str->getCString();
    }
}

} // namespace

// Property lists go through the engine's dictionary reader (the one the
// sprite-frame cache and the particle system use).
bool readPlist(const std::string& path, PlistValue& root, std::string& error) {
    // The pushed pool collects whatever the reader autoreleases, and the pop at the end releases
    // it. The dictionary itself is not autoreleased, so it is released explicitly once converted.
    kite::KTPoolManager::sharedPoolManager()->push();
    kite::KTDictionary* dict =
        kite::KTDictionary::createWithContentsOfFileNoAutorelease(path.c_str());
    if (dict) {
        convert(dict, root);
        dict->release();
    } else {
        error = "the engine's plist reader gave no dictionary";
    }
    kite::KTPoolManager::sharedPoolManager()->pop();
    return dict != nullptr;
}

bool readFrame(const std::string& plistPath, const std::string& frame, Image& out,
               std::string& error) {
    PlistValue root;
    if (!readPlist(plistPath, root, error))
        return false;
    // Each step of the chain yields null when a level is missing, so a single test below catches
    // every absent key.
    const PlistValue* frames = root.find("frames");
    const PlistValue* meta = root.find("metadata");
    const PlistValue* entry = frames ? frames->find(frame) : nullptr;
    const PlistValue* rect = entry ? entry->find("frame") : nullptr;
    const PlistValue* texture = meta ? meta->find("textureFileName") : nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    if (!rect || !texture ||
        std::sscanf(rect->text.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4) {
        error = "no frame " + frame + " with a rectangle on a page";
        return false;
    }
    // Keeps the plist's folder up to and including its last slash, then appends the texture name.
    // For example, "images/Plist/a.plist" with "a.png" gives "images/Plist/a.png". With no slash,
    // rfind's npos plus one wraps to 0 and the name is used as it stands.
    const std::string pagePath = plistPath.substr(0, plistPath.rfind('/') + 1) + texture->text;
    Image page;
    if (!readImage(pagePath, page, error)) {
        error = pagePath + ": " + error;
        return false;
    }
    // Checked only after decoding, because the page size is needed.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > page.width || y + h > page.height) {
        error = frame + ": " + rect->text + " leaves the page";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.clear();
    for (int row = y; row < y + h; ++row) {
        // Row-major offset at four bytes per pixel. With a page 64 wide, row 4 and x 2, the offset
        // is (4*64+2)*4 = 1032.
        const auto start = page.rgba.begin() + (size_t(row) * page.width + x) * 4;
        out.rgba.insert(out.rgba.end(), start, start + size_t(w) * 4);
    }
    return true;
}

bool readStringTable(const std::string& path, std::map<std::string, std::string>& out,
                     std::string& error) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // Whitespace inside the text is kept as written instead of being collapsed.
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        error = doc.ErrorStr() ? doc.ErrorStr() : "parse error";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "resources") != 0) {
        error = "root is not resources";
        return false;
    }
    for (const tinyxml2::XMLElement* s = root->FirstChildElement("string"); s;
         s = s->NextSiblingElement("string")) {
        const char* name = s->Attribute("name");
        if (name)
            out.emplace(name, s->GetText() ? s->GetText() : "");
    }
    return true;
}

bool readSound(const std::string& path, long& frames, std::string& error,
               std::vector<short>* samples) {
    frames = 0;
    // The suffix test is case-sensitive and needs at least one character before ".mp3".
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0) {
        mpg123_init();
        int err = 0;
        mpg123_handle* h = mpg123_new(nullptr, &err);
        if (!h) {
            error = "mpg123_new failed";
            return false;
        }
        bool ok = mpg123_open(h, path.c_str()) == MPG123_OK;
        if (ok) {
            long rate = 0;
            int channels = 0, encoding = 0;
            // The format is read before any decoding. Requiring channels > 0 keeps the division in
            // take away from zero.
            ok = mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && channels > 0;
            unsigned char buf[16384];
            size_t done = 0;
            int rc = MPG123_OK;
            auto take = [&](size_t bytes) {
                // Two bytes per sample. For example, 16384 bytes of stereo give 4096 frames. Only
                // the first sample of each frame is copied, which is the first channel.
                size_t n = bytes / (2 * channels);
                frames += long(n);
                if (samples)
                    for (size_t i = 0; i < n; ++i) {
                        short v;
                        std::memcpy(&v, buf + i * 2 * channels, 2);
                        samples->push_back(v);
                    }
            };
            // Only signed 16-bit output is accepted. Any other encoding ends the read with an
            // error.
            ok = ok && encoding == MPG123_ENC_SIGNED_16;
            while (ok && (rc = mpg123_read(h, buf, sizeof buf, &done)) == MPG123_OK)
                take(done);
            // The read that reports MPG123_DONE can still have delivered bytes in done, so they
            // are counted once more.
            if (ok && rc == MPG123_DONE)
                take(done);
            ok = ok && rc == MPG123_DONE;
            if (!ok)
                error = mpg123_strerror(h);
        } else {
            error = mpg123_strerror(h);
        }
        mpg123_close(h);
        mpg123_delete(h);
        // Success also needs at least one frame. A stream that decodes cleanly to nothing returns
        // false without setting error.
        return ok && frames > 0;
    }
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        error = sf_strerror(nullptr);
        return false;
    }
    // Room for 4096 interleaved frames. max(1, ...) keeps the buffer non-empty when the channel
    // count is 0.
    std::vector<short> buf(4096 * std::max(1, info.channels));
    sf_count_t n;
    while ((n = sf_readf_short(f, buf.data(), 4096)) > 0) {
        frames += long(n);
        if (samples)
            for (sf_count_t i = 0; i < n; ++i)
                samples->push_back(buf[size_t(i) * std::max(1, info.channels)]);
    }
    sf_close(f);
    if (frames <= 0)
        error = "no samples";
    return frames > 0;
}

std::vector<std::string> generatorList() {
    std::vector<std::string> out;
    const char* resgen = std::getenv("SKYRUN_RESGEN");
    if (!resgen) {
        // The failure is non-fatal, so the caller receives an empty list.
        ADD_FAILURE() << "SKYRUN_RESGEN is not set";
        return out;
    }
    // The path is single-quoted for the shell. Each output line is one path; CR and LF are trimmed
    // and blank lines dropped.
    std::string cmd = std::string("'") + resgen + "' --list";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char line[1024];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        if (!s.empty())
            out.push_back(s);
    }
    // A non-zero exit status records a failure, but the lines already read are still returned.
    EXPECT_EQ(pclose(p), 0) << cmd;
    return out;
}

} // namespace bundletest
