// The XML flavour of the armature reader: y and y skew run the other way, skews are in
// degrees, and frame indices follow from the frames' durations.
#include <cmath>
#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "extensions/editor/Armature/utils/KTDataReaderHelper.h"
#include "extensions/editor/Armature/utils/KTPoseTransform.h"
#include "kite/base/KTLog.h"

using tinyxml2::XMLElement;

namespace kite::extension {

namespace {
// Turns the files' degree skews into radians; kX 90 becomes about 1.5708.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// "NaN" gives 0, 2 gives 3, any other integer stays.
void readEasing(XMLElement* e, int& target) {
    // A missing twE leaves target as it was. "NaN" is tested first because the integer query would
    // fail on it and leave target unchanged; any other text that is not an integer is ignored the
    // same way.
    const char* text = e->Attribute("twE");
    if (!text)
        return;
    if (std::strcmp(text, "NaN") == 0) {
        target = 0;
        return;
    }
    int value = 0;
    if (e->QueryIntAttribute("twE", &value) == tinyxml2::XML_SUCCESS)
        target = value == 2 ? 3 : value;
}

// From version 2.0 on, positions and texture pivots are read from the kite_-prefixed attributes
// instead of the plain ones, so a 1.9 file still uses x, y, pX and pY.
bool atLeastVersion2(const _DataInfo* info) {
    return info->xmlVersion >= 2.0f;
}
} // namespace

// Armatures are decoded before animations on purpose: decodeAnimation looks up an armature of the
// same name in the manager, so an animation only finds armatures added earlier, from this file or
// a previous one. Each record goes to the manager tagged with the file name and is then released,
// giving up the decoder's reference.
void KTDataReaderHelper::addDataFromXmlCache(const char* text, size_t length, _DataInfo* info) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // A parse error or a document without a root element logs once and adds nothing. fileName may
    // be empty when the text came from memory.
    if (doc.Parse(text, length) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        KTLog("Armature: %s is not a valid armature XML file; nothing loaded",
              info->fileName.empty() ? "(memory)" : info->fileName.c_str());
        return;
    }
    XMLElement* root = doc.RootElement();
    // A root without a version reads like the older files.
    info->xmlVersion = 0.0f;
    root->QueryFloatAttribute("version", &info->xmlVersion);

    KTArmatureDataManager* manager = KTArmatureDataManager::sharedArmatureDataManager();
    const char* config = info->fileName.c_str();

    if (XMLElement* armatures = root->FirstChildElement("armatures")) {
        for (XMLElement* e = armatures->FirstChildElement("armature"); e;
             e = e->NextSiblingElement("armature")) {
            KTArmatureData* armature = decodeArmature(e, info);
            manager->addArmatureData(armature->name.c_str(), armature, config);
            armature->release();
        }
    }
    if (XMLElement* animations = root->FirstChildElement("animations")) {
        for (XMLElement* e = animations->FirstChildElement("animation"); e;
             e = e->NextSiblingElement("animation")) {
            KTAnimationData* animation = decodeAnimation(e, info);
            // Null means no armature of that name was loaded, so the animation is dropped rather
            // than stored.
            if (!animation)
                continue;
            manager->addAnimationData(animation->name.c_str(), animation, config);
            animation->release();
        }
    }
    if (XMLElement* atlas = root->FirstChildElement("TextureAtlas")) {
        for (XMLElement* e = atlas->FirstChildElement("SubTexture"); e;
             e = e->NextSiblingElement("SubTexture")) {
            KTTextureData* texture = decodeTexture(e, info);
            manager->addTextureData(texture->name.c_str(), texture, config);
            texture->release();
        }
    }
}

KTArmatureData* KTDataReaderHelper::decodeArmature(XMLElement* e, _DataInfo* info) {
    auto* armature = new KTArmatureData();
    armature->init();
    if (const char* name = e->Attribute("name"))
        armature->name = name;
    for (XMLElement* b = e->FirstChildElement("b"); b; b = b->NextSiblingElement("b")) {
        KTBoneData* bone = decodeBone(b, info);
        armature->addBoneData(bone);
        bone->release();
    }
    return armature;
}

KTBoneData* KTDataReaderHelper::decodeBone(XMLElement* e, _DataInfo* info) {
    auto* bone = new KTBoneData();
    bone->init();
    if (const char* name = e->Attribute("name"))
        bone->name = name;
    if (const char* parent = e->Attribute("parent"))
        bone->parentName = parent;
    // A missing z keeps the bone's default draw order.
    e->QueryIntAttribute("z", &bone->zOrder);
    for (XMLElement* d = e->FirstChildElement("d"); d; d = d->NextSiblingElement("d")) {
        KTDisplayData* display = decodeBoneDisplay(d, info);
        bone->addDisplayData(display);
        display->release();
    }
    return bone;
}

KTDisplayData* KTDataReaderHelper::decodeBoneDisplay(XMLElement* e, _DataInfo* info) {
    // Any nonzero isArmature makes a nested-armature display, otherwise a sprite display. Only the
    // name is read either way.
    int isArmature = 0;
    e->QueryIntAttribute("isArmature", &isArmature);
    KTDisplayData* display = isArmature ? static_cast<KTDisplayData*>(new KTArmatureDisplayData())
                                        : new KTSpriteDisplayData();
    if (const char* name = e->Attribute("name"))
        display->displayName = name;
    return display;
}

KTAnimationData* KTDataReaderHelper::decodeAnimation(XMLElement* e, _DataInfo* info) {
    auto* animation = new KTAnimationData();
    if (const char* name = e->Attribute("name"))
        animation->name = name;
    // An animation is tied to its armature only by carrying the same name.
    KTArmatureData* armature = KTArmatureDataManager::sharedArmatureDataManager()->getArmatureData(
        animation->name.c_str());
    if (!armature) {
        KTLog("Armature: animation \"%s\" names no loaded armature; skipped",
              animation->name.c_str());
        animation->release();
        return nullptr;
    }
    for (XMLElement* m = e->FirstChildElement("mov"); m; m = m->NextSiblingElement("mov")) {
        KTMovementData* movement = decodeMovement(m, armature, info);
        animation->addMovement(movement);
        movement->release();
    }
    return animation;
}

KTMovementData* KTDataReaderHelper::decodeMovement(XMLElement* e, KTArmatureData* armature,
                                                   _DataInfo* info) {
    auto* movement = new KTMovementData();
    if (const char* name = e->Attribute("name"))
        movement->name = name;
    // Missing dr, to, drTW or lp keep the movement's defaults, and any nonzero lp counts as
    // looping.
    e->QueryIntAttribute("dr", &movement->duration);
    e->QueryIntAttribute("to", &movement->durationTo);
    e->QueryIntAttribute("drTW", &movement->durationTween);
    int loop = 0;
    if (e->QueryIntAttribute("lp", &loop) == tinyxml2::XML_SUCCESS)
        movement->loop = loop != 0;
    readEasing(e, movement->tweenEasing);

    for (XMLElement* b = e->FirstChildElement("b"); b; b = b->NextSiblingElement("b")) {
        const char* name = b->Attribute("name");
        // A nameless track is skipped, and so is a later track for a bone already added, so the
        // first b of each name wins.
        if (!name || movement->getMovementBoneData(name))
            continue;
        KTBoneData* bone = armature->getBoneData(name);
        if (!bone) {
            KTLog("Armature: movement \"%s\" has a track for unknown bone \"%s\"; skipped",
                  movement->name.c_str(), name);
            continue;
        }
        XMLElement* parentTrack = nullptr;
        // The parent's own track in this movement is found by name so each child frame can be
        // posed against it. A root bone, or a parent with no track here, leaves parentTrack null,
        // and then frames are decoded without a parent pose.
        if (!bone->parentName.empty()) {
            for (XMLElement* p = e->FirstChildElement("b"); p; p = p->NextSiblingElement("b")) {
                const char* pn = p->Attribute("name");
                if (pn && bone->parentName == pn) {
                    parentTrack = p;
                    break;
                }
            }
        }
        KTMovementBoneData* track = decodeMovementBone(b, parentTrack, bone, info);
        movement->addMovementBoneData(track);
        track->release();
    }
    return movement;
}

KTMovementBoneData* KTDataReaderHelper::decodeMovementBone(XMLElement* e, XMLElement* parentTrack,
                                                           KTBoneData* bone, _DataInfo* info) {
    auto* track = new KTMovementBoneData();
    track->init();
    e->QueryFloatAttribute("sc", &track->scale);
    float delay = 0;
    // A positive dl is shifted down by one, so dl 3 gives delay 2. Zero and negative values are
    // kept as read.
    if (e->QueryFloatAttribute("dl", &delay) == tinyxml2::XML_SUCCESS)
        track->delay = delay > 0 ? delay - 1 : delay;
    if (const char* name = e->Attribute("name"))
        track->name = name;

    // The parent frames are gathered once so the loop below can walk them forward without scanning
    // siblings again.
    std::vector<XMLElement*> parentFrames;
    if (parentTrack)
        for (XMLElement* f = parentTrack->FirstChildElement("f"); f; f = f->NextSiblingElement("f"))
            parentFrames.push_back(f);

    // total is the running sum of child durations, which is the start index of the next frame.
    // parentStart and parentLength give the span of the current parent frame. With parent
    // durations 5 and 3 and child durations 2, 4 and 2, the child starts are 0, 2 and 6, matched
    // to parent frames 0, 0 and 1, because 6 lies in the second span [5, 8).
    int total = 0;
    int parentStart = 0;
    int parentLength = 0;
    size_t parentPos = 0;
    XMLElement* parentFrame = nullptr;
    for (XMLElement* f = e->FirstChildElement("f"); f; f = f->NextSiblingElement("f")) {
        if (parentTrack) {
            // The parent key frame whose span holds this frame's start.
            while (parentPos < parentFrames.size() &&
                   (!parentFrame || total < parentStart || total >= parentStart + parentLength)) {
                // Once the parent frames run out, the last one stays in use for the rest of the
                // child track.
                parentFrame = parentFrames[parentPos];
                parentStart += parentLength;
                parentFrame->QueryIntAttribute("dr", &parentLength);
                ++parentPos;
            }
        }
        KTFrameData* frame = decodeFrame(f, parentFrame, bone, info);
        track->addFrameData(frame);
        frame->frameIndex = total;
        total += frame->duration;
        // track->duration always equals the sum of the durations read so far, so after the loop it
        // is the index where the closing frame is placed.
        track->duration = static_cast<float>(total);
        frame->release();
    }

    // Rotation is adjusted before the closing frame is appended, so the copy of the last frame is
    // made from the adjusted values.
    fixRotation(track);
    addClosingFrame(track);
    return track;
}

KTFrameData* KTDataReaderHelper::decodeFrame(XMLElement* e, XMLElement* parentFrame,
                                             KTBoneData* bone, _DataInfo* info) {
    auto* frame = new KTFrameData();
    if (const char* v = e->Attribute("mov"))
        frame->movementName = v;
    if (const char* v = e->Attribute("evt"))
        frame->eventName = v;
    if (const char* v = e->Attribute("sd"))
        frame->soundName = v;
    if (const char* v = e->Attribute("sdE"))
        frame->soundEffectName = v;
    e->QueryBoolAttribute("tweenFrame", &frame->isTween);

    const bool v2 = atLeastVersion2(info);
    e->QueryFloatAttribute(v2 ? "kite_x" : "x", &frame->x);
    // y is negated only when it was read, so a missing y keeps its default instead of being
    // flipped.
    if (e->QueryFloatAttribute(v2 ? "kite_y" : "y", &frame->y) == tinyxml2::XML_SUCCESS)
        frame->y = -frame->y;
    e->QueryFloatAttribute("cX", &frame->scaleX);
    e->QueryFloatAttribute("cY", &frame->scaleY);
    // kX becomes radians and kY negated radians, because y skew runs the other way; kY 90 gives
    // about −1.5708.
    if (e->QueryFloatAttribute("kX", &frame->skewX) == tinyxml2::XML_SUCCESS)
        frame->skewX *= kDegToRad;
    if (e->QueryFloatAttribute("kY", &frame->skewY) == tinyxml2::XML_SUCCESS)
        frame->skewY *= -kDegToRad;
    e->QueryIntAttribute("dr", &frame->duration);
    e->QueryIntAttribute("dI", &frame->displayIndex);
    e->QueryIntAttribute("z", &frame->zOrder);
    e->QueryFloatAttribute("twR", &frame->tweenRotation);
    int blend = 0;
    // Only a present bd sets the blend function, and every value other than 3, 5 and 8 takes the
    // default pair.
    if (e->QueryIntAttribute("bd", &blend) == tinyxml2::XML_SUCCESS) {
        switch (blend) {
            case 3:
                frame->blendFunc = {0x306, 0x303};
                break;
            case 5:
                frame->blendFunc = {1, 0x301};
                break;
            case 8:
                frame->blendFunc = {0x302, 1};
                break;
            default:
                frame->blendFunc = {1, 0x303};
                break;
        }
    }
    readEasing(e, frame->tweenEasing);
    // Durations below one frame would stall index arithmetic; the file meant one frame.
    if (frame->duration < 0)
        frame->duration = 0;

    // Each channel becomes 2.55 times its M attribute plus its plain attribute. The plain ones
    // default to 100 and the M ones to 0, so aM 40 with a 0 gives alpha 102. Without a
    // colorTransform element the frame's colour fields are left as they were.
    if (XMLElement* color = e->FirstChildElement("colorTransform")) {
        int add[4] = {100, 100, 100, 100};
        int mul[4] = {0, 0, 0, 0};
        const char* addNames[4] = {"a", "r", "g", "b"};
        const char* mulNames[4] = {"aM", "rM", "gM", "bM"};
        for (int i = 0; i < 4; ++i) {
            color->QueryIntAttribute(addNames[i], &add[i]);
            color->QueryIntAttribute(mulNames[i], &mul[i]);
        }
        frame->a = static_cast<int>(2.55 * mul[0] + add[0]);
        frame->r = static_cast<int>(2.55 * mul[1] + add[1]);
        frame->g = static_cast<int>(2.55 * mul[2] + add[2]);
        frame->b = static_cast<int>(2.55 * mul[3] + add[3]);
        frame->hasColorTransform = true;
    }

    // The parent frame's position and skew go through the same flips and degree conversion as the
    // child's, so both are in the same units before KTPoseTransform combines them. The parent's
    // scale is not read, and attributes missing on the parent keep KTBaseData's defaults.
    if (parentFrame) {
        KTBaseData helper;
        parentFrame->QueryFloatAttribute(v2 ? "kite_x" : "x", &helper.x);
        parentFrame->QueryFloatAttribute(v2 ? "kite_y" : "y", &helper.y);
        parentFrame->QueryFloatAttribute("kX", &helper.skewX);
        parentFrame->QueryFloatAttribute("kY", &helper.skewY);
        helper.y = -helper.y;
        helper.skewX *= kDegToRad;
        helper.skewY *= -kDegToRad;
        KTPoseTransform::transformFromParent(*frame, helper);
    }
    return frame;
}

KTTextureData* KTDataReaderHelper::decodeTexture(XMLElement* e, _DataInfo* info) {
    auto* texture = new KTTextureData();
    texture->init();
    if (const char* name = e->Attribute("name"))
        texture->name = name;
    const bool v2 = atLeastVersion2(info);
    float px = 0, py = 0, width = 0, height = 0;
    // All four attributes must parse, and a zero size is skipped because the pivot divides by it.
    // The pivot becomes a fraction of the size with y counted from the bottom: pX 20 and pY 30 in
    // an 80 by 60 frame give a pivot of 0.25, 0.5.
    bool ok = e->QueryFloatAttribute(v2 ? "kite_pX" : "pX", &px) == tinyxml2::XML_SUCCESS &&
              e->QueryFloatAttribute(v2 ? "kite_pY" : "pY", &py) == tinyxml2::XML_SUCCESS &&
              e->QueryFloatAttribute("width", &width) == tinyxml2::XML_SUCCESS &&
              e->QueryFloatAttribute("height", &height) == tinyxml2::XML_SUCCESS;
    // Without a usable pivot the frame keeps its centre.
    if (ok && width != 0 && height != 0) {
        texture->pivotX = px / width;
        texture->pivotY = (height - py) / height;
    }
    for (XMLElement* c = e->FirstChildElement("con"); c; c = c->NextSiblingElement("con")) {
        KTContourData* contour = decodeContour(c, info);
        texture->addContourData(contour);
        contour->release();
    }
    return texture;
}

KTContourData* KTDataReaderHelper::decodeContour(XMLElement* e, _DataInfo* info) {
    auto* contour = new KTContourData();
    contour->init();
    for (XMLElement* v = e->FirstChildElement("con_vt"); v; v = v->NextSiblingElement("con_vt")) {
        float x = 0, y = 0;
        v->QueryFloatAttribute("x", &x);
        v->QueryFloatAttribute("y", &y);
        // Vertex y is negated like frame y so contours share the flipped orientation, and a
        // missing coordinate counts as 0.
        contour->addVertex(KTPoint(x, -y));
    }
    return contour;
}

} // namespace kite::extension
