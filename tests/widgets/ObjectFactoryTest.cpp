/*
 * Tests the ObjectFactory registry, which maps class names to creation functions for widgets and
 * widget readers. Registrations made by static TInfo objects are already present when the tests
 * run, including the test's own fake reader. The tests check that createGUI returns a new object
 * on each call, that createWidgetReaderProtocol returns the same reader object every time, and
 * that aliases apply only to widgets. They also check that the first registration of a name wins.
 * A final test checks that layout-parameter clones and copyProperties carry settings across.
 */
#include <gtest/gtest.h>

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/editor/reader/WidgetReaderProtocol.h"
#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UILabel.h"
#include "extensions/editor/widgets/UILayout.h"
#include "extensions/editor/widgets/UILayoutParameter.h"
#include "kite/base/KTAutoreleasePool.h"

using namespace kite;
using namespace kite::ui;
using kite::extension::ObjectFactory;

namespace {

// A do-nothing reader used to test lookup by reader name. The function-local static makes every
// createInstance call return the one object.
class FakeReader : public KTObject, public kite::extension::WidgetReaderProtocol {
public:
    static KTObject* createInstance() {
        static FakeReader* reader = new FakeReader();
        return reader;
    }
    void setPropsFromJsonDictionary(Widget*, const rapidjson::Value&) override {}
};

// A creation function that yields nothing, used to check that a later registration cannot replace
// an existing one.
KTObject* createNothingElse() {
    return nullptr;
}

// Built during static initialisation, so "FakeTestReader" is registered before any test body runs.
ObjectFactory::TInfo s_fakeReader("FakeTestReader", &FakeReader::createInstance);

class ObjectFactoryTest : public ::testing::Test {
protected:
    // Pushing a pool per test, and popping it in TearDown, scopes the autoreleased objects the
    // factory creates to that test.
    void SetUp() override { KTPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { KTPoolManager::sharedPoolManager()->pop(); }
    ObjectFactory* factory = ObjectFactory::getInstance();
};

} // namespace

// Panel, TextButton and TextArea are aliases: they create the Layout, Button and Label classes.
// The plain base name "Widget" has no entry.
TEST_F(ObjectFactoryTest, EveryWidgetClassIsRegisteredBeforeMain) {
    const struct {
        const char* name;
        const char* description;
    } cases[] = {
        {"Layout", "Layout"},         {"Panel", "Layout"},          {"ScrollView", "ScrollView"},
        {"ListView", "ListView"},     {"PageView", "PageView"},     {"Button", "Button"},
        {"TextButton", "Button"},     {"CheckBox", "CheckBox"},     {"Slider", "Slider"},
        {"LoadingBar", "LoadingBar"}, {"ImageView", "ImageView"},   {"Label", "Label"},
        {"TextArea", "Label"},        {"LabelAtlas", "LabelAtlas"}, {"LabelBMFont", "LabelBMFont"},
        {"TextField", "TextField"},
    };
    for (const auto& c : cases) {
        auto* widget = dynamic_cast<Widget*>(factory->createGUI(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->getDescription(), c.description) << c.name;
    }
    EXPECT_EQ(factory->createGUI("Widget"), nullptr);
}

TEST_F(ObjectFactoryTest, ReadersAreSingletonsAndOnlyReadersPassTheCheck) {
    auto* a = factory->createWidgetReaderProtocol("FakeTestReader");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, factory->createWidgetReaderProtocol("FakeTestReader"));
    // Widgets, unlike readers, are new instances on every call.
    EXPECT_NE(factory->createGUI("Button"), factory->createGUI("Button"));
    // Aliases apply to widgets only; widgets are no readers.
    EXPECT_EQ(factory->createWidgetReaderProtocol("PanelReader"), nullptr);
    EXPECT_EQ(factory->createWidgetReaderProtocol("Button"), nullptr);
}

// The second "Button" entry points at a function returning null, yet creation still succeeds, so
// the first entry stays. The test expects a name that failed lookup to remain empty even after a
// later registration under it.
TEST_F(ObjectFactoryTest, FirstRegistrationWinsAndUnknownNamesStayEmpty) {
    ObjectFactory::TInfo again;
    again.className = "Button";
    again.createFunc = &createNothingElse;
    factory->registerType(again);
    EXPECT_NE(factory->createGUI("Button"), nullptr);

    EXPECT_EQ(factory->createGUI("NoSuchWidgetClass"), nullptr);
    ObjectFactory::TInfo late;
    late.className = "NoSuchWidgetClass";
    late.createFunc = &Label::createInstance;
    factory->registerType(late);
    EXPECT_EQ(factory->createGUI("NoSuchWidgetClass"), nullptr);
}

// m_laidOut is the per-pass flag that relative layout sets on a placed child. A clone starts with
// it cleared while copying align, both names and the margin. copyProperties from a plain parameter
// brings over the margin but leaves the linear gravity as it was.
TEST(LayoutParameterTest, ClonesCopyTheirSettingsButNotThePassFlag) {
    KTPoolManager::sharedPoolManager()->push();
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    EXPECT_EQ(relative->getLayoutType(), LAYOUT_PARAMETER_RELATIVE);
    relative->setAlign(RELATIVE_LOCATION_BELOW_CENTER);
    relative->setRelativeName("b");
    relative->setRelativeToWidgetName("a");
    relative->setMargin(Margin(1, 2, 3, 4));
    relative->m_laidOut = true;
    auto* copy = dynamic_cast<RelativeLayoutParameter*>(relative->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->m_laidOut);
    EXPECT_EQ(copy->getAlign(), RELATIVE_LOCATION_BELOW_CENTER);
    EXPECT_STREQ(copy->getRelativeName(), "b");
    EXPECT_STREQ(copy->getRelativeToWidgetName(), "a");
    EXPECT_EQ(copy->getMargin().bottom, 4);

    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    EXPECT_EQ(linear->getLayoutType(), LAYOUT_PARAMETER_LINEAR);
    linear->setGravity(LINEAR_GRAVITY_RIGHT);
    LayoutParameter* plain = LayoutParameter::create();
    plain->setMargin(Margin(5, 0, 0, 0));
    linear->copyProperties(plain);
    EXPECT_EQ(linear->getGravity(), LINEAR_GRAVITY_RIGHT);
    EXPECT_EQ(linear->getMargin().left, 5);
    KTPoolManager::sharedPoolManager()->pop();
}
