/*
 * Reads armature export files and registers the resulting data records with the armature data
 * manager. addDataFromFile skips paths it has already seen, reads the file and dispatches on its
 * suffix. The JSON path parses the document, sets the content scale, and then decodes armatures,
 * animations and textures through the nested decode helpers, handing each finished record to the
 * manager under the file's path. _DataInfo carries the base directory, content scale and last-read
 * armature version between the helpers, and later bone, frame and color decoding consult them.
 */
#include "extensions/editor/Armature/utils/KTDataReaderHelper.h"

#include <algorithm>
#include <cmath>

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "extensions/editor/JsonDictHelper.h"
#include "kite/base/KTLog.h"
#include "kite/platform/KTFileUtils.h"

namespace kite::extension {

namespace {
KTDataReaderHelper* s_sharedHelper = nullptr;

JsonDictHelper* json() {
    return JsonDictHelper::getInstance();
}

// Passes null as the fallback, so callers test the result before assigning it.
const char* str(const rapidjson::Value& v, const char* key) {
    return json()->getStringValue(v, key, nullptr);
}

// Children of an array member, skipping elements that are not objects.
template <class F>
void forEachObject(const rapidjson::Value& v, const char* key, F&& f) {
    // With the fallback count of 0, an absent array produces no calls.
    int count = json()->getArrayCount(v, key, 0);
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& child = json()->getSubValue(v, key, i);
        if (child.IsObject())
            f(child);
    }
}
} // namespace

KTDataReaderHelper* KTDataReaderHelper::sharedDataReaderHelper() {
    // Created on first use. purge releases it and clears the pointer, so the next call builds a
    // new one.
    if (!s_sharedHelper)
        s_sharedHelper = new KTDataReaderHelper();
    return s_sharedHelper;
}

void KTDataReaderHelper::purge() {
    if (s_sharedHelper)
        s_sharedHelper->release();
    s_sharedHelper = nullptr;
}

void KTDataReaderHelper::addDataFromFile(const char* filePath) {
    if (!filePath)
        return;
    std::string path(filePath);
    // Each path is loaded at most once. The path is recorded before the read, so a later call
    // returns here even if this read fails.
    if (std::find(m_configFiles.begin(), m_configFiles.end(), path) != m_configFiles.end())
        return;
    m_configFiles.push_back(path);

    _DataInfo info;
    info.fileName = path;
    size_t slash = path.find_last_of('/');
    // The base directory keeps its trailing slash: "anim/hero.ExportJson" gives "anim/" and the
    // suffix ".ExportJson". A bare file name gives an empty base.
    info.baseFilePath = slash == std::string::npos ? "" : path.substr(0, slash + 1);

    size_t dot = path.find_last_of('.');
    std::string suffix = dot == std::string::npos ? "" : path.substr(dot);

    KTFileUtils* files = KTFileUtils::sharedFileUtils();
    std::string fullPath = files->fullPathForFilename(filePath);
    unsigned long size = 0;
    unsigned char* data = files->getFileData(fullPath.c_str(), "r", &size);
    if (!data) {
        KTLog("Armature: cannot read %s", filePath);
        return;
    }
    const char* text = reinterpret_cast<const char*>(data);
    // Other suffixes decode nothing, but the path stays recorded.
    if (suffix == ".xml")
        addDataFromXmlCache(text, size, &info);
    else if (suffix == ".json" || suffix == ".ExportJson")
        addDataFromJsonCache(text, size, &info);
    delete[] data;
}

void KTDataReaderHelper::removeConfigFile(const char* configFile) {
    if (!configFile)
        return;
    // Searches from the back and erases the last matching path. std::next(it).base() is the
    // forward iterator to that same element.
    for (auto it = m_configFiles.rbegin(); it != m_configFiles.rend(); ++it) {
        if (*it == configFile) {
            m_configFiles.erase(std::next(it).base());
            return;
        }
    }
}

void KTDataReaderHelper::addDataFromJsonCache(const char* text, size_t length, _DataInfo* info) {
    rapidjson::Document doc;
    doc.Parse(text, length);
    // A parse error or a non-object root loads nothing. The log names the file, or "(memory)" when
    // there is no file name.
    if (doc.HasParseError() || !doc.IsObject()) {
        KTLog("Armature: %s is not a valid armature export; nothing loaded",
              info->fileName.empty() ? "(memory)" : info->fileName.c_str());
        return;
    }
    KTArmatureDataManager* manager = KTArmatureDataManager::sharedArmatureDataManager();
    const char* config = info->fileName.c_str();

    // Read before any record because decodeNode and the skin data multiply positions by it.
    info->contentScale = json()->getFloatValue(doc, "content_scale", 1.0f);

    forEachObject(doc, "armature_data", [&](const rapidjson::Value& v) {
        KTArmatureData* armature = decodeArmature(v, info);
        // Each record comes from new, is handed to the manager under this config's path, and is
        // then released to drop the reference that new gave it.
        manager->addArmatureData(armature->name.c_str(), armature, config);
        armature->release();
    });
    forEachObject(doc, "animation_data", [&](const rapidjson::Value& v) {
        KTAnimationData* animation = decodeAnimation(v, info);
        manager->addAnimationData(animation->name.c_str(), animation, config);
        animation->release();
    });
    forEachObject(doc, "texture_data", [&](const rapidjson::Value& v) {
        KTTextureData* texture = decodeTexture(v);
        manager->addTextureData(texture->name.c_str(), texture, config);
        texture->release();
    });

    // Sheets named in the file load only when the manager was asked to auto-load them.
    if (!manager->isAutoLoadSpriteFile())
        return;
    int count = json()->getArrayCount(doc, "config_file_path", 0);
    for (int i = 0; i < count; ++i) {
        const char* path = json()->getStringFromArray(doc, "config_file_path", i, nullptr);
        // A missing entry ends the loop, so any later entries are skipped.
        if (!path)
            break;
        std::string cut(path);
        size_t dot = cut.find_last_of('.');
        if (dot != std::string::npos)
            cut.erase(dot);
        // The entry's extension is replaced and the result is placed under the base directory:
        // base "anim/" and "hero0.png" give "anim/hero0.plist" and "anim/hero0.png".
        std::string plist = info->baseFilePath + cut + ".plist";
        std::string png = info->baseFilePath + cut + ".png";
        manager->addSpriteFrameFromFile(plist.c_str(), png.c_str(), config);
    }
}

KTArmatureData* KTDataReaderHelper::decodeArmature(const rapidjson::Value& v, _DataInfo* info) {
    auto* armature = new KTArmatureData();
    armature->init();
    if (const char* name = str(v, "name"))
        armature->name = name;
    armature->dataVersion = json()->getFloatValue(v, "version", 0.1f);
    // Stored before bone decoding because it steers how bones are read. The last armature's
    // version is still in info when the animations are decoded afterwards.
    info->jsonVersion = armature->dataVersion;
    forEachObject(v, "bone_data", [&](const rapidjson::Value& b) {
        KTBoneData* bone = decodeBone(b, info);
        armature->addBoneData(bone);
        bone->release();
    });
    return armature;
}

KTBoneData* KTDataReaderHelper::decodeBone(const rapidjson::Value& v, _DataInfo* info) {
    auto* bone = new KTBoneData();
    bone->init();
    // The shared transform fields are read first; the name and parent are kept only when present.
    decodeNode(bone, v, info);
    if (const char* name = str(v, "name"))
        bone->name = name;
    if (const char* parent = str(v, "parent"))
        bone->parentName = parent;
    forEachObject(v, "display_data", [&](const rapidjson::Value& d) {
        KTDisplayData* display = decodeBoneDisplay(d, info);
        bone->addDisplayData(display);
        display->release();
    });
    return bone;
}

KTDisplayData* KTDataReaderHelper::decodeBoneDisplay(const rapidjson::Value& v, _DataInfo* info) {
    // A missing displayType counts as a sprite. An unknown value also takes the sprite branch, but
    // its number is kept in displayType.
    int type = json()->getIntValue(v, "displayType", KT_DISPLAY_SPRITE);
    KTDisplayData* display = nullptr;
    switch (type) {
        case KT_DISPLAY_ARMATURE: {
            auto* armature = new KTArmatureDisplayData();
            if (const char* name = str(v, "name"))
                armature->displayName = name;
            display = armature;
            break;
        }
        case KT_DISPLAY_PARTICLE: {
            auto* particle = new KTParticleDisplayData();
            if (const char* plist = str(v, "plist"))
                particle->displayName = info->baseFilePath + plist;
            display = particle;
            break;
        }
        default: {
            auto* sprite = new KTSpriteDisplayData();
            if (const char* name = str(v, "name"))
                sprite->displayName = name;
            const rapidjson::Value& skin = json()->getSubValue(v, "skin_data", 0);
            if (skin.IsObject()) {
                KTBaseData& s = sprite->skinData;
                // Skin offsets are scaled like node positions; scale and skew are not.
                s.x = json()->getFloatValue(skin, "x", 0) * info->contentScale;
                s.y = json()->getFloatValue(skin, "y", 0) * info->contentScale;
                s.scaleX = json()->getFloatValue(skin, "cX", 1);
                s.scaleY = json()->getFloatValue(skin, "cY", 1);
                s.skewX = json()->getFloatValue(skin, "kX", 1);
                s.skewY = json()->getFloatValue(skin, "kY", 1);
            }
            display = sprite;
            break;
        }
    }
    display->displayType = type;
    return display;
}

KTAnimationData* KTDataReaderHelper::decodeAnimation(const rapidjson::Value& v, _DataInfo* info) {
    auto* animation = new KTAnimationData();
    if (const char* name = str(v, "name"))
        animation->name = name;
    forEachObject(v, "mov_data", [&](const rapidjson::Value& m) {
        KTMovementData* movement = decodeMovement(m, info);
        animation->addMovement(movement);
        movement->release();
    });
    return animation;
}

KTMovementData* KTDataReaderHelper::decodeMovement(const rapidjson::Value& v, _DataInfo* info) {
    auto* movement = new KTMovementData();
    // Duration and scale are set only when "dr" is present and not null; otherwise they keep the
    // values KTMovementData starts with.
    movement->loop = json()->getBoolValue(v, "lp", true);
    movement->durationTween = json()->getIntValue(v, "drTW", 0);
    movement->durationTo = json()->getIntValue(v, "to", 0);
    if (json()->hasMember(v, "dr") && !v["dr"].IsNull()) {
        movement->duration = json()->getIntValue(v, "dr", 0);
        movement->scale = json()->getFloatValue(v, "sc", 1.0f);
    }
    movement->tweenEasing = json()->getIntValue(v, "twE", 0);
    if (const char* name = str(v, "name"))
        movement->name = name;
    forEachObject(v, "mov_bone_data", [&](const rapidjson::Value& b) {
        KTMovementBoneData* track = decodeMovementBone(b, info);
        movement->addMovementBoneData(track);
        track->release();
    });
    return movement;
}

KTMovementBoneData* KTDataReaderHelper::decodeMovementBone(const rapidjson::Value& v,
                                                           _DataInfo* info) {
    auto* track = new KTMovementBoneData();
    track->init();
    track->delay = json()->getFloatValue(v, "dl", 0);
    if (const char* name = str(v, "name"))
        track->name = name;

    // From version 0.3, frames carry their own index "fi". Older frames carry a duration, and each
    // gets the running total as its index, so durations 2 and 3 give indexes 0 and 2 and a track
    // duration of 5.
    const bool indexed = info->jsonVersion >= 0.3f;
    forEachObject(v, "frame_data", [&](const rapidjson::Value& f) {
        KTFrameData* frame = decodeFrame(f, info);
        track->addFrameData(frame);
        if (!indexed) {
            frame->frameIndex = static_cast<int>(track->duration);
            track->duration += frame->duration;
        }
        frame->release();
    });

    // Rotation wrapping applies only to data older than 1.0.
    if (info->jsonVersion < 1.0f)
        fixRotation(track);

    if (!indexed)
        addClosingFrame(track);
    return track;
}

// Used for older data only. The last frame is copied and placed at the track's total duration, for
// example index 5 for durations 2 and 3. An empty track gets no closing frame.
void KTDataReaderHelper::addClosingFrame(KTMovementBoneData* track) {
    if (track->frameList->count() == 0)
        return;
    auto* closing = new KTFrameData();
    closing->copy(static_cast<KTFrameData*>(track->frameList->lastObject()));
    closing->frameIndex = static_cast<int>(track->duration);
    track->addFrameData(closing);
    closing->release();
}

// Walks frame pairs from the end. When the step from the previous frame exceeds pi in either
// direction, the previous frame is shifted by 2 pi toward the current one. For prev 3.0 and cur
// -3.0 the step is -6.0, so prev becomes about -3.28 and the step shrinks to about 0.28. Because
// the walk goes backwards, a shifted frame is then compared with its own predecessor.
void KTDataReaderHelper::fixRotation(KTMovementBoneData* track) {
    constexpr double kPi = 3.14159265358979323846;
    int count = static_cast<int>(track->frameList->count());
    for (int i = count - 1; i > 0; --i) {
        KTFrameData* prev = track->getFrameData(i - 1);
        KTFrameData* cur = track->getFrameData(i);
        double dx = static_cast<double>(cur->skewX) - prev->skewX;
        if (dx < -kPi || dx > kPi)
            prev->skewX = dx < 0 ? prev->skewX - 2 * static_cast<float>(kPi)
                                 : prev->skewX + 2 * static_cast<float>(kPi);
        double dy = static_cast<double>(cur->skewY) - prev->skewY;
        if (dy < -kPi || dy > kPi)
            prev->skewY = dy < 0 ? prev->skewY - 2 * static_cast<float>(kPi)
                                 : prev->skewY + 2 * static_cast<float>(kPi);
    }
}

KTFrameData* KTDataReaderHelper::decodeFrame(const rapidjson::Value& v, _DataInfo* info) {
    auto* frame = new KTFrameData();
    decodeNode(frame, v, info);
    frame->tweenEasing = json()->getIntValue(v, "twE", 0);
    frame->displayIndex = json()->getIntValue(v, "dI", 0);
    frame->blendFunc.src = static_cast<unsigned int>(json()->getIntValue(v, "bd_src", 1));
    frame->blendFunc.dst = static_cast<unsigned int>(json()->getIntValue(v, "bd_dst", 0x303));
    frame->isTween = json()->getBoolValue(v, "tweenFrame", true);
    if (const char* evt = str(v, "evt"))
        frame->eventName = evt;
    // Before version 0.3 a frame has a duration, defaulting to 1; from 0.3 on it has an explicit
    // index, defaulting to 0.
    if (info->jsonVersion < 0.3f)
        frame->duration = json()->getIntValue(v, "dr", 1);
    else
        frame->frameIndex = json()->getIntValue(v, "fi", 0);

    // Easing parameters are copied into a local buffer and passed along with their count. None are
    // set when the list is absent or empty.
    int count = json()->getArrayCount(v, "twEP", 0);
    if (count > 0) {
        std::vector<float> params(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            params[i] = json()->getFloatFromArray(v, "twEP", i, 0.0f);
        frame->setEasingParams(params.data(), count);
    }
    return frame;
}

KTTextureData* KTDataReaderHelper::decodeTexture(const rapidjson::Value& v) {
    auto* texture = new KTTextureData();
    texture->init();
    if (const char* name = str(v, "name"))
        texture->name = name;
    // Size and pivot are stored as read, without applying the content scale.
    texture->width = json()->getFloatValue(v, "width", 0);
    texture->height = json()->getFloatValue(v, "height", 0);
    texture->pivotX = json()->getFloatValue(v, "pX", 0);
    texture->pivotY = json()->getFloatValue(v, "pY", 0);
    forEachObject(v, "contour_data", [&](const rapidjson::Value& c) {
        KTContourData* contour = decodeContour(c);
        texture->addContourData(contour);
        contour->release();
    });
    return texture;
}

KTContourData* KTDataReaderHelper::decodeContour(const rapidjson::Value& v) {
    auto* contour = new KTContourData();
    contour->init();
    int count = json()->getArrayCount(v, "vertex", 0);
    // Vertices are added in reverse array order, so [A, B, C] is stored as C, B, A.
    for (int i = count - 1; i >= 0; --i) {
        const rapidjson::Value& vertex = json()->getSubValue(v, "vertex", i);
        contour->addVertex(
            KTPoint(json()->getFloatValue(vertex, "x", 0), json()->getFloatValue(vertex, "y", 0)));
    }
    return contour;
}

void KTDataReaderHelper::decodeNode(KTBaseData* node, const rapidjson::Value& v, _DataInfo* info) {
    // Positions are multiplied by the content scale, so x 10 at scale 0.5 gives 5. The other
    // fields are read as they are.
    node->x = json()->getFloatValue(v, "x", 0) * info->contentScale;
    node->y = json()->getFloatValue(v, "y", 0) * info->contentScale;
    node->zOrder = json()->getIntValue(v, "z", 0);
    node->skewX = json()->getFloatValue(v, "kX", 0);
    node->skewY = json()->getFloatValue(v, "kY", 0);
    node->scaleX = json()->getFloatValue(v, "cX", 1);
    node->scaleY = json()->getFloatValue(v, "cY", 1);
    // Color is read only from version 1.1 on, and only when a color object exists; reading it also
    // marks the node as color-transformed. Channels default to 255.
    if (info->jsonVersion >= 1.1f) {
        const rapidjson::Value& color = json()->getSubValue(v, "color");
        if (color.IsObject()) {
            node->a = json()->getIntValue(color, "a", 255);
            node->r = json()->getIntValue(color, "r", 255);
            node->g = json()->getIntValue(color, "g", 255);
            node->b = json()->getIntValue(color, "b", 255);
            node->hasColorTransform = true;
        }
    }
}

} // namespace kite::extension
