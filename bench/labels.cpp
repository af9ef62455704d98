// Label text changes: setString on a 40-character bitmap-font label and on a text-rendered
// label, in a headless window. Prints one line a case:
//   case=bitmap_font us_per_call=X
//   case=text us_per_call=X
// Usage: bench_labels [--calls N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/labels/KTLabelBMFont.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/platform/linux/KTEGLView.h"

using namespace kite;

namespace {

int argValue(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

// Two 40-character texts, so every call really changes the label.
const char* kTexts[2] = {"Sky Run: 1234 metres, 567 coins, best 89",
                         "Kite demo - jump, glide and land safely."};

template <typename Label>
double timeCalls(Label* label, int calls) {
    label->setString(kTexts[1]);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        label->setString(kTexts[i & 1]);
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / calls;
}

} // namespace

int main(int argc, char** argv) {
    int calls = argValue(argc, argv, "--calls", 2000);
    if (calls < 1) {
        std::fprintf(stderr, "usage: %s [--calls N]\n", argv[0]);
        return 2;
    }
    KTEGLView::useOffscreenDriver();
    KTEGLViewOptions options;
    options.width = 640;
    options.height = 360;
    options.hidden = true;
    options.vsync = false;
    KTEGLView* view = KTEGLView::createWithOptions(options);
    if (!view) {
        std::fprintf(stderr, "labels: no GL view\n");
        return 1;
    }
    KTDirector* director = KTDirector::sharedDirector();
    director->setOpenGLView(view);
    KTPoolManager::sharedPoolManager()->push();

    KTLabelBMFont* bitmap = KTLabelBMFont::create(kTexts[0], "fonts/kite_demo.fnt");
    if (!bitmap) {
        std::fprintf(stderr, "labels: fonts/kite_demo.fnt is missing from the bundle\n");
        return 1;
    }
    bitmap->retain();
    std::printf("case=bitmap_font us_per_call=%.3f\n", timeCalls(bitmap, calls));

    KTLabelTTF* text = KTLabelTTF::create(kTexts[0], "Helvetica", 24);
    text->retain();
    // Each call renders a texture, far slower: fewer calls give as steady a figure.
    std::printf("case=text us_per_call=%.3f\n", timeCalls(text, calls / 10 + 1));

    bitmap->release();
    text->release();
    KTPoolManager::sharedPoolManager()->pop();
    director->end();
    director->mainLoop();
    KTPoolManager::purgePoolManager();
    return 0;
}
