#pragma once

// The layout check of a screen: walks the scene graph from a root, collects the world-space
// boxes of every visible label and of the words of every picture that carries text (the
// generator's list beside the bundle, .art-marks.txt, says which pictures carry words and where,
// which are plates that hold labels, and which are figures: pictures read without words, such as
// a heart, a gauge or a pig on a board), and tells what is wrong:
//  - two texts overlap by more than 2 points both ways (a text on a plate is fine when the plate
//    holds it whole; a label that runs off a plate's edge is not, while a picture's words drawn
//    across the edge, a ribbon or a badge, are);
//  - a figure lies over a text or across a plate's edge (figures may touch one another);
//  - a picture that carries words is drawn over a label (its ground hides the label, wherever
//    its own words stand);
//  - a text or figure reaches outside the 800 x 480 design area;
//  - a text is cut by the clip of a scroll view or clipping layout above it (a ticker, a line
//    wider than its window that an action scrolls through it, excepted).
// Under a modal dialog's dim layer only the dialog counts, but a shade with a hole (the tutorial's
// mask) leaves what is under it on show.
// A text the clip hides whole, or that lies wholly off the design area, is not on show and is
// skipped. Usable from any test with the generated bundle (SKYRUN_BUNDLE_DIR).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/widgets/UILayout.h"
#include "extensions/editor/widgets/UIWidget.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "extensions/scrollview/KTScrollView.h"
#include "kite/base/KTArray.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/labels/KTLabelProtocol.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTRGBAProtocol.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

namespace layoutcheck {

// One line of the generator's list.
struct Mark {
    bool plate = false;
    bool figure = false;
    bool frame = false; // a sheet or armature frame, else a picture file
    std::string name;
    float w = 0, h = 0;                 // the picture's size in pixels
    float x = 0, y = 0, bw = 0, bh = 0; // the words' box, from the picture's top left
    std::string words;                  // what the box says, when the list names it
};

// Reads the list; empty (and a message in the returned error) when it cannot be read.
inline std::vector<Mark> readMarks(const std::string& path, std::string* error = nullptr) {
    std::vector<Mark> marks;
    std::ifstream in(path);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return marks;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        Mark m;
        if (const size_t bar = line.find(" | "); bar != std::string::npos) {
            m.words = line.substr(bar + 3);
            line.resize(bar);
        }
        std::istringstream words(line);
        std::string role, what;
        words >> role >> what >> m.name >> m.w >> m.h;
        if (!words || (role != "text" && role != "plate" && role != "figure") ||
            (what != "file" && what != "frame")) {
            if (error)
                *error = "bad line in " + path + ": " + line;
            continue;
        }
        m.plate = role == "plate";
        m.figure = role == "figure";
        m.frame = what == "frame";
        if (role == "text" && !(words >> m.x >> m.y >> m.bw >> m.bh)) {
            if (error)
                *error = "bad line in " + path + ": " + line;
            continue;
        }
        marks.push_back(m);
    }
    return marks;
}

// The list beside the generated bundle, read once.
inline const std::vector<Mark>& bundleMarks() {
    static const std::vector<Mark> marks = [] {
        const char* bundle = std::getenv("SKYRUN_BUNDLE_DIR");
        return bundle ? readMarks(std::string(bundle) + "/.art-marks.txt") : std::vector<Mark>{};
    }();
    return marks;
}

enum class Kind { Label, Picture, Plate, Figure };

struct TextBox {
    Kind kind = Kind::Label;
    std::string name; // the node's path from the root, for messages
    kite::KTNode* node = nullptr;
    kite::KTRect box;     // world space, after the clips above it
    bool clipped = false; // a clip above it cut part of it away
    int layer = 0;        // modal dim layers drawn below it: texts under a dim layer are
                          // behind the dialog over it, not beside its texts
    int order = 0;        // drawing order
    kite::KTRect cover;   // a picture's whole box: what it hides of the texts drawn before it
    std::string words;    // what it says: a label's text, a picture's words from the list
    bool ticker = false;  // a line wider than its window that an action scrolls through it
};

inline std::string typeName(const void* object, const std::type_info& type) {
    (void)object;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && name ? name.get() : type.name();
    const size_t colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

inline std::string nodeName(kite::KTNode* node) {
    std::string n = typeName(node, typeid(*node));
    if (auto* widget = dynamic_cast<kite::ui::Widget*>(node); widget && *widget->getName())
        n += "'" + std::string(widget->getName()) + "'";
    if (node->getTag() != kite::kKTNodeTagInvalid)
        n += "#" + std::to_string(node->getTag());
    return n;
}

// The axis-aligned world box of a rectangle in a node's space.
inline kite::KTRect worldBox(kite::KTNode* node, const kite::KTRect& local) {
    const kite::KTAffineTransform t = node->nodeToWorldTransform();
    return kite::KTRectApplyAffineTransform(local, t);
}

inline bool contains(const kite::KTRect& outer, const kite::KTRect& inner, float slack) {
    return inner.getMinX() >= outer.getMinX() - slack &&
           inner.getMinY() >= outer.getMinY() - slack &&
           inner.getMaxX() <= outer.getMaxX() + slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

inline kite::KTRect intersection(const kite::KTRect& a, const kite::KTRect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return kite::KTRect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// A place the screen paints flat by design, in world space: a nine-slice plate whose stretched
// middle is one pixel of colour, or a modal dim layer (there only what is at least as dark as
// the dim leaves counts as its work: maxChannel).
struct DesignedFlat {
    kite::KTRect box;
    int maxChannel = 255;
};

class Collector {
public:
    explicit Collector(const std::vector<Mark>& marks) {
        kite::KTTextureCache* textures = kite::KTTextureCache::sharedTextureCache();
        kite::KTSpriteFrameCache* frames = kite::KTSpriteFrameCache::sharedSpriteFrameCache();
        for (const Mark& m : marks) {
            Known k{&m, nullptr, kite::KTRect()};
            if (m.frame) {
                kite::KTSpriteFrame* f = frames->spriteFrameByName(m.name.c_str());
                if (!f || !f->getTexture())
                    continue;
                k.texture = f->getTexture();
                k.rect = f->getRect();
            } else {
                const std::string full =
                    kite::KTFileUtils::sharedFileUtils()->fullPathForFilename(m.name.c_str());
                k.texture = textures->textureForKey(full.c_str());
                if (!k.texture)
                    continue;
                k.rect = kite::KTRect(0, 0, k.texture->getContentSize().width,
                                      k.texture->getContentSize().height);
            }
            known.push_back(k);
        }
    }

    // Texts under a scenery node (the run's scrolling world) pass by; they are not laid out.
    std::vector<TextBox> collect(kite::KTNode* root,
                                 const std::vector<kite::KTNode*>& sceneryNodes = {}) {
        scenery = sceneryNodes;
        out.clear();
        flats.clear();
        dimLayers = 0;
        walk(root, "", true, nullptr);
        return out;
    }
    // How many modal dim layers the last walk passed: the topmost holds the texts on show.
    int dimLayerCount() const { return dimLayers; }
    const std::vector<DesignedFlat>& designedFlats() const { return flats; }

private:
    struct Known {
        const Mark* mark;
        kite::KTTexture2D* texture;
        kite::KTRect rect;
    };

    static bool sameRect(const kite::KTRect& a, const kite::KTRect& b) {
        return std::fabs(a.origin.x - b.origin.x) < 0.5f &&
               std::fabs(a.origin.y - b.origin.y) < 0.5f &&
               std::fabs(a.size.width - b.size.width) < 0.5f &&
               std::fabs(a.size.height - b.size.height) < 0.5f;
    }

    void add(Kind kind, kite::KTNode* node, const std::string& name, const kite::KTRect& local,
             const kite::KTRect* clip, const std::string& words = {}) {
        TextBox t;
        t.kind = kind;
        t.node = node;
        t.name = name;
        t.words = words;
        t.box = worldBox(node, local);
        t.ticker = kind == Kind::Label && node->numberOfRunningActions() > 0 &&
                   t.box.size.width > (clip ? clip->size.width : 800.0f);
        t.layer = dimLayers;
        t.order = static_cast<int>(out.size());
        if (kind != Kind::Label) {
            const kite::KTSize size = node->getContentSize();
            t.cover = worldBox(node, kite::KTRect(0, 0, size.width, size.height));
        }
        if (clip) {
            if (!contains(*clip, t.box, 1.0f)) {
                const kite::KTRect seen = intersection(*clip, t.box);
                if (seen.size.width <= 1 || seen.size.height <= 1)
                    return; // scrolled out of sight
                t.clipped = true;
                t.box = seen;
            }
        }
        out.push_back(t);
    }

    // The marks a sprite (or a nine-slice plate) shows.
    void addPicture(kite::KTNode* node, kite::KTTexture2D* texture, const kite::KTRect* rect,
                    bool stretched, const std::string& name, const kite::KTRect* clip) {
        const kite::KTSize size = node->getContentSize();
        for (const Known& k : known) {
            if (k.texture != texture)
                continue;
            if (rect && !(stretched ? contains(k.rect, *rect, 0.5f) : sameRect(k.rect, *rect)))
                continue;
            const Mark& m = *k.mark;
            const std::string label = name + "[" + m.name + "]";
            if (m.plate || m.figure) {
                add(m.plate ? Kind::Plate : Kind::Figure, node, label,
                    kite::KTRect(0, 0, size.width, size.height), clip);
            } else if (stretched || m.w <= 0 || m.h <= 0) {
                add(Kind::Picture, node, label, kite::KTRect(0, 0, size.width, size.height), clip,
                    m.words);
            } else {
                const float sx = size.width / m.w, sy = size.height / m.h;
                add(Kind::Picture, node, label,
                    kite::KTRect(m.x * sx, (m.h - m.y - m.bh) * sy, m.bw * sx, m.bh * sy), clip,
                    m.words);
            }
        }
    }

    void walk(kite::KTNode* node, const std::string& parentName, bool first,
              const kite::KTRect* clip) {
        if (!node || !node->isVisible() ||
            std::find(scenery.begin(), scenery.end(), node) != scenery.end())
            return;
        // A node faded out draws nothing itself; its children keep their own opacity.
        auto* rgba = dynamic_cast<kite::KTRGBAProtocol*>(node);
        const bool drawn = !rgba || rgba->getDisplayedOpacity() > 0;
        const std::string name = (first ? "" : parentName + "/") + nodeName(node);
        const kite::KTSize size = node->getContentSize();
        kite::KTNode* skip = nullptr;
        // A modal dialog's dim layer: a colour layer over the whole design area, mostly opaque.
        // One a stencil cuts a hole in (the tutorial's mask) points at what lies under it, which
        // stays on show beside what the mask carries.
        if (auto* colour = dynamic_cast<kite::KTLayerColor*>(node);
            colour && colour->getDisplayedOpacity() >= 128 &&
            contains(worldBox(node, kite::KTRect(0, 0, size.width, size.height)),
                     kite::KTRect(0, 0, 800, 480), 1.0f)) {
            auto* clipper = dynamic_cast<kite::KTClippingNode*>(node->getParent());
            if (!clipper || !clipper->getStencil())
                ++dimLayers;
            // An opaque one is the screen's own backdrop (the opening's white): all its colour.
            const int opacity = colour->getDisplayedOpacity();
            flats.push_back(
                {kite::KTRect(0, 0, 800, 480), opacity == 255 ? 255 : 255 - opacity + 2});
        }
        if (auto* label = dynamic_cast<kite::KTLabelProtocol*>(node)) {
            const char* text = label->getString();
            if (drawn && text && std::string(text).find_first_not_of(" \t\n") != std::string::npos)
                add(Kind::Label, node, name + "\"" + text + "\"",
                    kite::KTRect(0, 0, size.width, size.height), clip, text);
            return; // its glyphs are its own children
        }
        if (auto* nine = dynamic_cast<kite::extension::KTScale9Sprite*>(node)) {
            kite::KTSpriteBatchNode* batch = nine->getBatchNode();
            kite::KTSprite* centre = nullptr;
            for (int tag = 0; tag < 9 && !centre; ++tag)
                centre = nine->getSlice(tag);
            if (drawn && batch && centre) {
                const kite::KTRect r = centre->getTextureRect();
                addPicture(node, batch->getTexture(), &r, true, name, clip);
                // A middle of a pixel or two stretches to one flat colour: the plate's design.
                if (r.size.width <= 2 || r.size.height <= 2)
                    flats.push_back(
                        {worldBox(node, kite::KTRect(0, 0, size.width, size.height)), 255});
            }
            skip = batch; // its slices; what the screen put on it follows
        }
        if (auto* sprite = dynamic_cast<kite::KTSprite*>(node); sprite && drawn) {
            const kite::KTRect r = sprite->getTextureRect();
            addPicture(node, sprite->getTexture(), &r, false, name, clip);
        }
        // A bone draws its display (a skin placed by the armature), not a child.
        if (auto* bone = dynamic_cast<kite::extension::KTBone*>(node)) {
            auto* skin = dynamic_cast<kite::KTSprite*>(bone->getDisplayRenderNode());
            if (drawn && skin && skin->isVisible()) {
                const kite::KTRect r = skin->getTextureRect();
                addPicture(skin, skin->getTexture(), &r, false, name, clip);
            }
        }
        kite::KTRect inner;
        const kite::KTRect* childClip = clip;
        if (auto* scroll = dynamic_cast<kite::extension::KTScrollView*>(node);
            scroll && scroll->isClippingToBounds()) {
            inner = scroll->getVisibleRect();
            if (clip)
                inner = intersection(*clip, inner);
            childClip = &inner;
        } else if (auto* layout = dynamic_cast<kite::ui::Layout*>(node);
                   layout && layout->isClippingEnabled()) {
            inner = layout->getClippingRect();
            if (clip)
                inner = intersection(*clip, inner);
            childClip = &inner;
        }
        node->sortAllChildren();
        for (unsigned i = 0; i < node->getChildrenCount(); ++i) {
            auto* child = static_cast<kite::KTNode*>(node->getChildren()->objectAtIndex(i));
            if (child != skip)
                walk(child, name, false, childClip);
        }
    }

    std::vector<Known> known;
    std::vector<kite::KTNode*> scenery;
    std::vector<TextBox> out;
    std::vector<DesignedFlat> flats;
    int dimLayers = 0;
};

inline std::string describe(const kite::KTRect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.origin.x, r.origin.y, r.size.width,
                  r.size.height);
    return buf;
}

// What is wrong with a set of boxes, one line each, each naming the screen.
inline std::vector<std::string> problems(const std::vector<TextBox>& boxes,
                                         const std::string& screen,
                                         const kite::KTRect& area = kite::KTRect(0, 0, 800, 480),
                                         int topLayer = -1) {
    std::vector<std::string> found;
    const float slack = 2.0f;
    // Under a modal dialog only the dialog is read: what lies below its dim layer is checked
    // on its own screen.
    int top = topLayer;
    for (const TextBox& t : boxes)
        top = std::max(top, t.layer);
    // On show: above the last dim layer, not wholly off stage, not hidden whole under a picture
    // drawn after it (the items of a folded menu under its button).
    std::vector<const TextBox*> shown;
    for (const TextBox& t : boxes) {
        const kite::KTRect seen = intersection(area, t.box);
        if (t.layer != top || seen.size.width <= 1 || seen.size.height <= 1)
            continue;
        bool hidden = false;
        for (const TextBox& over : boxes)
            hidden = hidden ||
                     (over.order > t.order && over.layer == t.layer && over.kind != Kind::Label &&
                      over.node != t.node && contains(over.cover, t.box, 1.0f));
        if (!hidden)
            shown.push_back(&t);
    }
    for (const TextBox* shownBox : shown) {
        const TextBox& t = *shownBox;
        if (t.kind == Kind::Plate)
            continue;
        if (!contains(area, t.box, 1.0f))
            found.push_back(screen + ": " + t.name + " " + describe(t.box) +
                            " reaches outside the 800x480 design area");
        // A ticker scrolls through the window its clip cuts, by design; unclipped it would run
        // over whatever lies beside its band.
        if (t.clipped && t.kind == Kind::Label && !t.ticker)
            found.push_back(screen + ": " + t.name + " is cut by its parent's clip");
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const TextBox& a = *shown[i];
            const TextBox& b = *shown[j];
            // A picture with words drawn after a label hides it under its ground (a stamp, a
            // sliding tip), wherever its own words stand.
            {
                const TextBox& under = a.order < b.order ? a : b;
                const TextBox& over = a.order < b.order ? b : a;
                const kite::KTRect hidden = intersection(over.cover, under.box);
                if (under.kind == Kind::Label && over.kind == Kind::Picture &&
                    (!over.node || over.node != under.node) && hidden.size.width > slack &&
                    hidden.size.height > slack) {
                    found.push_back(screen + ": " + over.name + " " + describe(over.cover) +
                                    " is drawn over " + under.name + " " + describe(under.box));
                    continue;
                }
            }
            const kite::KTRect both = intersection(a.box, b.box);
            if (both.size.width <= slack || both.size.height <= slack)
                continue;
            if (a.kind == Kind::Plate || b.kind == Kind::Plate) {
                // A text or plate held whole by a plate sits on it.
                if ((a.kind == Kind::Plate && contains(a.box, b.box, slack)) ||
                    (b.kind == Kind::Plate && contains(b.box, a.box, slack)))
                    continue;
                // A picture's words drawn across a plate's edge (a ribbon on its top, a badge on
                // its corner) read on the picture's own ground; a plate drawn over them hides them.
                const TextBox& plate = a.kind == Kind::Plate ? a : b;
                const TextBox& other = a.kind == Kind::Plate ? b : a;
                if (other.kind == Kind::Picture && other.order > plate.order)
                    continue;
                found.push_back(screen + ": " + a.name + " " + describe(a.box) + " and " + b.name +
                                " " + describe(b.box) + " overlap: one runs off the other's plate");
                continue;
            }
            // Figures may touch one another (a cross on a heart, a face on its gauge).
            if (a.kind == Kind::Figure && b.kind == Kind::Figure)
                continue;
            found.push_back(screen + ": " + a.name + " " + describe(a.box) + " and " + b.name +
                            " " + describe(b.box) + " overlap by " + describe(both));
        }
    }
    return found;
}

// Everything wrong with the screen under root, with the bundle's marks; the places it paints
// flat by design are added to designed when given (for the blank check of its screenshot).
// What lies under a scenery node scrolls past and is left out.
inline std::vector<std::string> checkScreen(kite::KTNode* root, const std::string& screen,
                                            std::vector<DesignedFlat>* designed = nullptr,
                                            const std::vector<kite::KTNode*>& scenery = {}) {
    Collector collector(bundleMarks());
    const std::vector<TextBox> boxes = collector.collect(root, scenery);
    if (std::getenv("SKYRUN_LAYOUT_DUMP")) // every box found, to see what the check sees
        for (const TextBox& t : boxes)
            std::fprintf(stderr, "%s: [%s layer %d] %s %s\n", screen.c_str(),
                         t.kind == Kind::Label    ? "label"
                         : t.kind == Kind::Plate  ? "plate"
                         : t.kind == Kind::Figure ? "figure"
                                                  : "text",
                         t.layer, t.name.c_str(), describe(t.box).c_str());
    if (designed)
        *designed = collector.designedFlats();
    return problems(boxes, screen, kite::KTRect(0, 0, 800, 480), collector.dimLayerCount());
}

} // namespace layoutcheck
