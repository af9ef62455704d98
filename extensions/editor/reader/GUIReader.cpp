/*
 * A single process-wide reader holds the factory registrations, the per-class objects and
 * callbacks for custom widgets, the folder of the current file and a dictionary of design sizes.
 * createWidgetFromFile resolves the path, records the folder, reads and parses the file, then uses
 * getVersionNumber on the "version" text to choose a properties reader. That reader records the
 * design size back here through setFileDesignSize. The properties reader lives only for the one
 * call, while the folder and the design sizes stay on this object afterwards.
 */
#include "extensions/editor/reader/GUIReader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "extensions/editor/JsonDictHelper.h"
#include "extensions/editor/reader/KTData.h"
#include "extensions/editor/reader/WidgetPropertiesReader0250.h"
#include "extensions/editor/reader/WidgetPropertiesReader0300.h"
#include "extensions/editor/reader/WidgetReader/ButtonReader.h"
#include "extensions/editor/reader/WidgetReader/CheckBoxReader.h"
#include "extensions/editor/reader/WidgetReader/ImageViewReader.h"
#include "extensions/editor/reader/WidgetReader/LabelAtlasReader.h"
#include "extensions/editor/reader/WidgetReader/LabelBMFontReader.h"
#include "extensions/editor/reader/WidgetReader/LabelReader.h"
#include "extensions/editor/reader/WidgetReader/ListViewReader.h"
#include "extensions/editor/reader/WidgetReader/LoadingBarReader.h"
#include "extensions/editor/reader/WidgetReader/PageViewReader.h"
#include "extensions/editor/reader/WidgetReader/SliderReader.h"
#include "extensions/editor/reader/WidgetReader/TextFieldReader.h"
#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UICheckBox.h"
#include "extensions/editor/widgets/UIImageView.h"
#include "extensions/editor/widgets/UILabel.h"
#include "extensions/editor/widgets/UILabelAtlas.h"
#include "extensions/editor/widgets/UILabelBMFont.h"
#include "extensions/editor/widgets/UIListView.h"
#include "extensions/editor/widgets/UILoadingBar.h"
#include "extensions/editor/widgets/UIPageView.h"
#include "extensions/editor/widgets/UIScrollView.h"
#include "extensions/editor/widgets/UISlider.h"
#include "extensions/editor/widgets/UITextField.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTString.h"
#include "kite/platform/KTFileUtils.h"

namespace kite::extension {

using namespace kite::ui;

GUIReader::GUIReader() {
    // Owned by this reader and released in the destructor; it maps file names to design size
    // texts.
    fileDesignSizes = new KTDictionary();
    // The classes register themselves before main; registering them again here changes
    // nothing (the first registration wins) but keeps them linked wherever the loader is.
    const ObjectFactory::TInfo classes[] = {
        {"ButtonReader", &ButtonReader::createInstance},
        {"CheckBoxReader", &CheckBoxReader::createInstance},
        {"SliderReader", &SliderReader::createInstance},
        {"ImageViewReader", &ImageViewReader::createInstance},
        {"LoadingBarReader", &LoadingBarReader::createInstance},
        {"LabelAtlasReader", &LabelAtlasReader::createInstance},
        {"LabelReader", &LabelReader::createInstance},
        {"LabelBMFontReader", &LabelBMFontReader::createInstance},
        {"TextFieldReader", &TextFieldReader::createInstance},
        {"LayoutReader", &LayoutReader::createInstance},
        {"PageViewReader", &PageViewReader::createInstance},
        {"ScrollViewReader", &ScrollViewReader::createInstance},
        {"ListViewReader", &ListViewReader::createInstance},
        {"Button", &Button::createInstance},
        {"CheckBox", &CheckBox::createInstance},
        {"ImageView", &ImageView::createInstance},
        {"Label", &Label::createInstance},
        {"LabelAtlas", &LabelAtlas::createInstance},
        {"LabelBMFont", &LabelBMFont::createInstance},
        {"LoadingBar", &LoadingBar::createInstance},
        {"Slider", &Slider::createInstance},
        {"TextField", &TextField::createInstance},
        {"Layout", &Layout::createInstance},
        {"ListView", &ListView::createInstance},
        {"PageView", &PageView::createInstance},
        {"ScrollView", &ScrollView::createInstance},
    };
    (void)classes;
}

// Gives back the one retain that registerTypeAndCallBack took for each parse object, then releases
// the design size dictionary.
GUIReader::~GUIReader() {
    for (auto& entry : parseObjectMap)
        KT_SAFE_RELEASE(entry.second);
    KT_SAFE_RELEASE(fileDesignSizes);
}

GUIReader* GUIReader::getInstance() {
    // A function-local static, so the object is made on the first call only, and that
    // initialization runs once even when first calls overlap.
    static GUIReader* instance = new GUIReader();
    return instance;
}

int GUIReader::getVersionNumber(const char* version) {
    if (!version)
        return 0;
    std::string text = version;
    // A text under seven characters, such as "1.2.3", gives 0, which selects the older reader.
    if (text.size() < 7)
        return 0;
    // Four dot-separated fields; a field missing its dot takes the rest of the text.
    long long fields[4] = {};
    size_t start = 0;
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        size_t dot = text.find('.', start);
        // A field that is not a number reads as 0, and characters after its digits are ignored, so
        // "3rc" counts as 3.
        std::string field =
            text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Bounded so that the sum below cannot overflow.
        fields[i] =
            std::clamp(std::strtoll(field.c_str(), nullptr, 10), -1000000000LL, 1000000000LL);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    // A fifth field is never read, so "1.2.3.4.5" gives 1234. With each field clamped, the largest
    // magnitude is about 1.11e12, which fits in long long before the int clamp below.
    long long number = 0;
    for (long long field : fields)
        number = number * 10 + field;
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int>(number);
}

void GUIReader::setFileDesignSize(const char* fileName, const KTSize& size) {
    // A null name is ignored. The size is stored as text with six decimals, so 960 by 640 becomes
    // "{960.000000,640.000000}".
    if (!fileDesignSizes || !fileName)
        return;
    fileDesignSizes->setObject(KTString::createWithFormat("{%f,%f}", size.width, size.height),
                               fileName);
}

void GUIReader::registerTypeAndCallBack(const std::string& className,
                                        ObjectFactory::Instance creator, KTObject* object,
                                        SEL_ParseEvent callBack) {
    // The factory keeps the first registration of a name, so a creator given for a name already
    // registered is not used.
    ObjectFactory::TInfo info;
    info.className = className;
    info.createFunc = creator;
    ObjectFactory::getInstance()->registerType(info);
    // Retaining the new object before releasing the old one keeps it alive when the same object is
    // registered again under the same name. The reverse order could free it first.
    KT_SAFE_RETAIN(object);
    KT_SAFE_RELEASE(parseObjectMap[className]);
    parseObjectMap[className] = object;
    parseCallBackMap[className] = callBack;
}

Widget* GUIReader::createWidgetFromFile(const char* fileName) {
    if (!fileName) {
        printf("read json file[(null)] error!\n");
        return nullptr;
    }
    std::string fullPath = KTFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
    // The folder is recorded before the read, so it changes even when the read then fails. A path
    // with no slash leaves it empty.
    size_t slash = fullPath.rfind('/');
    filePath = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);

    unsigned long size = 0;
    unsigned char* bytes =
        KTFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), "r", &size);
    if (!bytes || size == 0 || bytes[0] == '\0') {
        delete[] bytes;
        printf("read json file[%s] error!\n", fileName);
        return nullptr;
    }
    auto* data = new KTData(bytes, size);
    // The text is built from the byte count, so the data needs no terminating zero.
    std::string text(reinterpret_cast<const char*>(data->getBytes()), data->getSize());
    data->release();
    delete[] bytes;

    rapidjson::Document doc;
    // A document that parses but is not an object, such as a bare array, is refused as well.
    if (!JsonDictHelper::parse(doc, text.c_str(), text.size()) || !doc.IsObject()) {
        printf("json file[%s] is no JSON object!\n", fileName);
        return nullptr;
    }
    const char* version = JsonDictHelper::getInstance()->getStringValue(doc, "version");
    WidgetPropertiesReader* reader = nullptr;
    if (version && getVersionNumber(version) >= 250)
        reader = new WidgetPropertiesReader0300();
    else
        reader = new WidgetPropertiesReader0250();
    Widget* widget = reader->createWidget(doc, filePath, fileName);
    // Each properties reader serves this one load and is released once the tree is built.
    reader->release();
    return widget;
}

} // namespace kite::extension
