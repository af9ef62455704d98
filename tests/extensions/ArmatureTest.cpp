// Armatures and bones against real Mesa: the bone tree built from data, world transforms,
// skins drawn in batches per texture (draw calls counted, pixels read back), displays and
// collision bodies.
#include "extensions/ArmatureTestSupport.h"

#include "extensions/editor/Armature/display/KTDisplayManager.h"
#include "extensions/editor/Armature/display/KTSkin.h"
#include "extensions/editor/Armature/physics/KTColliderDetector.h"
#include "kite/base/KTFrameState.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/particles/KTParticleSystemQuad.h"
#include "kite/shaders/KTRenderer.h"

namespace kite {
// The global draw-call counter; drawAlone() resets it and reads it back.
extern unsigned int g_uNumberOfDraws;
} // namespace kite

using namespace armaturetest;

namespace {

kite::ktColor4B kRed{255, 0, 0, 255};
kite::ktColor4B kGreen{0, 255, 0, 255};
kite::ktColor4B kBlack{0, 0, 0, 255};

class ArmatureTest : public ArmatureGLTest {
protected:
    // Draws the armature alone and returns the number of draw calls it made.
    unsigned drawAlone(KTArmature* armature) {
        // The screen is cleared and set to an orthographic projection first. The counter is then
        // reset, so only this armature's draws are counted. ktFlushQuads() sends any pending
        // batched quads, and glFinish() makes the pixels readable.
        kitetest::clearColor(0, 0, 0, 1);
        kitetest::setOrtho();
        kite::g_uNumberOfDraws = 0;
        armature->visit();
        kite::ktFlushQuads();
        glFinish();
        return kite::g_uNumberOfDraws;
    }
};

TEST_F(ArmatureTest, BuildsTheBoneTreeParentFirst) {
    KTArmature* armature = loadTwo();
    ASSERT_NE(armature, nullptr);
    KTBone* a = armature->getBone("a");
    KTBone* b = armature->getBone("b");
    ASSERT_TRUE(a && b);
    // b's parent bone is a, and only a is a top bone. In the node tree, though, every bone is a
    // child of the armature itself.
    EXPECT_EQ(b->getParentBone(), a);
    EXPECT_EQ(armature->getTopBoneList()->count(), 1u);
    EXPECT_EQ(armature->getTopBoneList()->objectAtIndex(0), a);
    EXPECT_EQ(a->getChildren()->count(), 1u);
    EXPECT_EQ(b->getParent(), armature) << "child bones are node children of the armature";
    EXPECT_EQ(armature->getBone("nope"), nullptr);

    // Rest pose plus the first movement's first frame: a at (100, 100), b 50 to its right.
    kite::KTAffineTransform wb = b->getNodeToArmatureTransform();
    // b's world x is a's 100 plus its 50 offset.
    EXPECT_NEAR(wb.tx, 150, 1e-4);
    EXPECT_NEAR(wb.ty, 100, 1e-4);
    EXPECT_EQ(b->getDisplayRenderNodeType(), KT_DISPLAY_SPRITE);
}

TEST_F(ArmatureTest, ACycleOfParentsStillBuildsATree) {
    writeText(path("loop.json"), R"({"armature_data": [{"name": "loop", "version": 1.6,
        "bone_data": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"},
                      {"name": "c", "parent": "c"}]}],
        "animation_data": [{"name": "loop"}]})");
    // a and b name each other as parent and c names itself. All three are still built, with two
    // top bones, and update() must finish.
    KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo("loop.json");
    KTArmature* armature = KTArmature::create("loop");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getBoneDic()->count(), 3u);
    EXPECT_EQ(armature->getTopBoneList()->count(), 2u) << "one of a and b, and c";
    armature->update(1 / 60.0f);
}

TEST_F(ArmatureTest, UnknownNamesFailAndAnEmptyNameMakesANewArmature) {
    EXPECT_EQ(KTArmature::create("nobody"), nullptr);
    // An empty name creates an armature named "new_armature" with no bones. It registers armature
    // data under that name and draws nothing.
    KTArmature* empty = KTArmature::create("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getName(), "new_armature");
    EXPECT_EQ(empty->getBoneDic()->count(), 0u);
    EXPECT_NE(KTArmatureDataManager::sharedArmatureDataManager()->getArmatureData("new_armature"),
              nullptr);
    EXPECT_EQ(drawAlone(empty), 0u);
}

TEST_F(ArmatureTest, TwoBonesOfOneTextureDrawInOneCall) {
    KTArmature* armature = loadTwo();
    ASSERT_NE(armature, nullptr);
    // Both skins share one texture, so they go out in one draw call. Moving by (200, 200) puts a's
    // centre at (300, 300) and b's at (350, 300). (325, 300) falls between the two frames and
    // (300, 315) above a's.
    armature->setPosition(kite::KTPoint(200, 200));
    EXPECT_EQ(drawAlone(armature), 1u);
    // Bone a's frame centred on (300, 300); b's on (350, 300).
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(300, 300), kRed));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(350, 300), kGreen));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(325, 300), kBlack));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(300, 315), kBlack));
}

TEST_F(ArmatureTest, ANodeDisplayBetweenSkinsSplitsTheBatch) {
    KTArmature* armature = loadTwo();
    ASSERT_NE(armature, nullptr);
    // A third bone between the two in z order shows a plain coloured layer.
    KTBone* mid = KTBone::create("mid");
    // The middle bone hangs under a, so its layer sits at a's origin.
    armature->addBone(mid, "a");
    kite::KTLayerColor* layer = kite::KTLayerColor::create(kite::ktColor4B{0, 0, 255, 255}, 10, 10);
    mid->addDisplay(layer, 0);
    mid->changeDisplayByIndex(0, true);
    mid->setZOrder(0);
    armature->getBone("a")->setZOrder(-1);
    armature->getBone("b")->setZOrder(1);
    armature->update(0);
    // z order a, mid, b: skin, layer, skin, so the layer breaks the batch into 3 calls.
    EXPECT_EQ(drawAlone(armature), 3u);
    // The layer sits at the bone's origin, which is a's: (100, 100) to (110, 110), tinted
    // with the bone's colour (white).
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(105, 105), {255, 255, 255, 255}));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(150, 100), kGreen));
}

TEST_F(ArmatureTest, NestedArmatureDrawsInsideItsOwnerWithTheOwnersAtlas) {
    loadTwo();
    writeText(path("outer.json"), R"({"armature_data": [{"name": "outer", "version": 1.6,
        "bone_data": [{"name": "holder", "x": 300, "y": 50,
                       "display_data": [{"name": "two", "displayType": 1}]}]}],
        "animation_data": [{"name": "outer", "mov_data": [{"name": "m", "dr": 4,
            "mov_bone_data": [{"name": "holder", "frame_data": [{"fi": 0, "dI": 0}]}]}]}]})");
    KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo("outer.json");
    // The holder bone's display type 1 makes it hold a child armature "two" placed at (300, 50).
    KTArmature* outer = KTArmature::create("outer");
    ASSERT_NE(outer, nullptr);
    KTBone* holder = outer->getBone("holder");
    KTArmature* inner = holder->getChildArmature();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getParentBone(), holder);
    auto* skin = dynamic_cast<KTSkin*>(inner->getBone("a")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    // The inner skin's atlas is the outer armature's atlas for that texture, which lets the inner
    // skins batch with the outer's.
    EXPECT_EQ(skin->getTextureAtlas(), outer->getTextureAtlasWithTexture(skin->getTexture()));

    outer->update(0);
    EXPECT_EQ(drawAlone(outer), 1u) << "the inner skins go into the outer atlas";
    // The inner bone a sits at (100, 100) of the inner armature, itself at (300, 50).
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(400, 150), kRed));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(450, 150), kGreen));
}

TEST_F(ArmatureTest, AParticleDisplayFollowsItsBoneAndDrawsBetweenTheSkins) {
    KTArmature* armature = loadTwo();
    ASSERT_NE(armature, nullptr);
    KTBone* mid = KTBone::create("mid");
    armature->addBone(mid, "a");
    kite::KTParticleSystemQuad* fire = kite::KTParticleSystemQuad::createWithTotalParticles(20);
    fire->setDuration(-1);
    fire->setEmissionRate(60);
    fire->setLife(1);
    fire->setStartSize(6);
    // The particles are given the skins' texture so their quads can share the skins' draw.
    fire->setTexture(
        static_cast<KTSkin*>(armature->getBone("a")->getDisplayRenderNode())->getTexture());
    kite::KTNode* holder = kite::KTNode::create();
    holder->addChild(fire);
    mid->addDisplay(fire, 0);
    // addDisplay takes the particle system out of its holder node; from then on the armature draws
    // it.
    EXPECT_EQ(fire->getParent(), nullptr) << "taken from its parent, drawn by the armature";
    mid->changeDisplayByIndex(0, true);
    EXPECT_EQ(mid->getDisplayRenderNodeType(), KT_DISPLAY_PARTICLE);
    mid->setZOrder(0);
    armature->getBone("a")->setZOrder(-1);
    armature->getBone("b")->setZOrder(1);
    for (int i = 0; i < 10; ++i)
        armature->update(1 / 60.0f);
    EXPECT_GT(fire->getParticleCount(), 0u);
    EXPECT_NEAR(fire->getPosition().x, 100, 1e-3) << "placed on its bone, a's origin";
    EXPECT_NEAR(fire->getPosition().y, 100, 1e-3);
    // Between the skins in z: with the skins' texture and blend its quads join their draw.
    EXPECT_EQ(drawAlone(armature), kite::KTRenderer::getInstance()->isBatching() ? 1u : 3u);
}

TEST_F(ArmatureTest, DisplaysSwitchHideAndIgnoreBadIndexes) {
    KTArmature* armature = loadTwo();
    KTBone* b = armature->getBone("b");
    KTDisplayManager* displays = b->getDisplayManager();
    kite::KTNode* shown = b->getDisplayRenderNode();
    ASSERT_NE(shown, nullptr);

    // Index 5 is past the list and changes nothing. Index -1 shows nothing, with type
    // KT_DISPLAY_NONE.
    b->changeDisplayByIndex(5, false);
    EXPECT_EQ(b->getDisplayRenderNode(), shown) << "an index past the list is ignored";
    b->changeDisplayByIndex(-1, false);
    EXPECT_EQ(b->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(b->getDisplayRenderNodeType(), KT_DISPLAY_NONE);
    displays->setVisible(false);
    // With nothing shown, setVisible(false) has no lasting effect.
    EXPECT_TRUE(displays->isVisible()) << "nothing shown: not remembered";

    // Replacing the picture at the current index shows the new skin at once, with the old pose.
    b->changeDisplayByIndex(0, false);
    KTSkin* red = KTSkin::createWithSpriteFrameName("red.png");
    ASSERT_NE(red, nullptr);
    // Replacing the display at the index being shown swaps in the new skin immediately.
    b->addDisplay(red, 0);
    EXPECT_EQ(b->getDisplayRenderNode(), red);
    EXPECT_EQ(KTSkin::createWithSpriteFrameName("missing.png"), nullptr);

    // New bone data rebuilds the display list.
    KTSpriteDisplayData* data = KTSpriteDisplayData::create();
    data->displayName = "red.png";
    KTBoneData* boneData = b->getBoneData();
    boneData->addDisplayData(data);
    // Setting the bone data again rebuilds the display list from it, now 2 entries. The added
    // entry is then removed from the data object, which the bone still refers to.
    b->setBoneData(boneData);
    EXPECT_EQ(displays->getDecorativeDisplayList()->count(), 2u);
    boneData->displayDataList->removeLastObject();
}

TEST_F(ArmatureTest, MovingTheArmatureRefreshesDisplaysAndBoundingBox) {
    KTArmature* armature = loadTwo();
    kite::KTRect box = armature->boundingBox();
    // The two frames together span 70 by 20. Moving the armature by 10 shifts the box origin by
    // 10, and update() clears the transform-dirty flag.
    EXPECT_NEAR(box.size.width, 70, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);
    armature->setPosition(kite::KTPoint(10, 0));
    kite::KTRect moved = armature->boundingBox();
    EXPECT_NEAR(moved.origin.x - box.origin.x, 10, 1e-3);
    armature->update(0);
    EXPECT_FALSE(armature->getArmatureTransformDirty());
}

TEST_F(ArmatureTest, CollisionBodiesFollowTheirBone) {
    KTArmature* armature = loadTwo();
    KTBone* b = armature->getBone("b");
    // Only b has a collision body, holding 4 computed vertices.
    EXPECT_EQ(armature->getBone("a")->getColliderBodyList(), nullptr);
    kite::KTArray* bodies = b->getColliderBodyList();
    ASSERT_NE(bodies, nullptr);
    ASSERT_EQ(bodies->count(), 1u);
    auto* body = static_cast<ColliderBody*>(bodies->objectAtIndex(0));
    ASSERT_EQ(body->getCalculatedVertexList()->count(), 4u);
    auto vertex = [&](int i) {
        return static_cast<KTContourVertex2*>(body->getCalculatedVertexList()->objectAtIndex(i));
    };
    // Stored reversed: the first is (-10, 10) of the picture, about b at (150, 100).
    EXPECT_NEAR(vertex(0)->x, 140, 1e-3);
    EXPECT_NEAR(vertex(0)->y, 110, 1e-3);

    // Five frames of "move" must shift the body with its bone.
    armature->getAnimation()->play("move");
    for (int i = 0; i < 5; ++i)
        armature->update(1 / 60.0f);
    float x = vertex(0)->x;
    EXPECT_GT(x, 140.0f) << "the body moves with its bone";

    // Hidden: the detector is inactive and the bodies keep their last place.
    b->changeDisplayByIndex(-1, true);
    EXPECT_EQ(b->getColliderBodyList(), nullptr);
    armature->update(1 / 60.0f);
    EXPECT_FLOAT_EQ(vertex(0)->x, x);
}

TEST_F(ArmatureTest, SkinnedColourAndOpacityCascade) {
    KTArmature* armature = loadTwo();
    // Opacity set on the armature must reach the skin's displayed opacity.
    armature->setOpacity(128);
    auto* skin = dynamic_cast<KTSkin*>(armature->getBone("a")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getDisplayedOpacity(), 128);
}

} // namespace
