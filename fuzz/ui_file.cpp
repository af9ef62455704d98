// UI files: any bytes read as a UI file, of either format version, must give a widget tree or
// null without a crash, a leak or undefined behaviour. Widgets draw through GL, so the target
// runs on an offscreen context.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/reader/GUIReader.h"
#include "extensions/editor/reader/WidgetPropertiesReader0250.h"
#include "extensions/editor/reader/WidgetPropertiesReader0300.h"
#include "extensions/editor/widgets/UIWidget.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/platform/linux/KTEGLView.h"

using namespace kite;
using namespace kite::extension;

namespace {

std::string g_file;

// Builds the tree once with the given reader, then lets it go.
void readWith(WidgetPropertiesReader* reader, const rapidjson::Value& root,
              const std::string& folder) {
    if (kite::ui::Widget* widget = reader->createWidget(root, folder, "fuzz.json"))
        widget->getChildrenCount();
    reader->release();
}

} // namespace

// The system libraries behind GL and text keep allocations of their own, as in the tests'
// suppressions (tests/lsan.supp).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\n"
           "leak:libfontconfig\nleak:libSDL2\nleak:libdbus\nleak:libX11\nleak:libglib\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KTEGLView::useOffscreenDriver();
    KTEGLViewOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    if (!KTEGLView::createWithOptions(options))
        return 1;
    char folder[] = "/tmp/kite-fuzz-ui-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    g_file = std::string(folder) + "/fuzz.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KTPoolManager::sharedPoolManager()->push();
    // The loader reads a file: the bytes go into one, read with the version they name.
    FILE* out = fopen(g_file.c_str(), "wb");
    if (!out) {
        KTPoolManager::sharedPoolManager()->pop();
        return 0;
    }
    fwrite(data, 1, size, out);
    fclose(out);
    GUIReader::getInstance()->createWidgetFromFile(g_file.c_str());

    // And through each version's reader, whatever version they name.
    rapidjson::Document doc;
    if (JsonDictHelper::parse(doc, reinterpret_cast<const char*>(data), size) && doc.IsObject()) {
        const std::string& folder = GUIReader::getInstance()->getFilePath();
        readWith(new WidgetPropertiesReader0300(), doc, folder);
        readWith(new WidgetPropertiesReader0250(), doc, folder);
    }
    KTPoolManager::sharedPoolManager()->pop();
    return 0;
}
