#pragma once

// Helpers for widgets whose images are either plain sprites or nine-slice sprites.

#include "kite/base/KTGeometry.h"

namespace kite {
class KTNode;
} // namespace kite

namespace kite::ui {

// An empty renderer of the kind asked for.
kite::KTNode* createImageRenderer(bool scale9);
// Loads a file (kind 0) or a sprite frame (kind 1) into the renderer; other kinds load nothing.
// A nine-slice renderer then takes the cap insets.
void loadImageRenderer(kite::KTNode* renderer, bool scale9, const char* name, int kind,
                       const kite::KTRect& capInsets);
void setImageCapInsets(kite::KTNode* renderer, const kite::KTRect& capInsets);
void setImagePreferredSize(kite::KTNode* renderer, const kite::KTSize& size);
// Scales a plain image to the size; an image without content stays at scale 1.
void scaleImageToSize(kite::KTNode* renderer, const kite::KTSize& content,
                      const kite::KTSize& size);
// Nine-slice images mirror by a negative scale, plain sprites by their flip flags.
void flipImageX(kite::KTNode* renderer, bool scale9, bool flipped);
void flipImageY(kite::KTNode* renderer, bool scale9, bool flipped);

} // namespace kite::ui

namespace kite::ui {
// The fit of the text widgets: ignoring the content size, the renderer keeps scale 1 and the
// widget takes its size; otherwise it is scaled to the widget size.
void fitRendererToWidgetSize(kite::KTNode* renderer, bool ignoreSize, kite::KTSize& widgetSize);
} // namespace kite::ui
