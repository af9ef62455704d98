// Label text changes: setString on a 40-character bitmap-font label and on a text-rendered
// label ("Helvetica" 24 as fontconfig resolves it: `fc-match Helvetica file` names the file to
// give the SDL_ttf peer), in a headless window. Prints one line a case:
//   case=bitmap_font us_per_call=X cpu_us_per_call=Y
//   case=text us_per_call=X cpu_us_per_call=Y font_family=F
// X is wall time, Y the process CPU time, all threads (no frames are drawn: a call is the unit).
// Usage: bench_labels [--calls N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/BenchSupport.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/labels/KTLabelBMFont.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/platform/KTPlatform.h"

using namespace kite;

namespace {

// Two 40-character texts, so every call really changes the label.
const char* kTexts[2] = {"Sky Run: 1234 metres, 567 coins, best 89",
                         "Kite demo - jump, glide and land safely."};

struct Timing {
    double wallUs;
    double cpuUs;
};

template <typename Label>
Timing timeCalls(Label* label, int calls) {
    label->setString(kTexts[1]);
    auto start = std::chrono::steady_clock::now();
    double cpuStart = bench::processCpuMs();
    for (int i = 0; i < calls; ++i)
        label->setString(kTexts[i & 1]);
    double cpuMs = bench::processCpuMs() - cpuStart;
    auto end = std::chrono::steady_clock::now();
    return Timing{std::chrono::duration<double, std::micro>(end - start).count() / calls,
                  cpuMs * 1000.0 / calls};
}

} // namespace

int main(int argc, char** argv) {
    int calls = bench::argValue(argc, argv, "--calls", 2000);
    if (calls < 1) {
        std::fprintf(stderr, "usage: %s [--calls N]\n", argv[0]);
        return 2;
    }
    // The bitmap font comes from the generated bundle, wherever the bench is started.
    KTApplicationInfo app;
    app.bundleFolder = SKYRUN_BENCH_BUNDLE;
    ktSetApplicationInfo(app);
    if (!bench::startHeadless(640, 360)) {
        std::fprintf(stderr, "labels: no GL view\n");
        return 1;
    }
    KTDirector* director = KTDirector::sharedDirector();
    KTPoolManager::sharedPoolManager()->push();

    KTLabelBMFont* bitmap = KTLabelBMFont::create(kTexts[0], "fonts/kite_demo.fnt");
    if (!bitmap) {
        std::fprintf(stderr, "labels: fonts/kite_demo.fnt is missing from the bundle\n");
        return 1;
    }
    bitmap->retain();
    Timing bitmapTiming = timeCalls(bitmap, calls);
    std::printf("case=bitmap_font us_per_call=%.3f cpu_us_per_call=%.3f\n", bitmapTiming.wallUs,
                bitmapTiming.cpuUs);

    KTLabelTTF* text = KTLabelTTF::create(kTexts[0], "Helvetica", 24);
    text->retain();
    // Each call renders a texture, far slower: fewer calls give as steady a figure.
    Timing textTiming = timeCalls(text, calls / 10 + 1);
    std::printf("case=text us_per_call=%.3f cpu_us_per_call=%.3f font_family=\"%s\"\n",
                textTiming.wallUs, textTiming.cpuUs, ktFontFamilyForName("Helvetica").c_str());

    bitmap->release();
    text->release();
    KTPoolManager::sharedPoolManager()->pop();
    director->end();
    director->mainLoop();
    KTPoolManager::purgePoolManager();
    return 0;
}
