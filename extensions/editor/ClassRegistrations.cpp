// Every class that registers its name with the class-name factory, so that the linker keeps
// each of them (and its static registration record) in the programs that use the extensions.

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

[[maybe_unused]] __attribute__((used)) const Creator kRegisteredClasses[] = {
    &kite::ui::Layout::createInstance,     &kite::ui::ScrollView::createInstance,
    &kite::ui::ListView::createInstance,   &kite::ui::PageView::createInstance,
    &kite::ui::Button::createInstance,     &kite::ui::CheckBox::createInstance,
    &kite::ui::Slider::createInstance,     &kite::ui::LoadingBar::createInstance,
    &kite::ui::ImageView::createInstance,  &kite::ui::Label::createInstance,
    &kite::ui::LabelAtlas::createInstance, &kite::ui::LabelBMFont::createInstance,
    &kite::ui::TextField::createInstance,
};

} // namespace
