// Every class that registers its name with the class-name factory, so that the linker keeps
// each of them (and its static registration record) in the programs that use the extensions.

#include "extensions/editor/Components/KTComAttribute.h"
#include "extensions/editor/Components/KTComAudio.h"
#include "extensions/editor/Components/KTComController.h"
#include "extensions/editor/Components/KTComRender.h"
#include "extensions/editor/reader/WidgetReader/ButtonReader.h"
#include "extensions/editor/reader/WidgetReader/CheckBoxReader.h"
#include "extensions/editor/reader/WidgetReader/ImageViewReader.h"
#include "extensions/editor/reader/WidgetReader/LabelAtlasReader.h"
#include "extensions/editor/reader/WidgetReader/LabelBMFontReader.h"
#include "extensions/editor/reader/WidgetReader/LabelReader.h"
#include "extensions/editor/reader/WidgetReader/LayoutReader.h"
#include "extensions/editor/reader/WidgetReader/ListViewReader.h"
#include "extensions/editor/reader/WidgetReader/LoadingBarReader.h"
#include "extensions/editor/reader/WidgetReader/PageViewReader.h"
#include "extensions/editor/reader/WidgetReader/ScrollViewReader.h"
#include "extensions/editor/reader/WidgetReader/SliderReader.h"
#include "extensions/editor/reader/WidgetReader/TextFieldReader.h"
#include "extensions/editor/reader/WidgetReader/WidgetReader.h"
#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UICheckBox.h"
#include "extensions/editor/widgets/UIImageView.h"
#include "extensions/editor/widgets/UILabel.h"
#include "extensions/editor/widgets/UILabelAtlas.h"
#include "extensions/editor/widgets/UILabelBMFont.h"
#include "extensions/editor/widgets/UILayout.h"
#include "extensions/editor/widgets/UIListView.h"
#include "extensions/editor/widgets/UILoadingBar.h"
#include "extensions/editor/widgets/UIPageView.h"
#include "extensions/editor/widgets/UIScrollView.h"
#include "extensions/editor/widgets/UISlider.h"
#include "extensions/editor/widgets/UITextField.h"

namespace {

using Creator = kite::KTObject* (*)();
using namespace kite::extension;

// Taking the address of each class's createInstance makes the linker pull in the object file that
// defines it, and with it that file's static factory record. The used attribute keeps this
// otherwise unreferenced array from being dropped, and maybe_unused silences the warning about it.
// The anonymous namespace keeps the array private to this file. The order of the entries does not
// matter. A class that registers with the factory needs its header included above and its creator
// added here, or programs may lose its registration.
[[maybe_unused]] __attribute__((used)) const Creator kRegisteredClasses[] = {
    // widgets
    &kite::ui::Layout::createInstance,
    &kite::ui::ScrollView::createInstance,
    &kite::ui::ListView::createInstance,
    &kite::ui::PageView::createInstance,
    &kite::ui::Button::createInstance,
    &kite::ui::CheckBox::createInstance,
    &kite::ui::Slider::createInstance,
    &kite::ui::LoadingBar::createInstance,
    &kite::ui::ImageView::createInstance,
    &kite::ui::Label::createInstance,
    &kite::ui::LabelAtlas::createInstance,
    &kite::ui::LabelBMFont::createInstance,
    &kite::ui::TextField::createInstance,
    // option readers
    &WidgetReader::createInstance,
    &LayoutReader::createInstance,
    &ScrollViewReader::createInstance,
    &ListViewReader::createInstance,
    &PageViewReader::createInstance,
    &ButtonReader::createInstance,
    &CheckBoxReader::createInstance,
    &SliderReader::createInstance,
    &LoadingBarReader::createInstance,
    &ImageViewReader::createInstance,
    &LabelReader::createInstance,
    &LabelAtlasReader::createInstance,
    &LabelBMFontReader::createInstance,
    &TextFieldReader::createInstance,
    // components
    &KTComAttribute::createInstance,
    &KTComAudio::createInstance,
    &KTComController::createInstance,
    &KTComRender::createInstance,
};

} // namespace
