#include "resources/BundleReaders.h"

#include <algorithm>
#include <cstring>
#include <mpg123.h>
#include <png.h>
#include <sndfile.h>
#include <tinyxml2.h>

namespace bundletest {

const PlistValue* PlistValue::find(const std::string& key) const
{
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

bool readImage(const std::string& path, Image& out, std::string& error)
{
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        error = img.message;
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    out.width = int(img.width);
    out.height = int(img.height);
    out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        error = img.message;
        png_image_free(&img);
        return false;
    }
    return true;
}

namespace {

bool readValue(const tinyxml2::XMLElement* el, PlistValue& v, std::string& error)
{
    std::string name = el->Name();
    if (name == "dict") {
        v.kind = PlistValue::Dict;
        for (const tinyxml2::XMLElement* k = el->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) {
                error = "dict entry without key";
                return false;
            }
            const tinyxml2::XMLElement* val = k->NextSiblingElement();
            if (!val) {
                error = "key without value";
                return false;
            }
            PlistValue child;
            if (!readValue(val, child, error))
                return false;
            v.dict.emplace(k->GetText() ? k->GetText() : "", std::move(child));
            k = val;
        }
        return true;
    }
    if (name == "array") {
        v.kind = PlistValue::Array;
        for (const tinyxml2::XMLElement* c = el->FirstChildElement(); c; c = c->NextSiblingElement()) {
            PlistValue child;
            if (!readValue(c, child, error))
                return false;
            v.array.push_back(std::move(child));
        }
        return true;
    }
    v.kind = PlistValue::Text;
    if (name == "true" || name == "false")
        v.text = name;
    else if (name == "string" || name == "integer" || name == "real")
        v.text = el->GetText() ? el->GetText() : "";
    else {
        error = "unknown plist element " + name;
        return false;
    }
    return true;
}

}  // namespace

bool readPlist(const std::string& path, PlistValue& root, std::string& error)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        error = doc.ErrorStr() ? doc.ErrorStr() : "parse error";
        return false;
    }
    const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* top = plist ? plist->FirstChildElement() : nullptr;
    if (!top) {
        error = "no plist root";
        return false;
    }
    return readValue(top, root, error);
}

bool readStringTable(const std::string& path, std::map<std::string, std::string>& out, std::string& error)
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        error = doc.ErrorStr() ? doc.ErrorStr() : "parse error";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "resources") != 0) {
        error = "root is not resources";
        return false;
    }
    for (const tinyxml2::XMLElement* s = root->FirstChildElement("string"); s; s = s->NextSiblingElement("string")) {
        const char* name = s->Attribute("name");
        if (name)
            out.emplace(name, s->GetText() ? s->GetText() : "");
    }
    return true;
}

bool readSound(const std::string& path, long& frames, std::string& error)
{
    frames = 0;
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
            ok = mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && channels > 0;
            unsigned char buf[16384];
            size_t done = 0;
            int rc = MPG123_OK;
            while (ok && (rc = mpg123_read(h, buf, sizeof buf, &done)) == MPG123_OK)
                frames += long(done / (2 * channels));
            if (ok && rc == MPG123_DONE)
                frames += long(done / (2 * channels));
            ok = ok && rc == MPG123_DONE;
            if (!ok)
                error = mpg123_strerror(h);
        } else {
            error = mpg123_strerror(h);
        }
        mpg123_close(h);
        mpg123_delete(h);
        return ok && frames > 0;
    }
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        error = sf_strerror(nullptr);
        return false;
    }
    std::vector<short> buf(4096 * std::max(1, info.channels));
    sf_count_t n;
    while ((n = sf_readf_short(f, buf.data(), 4096)) > 0)
        frames += long(n);
    sf_close(f);
    if (frames <= 0)
        error = "no samples";
    return frames > 0;
}

}  // namespace bundletest
