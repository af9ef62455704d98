// Placeholder art drawn with cairo and pango: buttons, badges, scenes, boards,
// nine-slice frames, digit strips, titles and props.
#pragma once

#include <cairo.h>
#include <string>
#include <vector>

#include "tools/resgen/Manifest.h"

namespace resgen {

struct Rgb {
    double r = 1, g = 1, b = 1, a = 1;
};

Rgb parseColour(const std::string& text, const Rgb& fallback);

// Draws one image entry. index and count place a frame within its numbered
// series (0 and 1 for a single image), so animations move. The caller owns the
// returned surface. Throws std::runtime_error on an unknown kind or bad size.
cairo_surface_t* drawEntry(const Entry& e, int index, int count);

// Where a picture's words lie, in its pixels from the top left.
struct TextBox {
    double x = 0, y = 0, w = 0, h = 0;
    std::string words; // what is drawn there (empty for a slot or an unread box)
};

// Draws the entry as drawEntry does and returns the boxes of the words drawn into it (none
// for a picture without words).
std::vector<TextBox> textBoxesOf(const Entry& e, int index, int count);

// The label of an entry: its quoted label, else a word made from its file name.
std::string labelOf(const Entry& e);

} // namespace resgen
