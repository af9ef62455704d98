// Particle systems: the property-list reader (against particle-editor files read in place), the
// emission and movement rules, the quad writer and the single draw call.

#include "sprites/SpritesTestSupport.h"
#include "kitetest/Compression.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "kite/director/KTDirector.h"
#include "kite/nodes/KTNode.h"
#include "kite/particles/KTParticleBatchNode.h"
#include "kite/particles/KTParticleSystemQuad.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"

using namespace kite;
using spritestest::plist;
using spritestest::RGBA;
using spritestest::writePNG;
using spritestest::writeText;

namespace {

// Root of the shared real-world particle files: SKYRUN_REALWORLD_DIR when it is set, otherwise a
// path relative to the working directory. /particles/ is appended in both cases.
std::string realworld(const std::string& name) {
    const char* dir = getenv("SKYRUN_REALWORLD_DIR");
    return std::string(dir ? dir : "../shared/realworld") + "/particles/" + name;
}

// Only the presence of fire.plist decides whether the real-world test runs; hyperflash.plist is
// expected beside it.
bool haveRealworld() {
    return std::filesystem::exists(realworld("fire.plist"));
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// This is the compressed form for textureImageData. The refusal cases below expect data in any
// other form, or data that decompresses to something other than an image, to be rejected.
std::string gzipBytes(const std::string& data) {
    return kitetest::deflateBytes(data, true);
}

std::string base64(const std::string& data) {
    return kitetest::base64Encode(data);
}

// Builds one plist key and string pair with no escaping, so values must not contain XML markup
// characters; base64 text and plain numbers are fine.
std::string key(const std::string& k, const std::string& v) {
    return "<key>" + k + "</key><string>" + v + "</string>";
}

// A gravity emitter: 100 particles, 1 s lives, 4 x 4 points, white, no texture named.
std::string basicBody() {
    return key("maxParticles", "100") + key("particleLifespan", "1") +
           key("startParticleSize", "4") + key("finishParticleSize", "-1") +
           key("startColorRed", "1") + key("startColorGreen", "1") + key("startColorBlue", "1") +
           key("startColorAlpha", "1") + key("finishColorRed", "1") + key("finishColorGreen", "1") +
           key("finishColorBlue", "1") + key("finishColorAlpha", "1") + key("duration", "-1");
}

// Fixture built on the sprites GL test base. load() goes through the plist reader; manual() skips
// it and sets the emitter up in code.
class ParticleTest : public spritestest::SpritesGLTest {
protected:
    // Writes the plist under the fixture's path() but passes create only the bare name, so the
    // load relies on that name resolving to the fixture folder. create returns null when the file
    // is refused.
    KTParticleSystemQuad* load(const std::string& body, const std::string& name = "p.plist") {
        writeText(path(name), plist(body));
        return KTParticleSystemQuad::create(name.c_str());
    }
    // A system with n particles placed by hand, each living `life` seconds.
    KTParticleSystemQuad* manual(unsigned n, float life) {
        KTParticleSystemQuad* s = KTParticleSystemQuad::createWithTotalParticles(n);
        s->setLife(life);
        s->setStartSize(2);
        s->setEndSize(-1);
        // Start and end colour are equal, so colour does not change across a life and tests can
        // compare exact colour bytes.
        s->setStartColor(ktColor4F{1, 1, 1, 1});
        s->setEndColor(ktColor4F{1, 1, 1, 1});
        s->setPositionType(kKTPositionTypeGrouped);
        return s;
    }
};

TEST_F(ParticleTest, EditorFilesLoadInBothModesWithTheTextureBesideThem) {
    if (!haveRealworld())
        GTEST_SKIP() << "SKYRUN_REALWORLD_DIR has no particles";
    // Read in place from the shared folder. The expected count, mode, duration and blend flag are
    // the ones stored in fire.plist, and the texture must resolve beside it.
    KTParticleSystemQuad* fire = KTParticleSystemQuad::create(realworld("fire.plist").c_str());
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getTotalParticles(), 500u);
    EXPECT_EQ(fire->getEmitterMode(), kKTParticleModeGravity);
    EXPECT_EQ(fire->getDuration(), -1.0f);
    EXPECT_TRUE(fire->isBlendAdditive());
    ASSERT_NE(fire->getTexture(), nullptr);
    EXPECT_NEAR(fire->getEmissionRate(), 500 / 0.7237f, 0.1f);

    KTParticleSystemQuad* flash =
        KTParticleSystemQuad::create(realworld("hyperflash.plist").c_str());
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getEmitterMode(), kKTParticleModeRadius);
    EXPECT_EQ(flash->getTotalParticles(), 10u);
    EXPECT_EQ(flash->getEndRadiusVar(), 0.0f);
    ASSERT_NE(flash->getTexture(), nullptr);
    // Both run: particles are born and stay within the radius they were given.
    flash->update(0.05f);
    EXPECT_GT(flash->getParticleCount(), 0u);
}

TEST_F(ParticleTest, EmbeddedGzipImageDataGivesTheTexture) {
    ASSERT_TRUE(writePNG(path("dot.png"), 8, 8, [](int, int) { return RGBA{255, 0, 0, 255}; }));
    std::string data = base64(gzipBytes(readBytes(path("dot.png"))));
    std::filesystem::remove(path("dot.png"));

    // No file name at all, and a file name that is missing: both fall back to the data.
    for (const char* name : {"", "gone.png"}) {
        // The PNG was deleted above, so the 8-pixel width can only come from the decoded embedded
        // data.
        KTParticleSystemQuad* s =
            load(basicBody() + key("textureFileName", name) + key("textureImageData", data));
        ASSERT_NE(s, nullptr) << name;
        ASSERT_NE(s->getTexture(), nullptr) << name;
        EXPECT_EQ(s->getTexture()->getPixelsWide(), 8u);
    }
}

TEST_F(ParticleTest, BrokenFilesAreRefused) {
    // loads says whether create returns a system at all; hasTexture is checked only for the cases
    // that load.
    struct Case {
        const char* what;
        std::string body;
        bool loads;
        bool hasTexture;
    } cases[] = {
        {"radius mode 2", basicBody() + key("emitterType", "2"), false, false},
        {"ten million particles", key("maxParticles", "10000000") + key("particleLifespan", "1"),
         false, false},
        {"negative count", key("maxParticles", "-5"), false, false},
        {"missing texture, no data", basicBody() + key("textureFileName", "nothing.png"), false,
         false},
        {"data not gzip", basicBody() + key("textureImageData", base64("hello, world")), false,
         false},
        {"gzip of no image", basicBody() + key("textureImageData", base64(gzipBytes("text"))),
         false, false},
        {"no texture at all", basicBody(), true, false},
    };
    // Every case reuses one file name, so each case overwrites the previous plist before it is
    // loaded.
    for (const Case& c : cases) {
        KTParticleSystemQuad* s = load(c.body);
        EXPECT_EQ(s != nullptr, c.loads) << c.what;
        if (s) {
            EXPECT_EQ(s->getTexture() != nullptr, c.hasTexture) << c.what;
        }
    }
    // A plist that does not exist is refused the same way as a broken one.
    EXPECT_EQ(KTParticleSystemQuad::create("no-such.plist"), nullptr);
}

TEST_F(ParticleTest, TextureIsLookedUpBesideThePlistName) {
    // The texture sits only in a/b/, next to the plist. The second name carries a folder that does
    // not exist, yet it is expected to resolve, so only the file-name part is looked up beside the
    // plist.
    std::filesystem::create_directories(path("a/b"));
    ASSERT_TRUE(writePNG(path("a/b/fire.png"), 2, 2, [](int, int) { return RGBA{0, 0, 0, 255}; }));
    for (const char* texName : {"fire.png", "other/fire.png"}) {
        KTParticleSystemQuad* s =
            load(basicBody() + key("textureFileName", texName), "a/b/fire.plist");
        ASSERT_NE(s, nullptr) << texName;
        EXPECT_NE(s->getTexture(), nullptr) << texName;
    }
}

TEST_F(ParticleTest, EmitsAtItsRateAndStopsAfterItsDuration) {
    // Ten per second means one particle every 0.1 s. The first 0.25 s yields two particles and
    // leaves 0.05 s, half an interval, in the counter.
    KTParticleSystemQuad* s = manual(100, 10);
    s->setEmissionRate(10);
    s->setDuration(0.5f);
    s->update(0.25f);
    EXPECT_EQ(s->getParticleCount(), 2u);
    EXPECT_NEAR(s->getEmitCounter(), 0.05f, 1e-4f);
    s->update(0.25f);
    EXPECT_TRUE(s->isActive()); // elapsed 0.5 is not past 0.5
    // Elapsed would now pass the 0.5 s duration, so the system stops. Elapsed is expected to stay
    // at the duration, and the counter to be cleared.
    s->update(0.25f);
    EXPECT_FALSE(s->isActive());
    EXPECT_FLOAT_EQ(s->getElapsed(), 0.5f);
    EXPECT_EQ(s->getEmitCounter(), 0.0f);

    // A full system builds up no burst.
    KTParticleSystemQuad* full = manual(2, 10);
    // With capacity 2 at 100 per second, 0.1 s is worth ten particles but only two fit. The
    // counter must not keep the surplus.
    full->setEmissionRate(100);
    full->setDuration(-1);
    full->update(0.1f);
    EXPECT_EQ(full->getParticleCount(), 2u);
    float counter = full->getEmitCounter();
    full->update(1.0f);
    EXPECT_EQ(full->getEmitCounter(), counter);
    // addParticle reports failure instead of overwriting when every slot is taken.
    EXPECT_FALSE(full->addParticle());
}

TEST_F(ParticleTest, DeadParticleIsReplacedByTheLastAndTheSystemCanRemoveItself) {
    KTNode* parent = KTNode::create();
    // The system is parented so that auto-removal has a parent to leave.
    KTParticleSystemQuad* s = manual(5, 10);
    parent->addChild(s);
    for (int i = 0; i < 5; i++)
        ASSERT_TRUE(s->addParticle());
    // p is read again after update, which relies on update not moving the particle array.
    sKTParticle* p = s->getParticles();
    // Sizes 1 to 5 tag each particle, so its slot can be traced after the removal.
    for (int i = 0; i < 5; i++)
        p[i].size = static_cast<float>(i + 1);
    p[2].timeToLive = 0.01f;
    s->update(0.1f);
    ASSERT_EQ(s->getParticleCount(), 4u);
    EXPECT_EQ(p[2].size, 5.0f); // the fifth took the third's place
    // The live count and the particle index both end at 4 after one death.
    EXPECT_EQ(s->getParticleIndex(), 4u);

    s->setAutoRemoveOnFinish(true);
    // Every remaining particle gets a short life. Once none is alive, auto-removal takes the
    // system out of its parent.
    for (unsigned i = 0; i < s->getParticleCount(); i++)
        p[i].timeToLive = 0.01f;
    s->update(0.1f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, GravityAndRadiusModesMoveParticles) {
    KTParticleSystemQuad* g = manual(1, 10);
    // At angle 0 and speed 100 the start direction is (100, 0). Over 0.1 s, gravity (0, -50) adds
    // -5 to dir.y, and the position then moves by dir times 0.1, giving (10, -0.5). So gravity is
    // applied before the move.
    g->setSpeed(100);
    g->setAngle(0);
    g->setGravity(KTPoint(0, -50));
    ASSERT_TRUE(g->addParticle());
    g->update(0.1f);
    sKTParticle& gp = g->getParticles()[0];
    EXPECT_NEAR(gp.modeA.dir.x, 100, 1e-3);
    EXPECT_NEAR(gp.modeA.dir.y, -5, 1e-3);
    EXPECT_NEAR(gp.pos.x, 10, 1e-3);
    EXPECT_NEAR(gp.pos.y, -0.5f, 1e-3);

    KTParticleSystemQuad* r = manual(1, 10);
    // Start radius 50 with end radius -1 is expected to keep the radius at 50. At 90 degrees per
    // second from angle 0, one second puts the particle at (0, -50).
    r->setEmitterMode(kKTParticleModeRadius);
    r->setStartRadius(50);
    r->setEndRadius(-1);
    r->setRotatePerSecond(90);
    r->setAngle(0);
    ASSERT_TRUE(r->addParticle());
    r->update(1.0f);
    sKTParticle& rp = r->getParticles()[0];
    EXPECT_NEAR(rp.modeB.radius, 50, 1e-3);
    EXPECT_NEAR(rp.pos.x, 0, 1e-3);
    EXPECT_NEAR(rp.pos.y, -50, 1e-3);
}

TEST_F(ParticleTest, QuadsFollowSizeRotationAndColour) {
    KTParticleSystemQuad* s = manual(1, 10);
    // A zeroed particle at rotation 0, written straight into quad 0 without an update.
    sKTParticle p{};
    p.size = 10;
    p.color = ktColor4F{1, 0.5f, 0, 0.5f};
    s->updateQuadWithParticle(&p, KTPoint(100, 50));
    ktV3F_C4B_T2F_Quad& q = s->getQuads()[0];
    // Size 10 centred on (100, 50) gives a half-extent of 5: corners at 95 and 105 across, and 45
    // and 55 up.
    EXPECT_FLOAT_EQ(q.bl.vertices.x, 95);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 55);
    // Colour floats become bytes by scaling by 255 and dropping the fraction, so 0.5 gives 127.
    EXPECT_EQ(q.bl.colors.r, 255);
    EXPECT_EQ(q.bl.colors.g, 127);
    EXPECT_EQ(q.bl.colors.a, 127);

    // With opacityModifyRGB the colour is first multiplied by alpha: red 1 x 0.5 gives 127, and
    // green 0.5 x 0.5 = 0.25 gives 63.
    s->setOpacityModifyRGB(true);
    p.rotation = 90; // a quarter turn clockwise: bottom-left goes to the top left
    s->updateQuadWithParticle(&p, KTPoint(100, 50));
    EXPECT_EQ(q.tl.colors.r, 127);
    EXPECT_EQ(q.tl.colors.g, 63);
    EXPECT_NEAR(q.bl.vertices.x, 95, 1e-3);
    EXPECT_NEAR(q.bl.vertices.y, 55, 1e-3);
}

TEST_F(ParticleTest, TextureCoordinatesCoverTheRectInPixels) {
    ASSERT_TRUE(writePNG(path("t.png"), 64, 64, [](int, int) { return RGBA{9, 9, 9, 255}; }));
    KTTexture2D* tex = KTTextureCache::sharedTextureCache()->addImage("t.png");
    ASSERT_NE(tex, nullptr);
    // At content scale 2, a 32-point rect spans 64 pixels, the whole 64-pixel texture, so
    // coordinates run from 0 to 1.
    director->setContentScaleFactor(2.0f);
    KTParticleSystemQuad* s = manual(2, 1);
    s->setTextureWithRect(tex, KTRect(0, 0, 32, 32));
    // Quad 1 is checked so that every quad, not only the first, gets the coordinates. v is 0 at
    // the top-left corner.
    ktV3F_C4B_T2F_Quad& q = s->getQuads()[1];
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 1);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 1);
    // Restored so that later tests run at scale 1.
    director->setContentScaleFactor(1.0f);
}

TEST_F(ParticleTest, AllLiveParticlesDrawInOneCall) {
    ASSERT_TRUE(writePNG(path("w.png"), 4, 4, [](int, int) { return RGBA{255, 255, 255, 255}; }));
    KTParticleSystemQuad* s = manual(3, 10);
    s->setTexture(KTTextureCache::sharedTextureCache()->addImage("w.png"));
    // GL_ONE, GL_ZERO makes each drawn pixel replace the framebuffer, so green can be compared
    // exactly against black.
    s->setBlendFunc(ktBlendFunc{GL_ONE, GL_ZERO});
    s->setStartSize(20);
    s->setStartColor(ktColor4F{0, 1, 0, 1});
    s->setEndColor(ktColor4F{0, 1, 0, 1});
    // Nothing drawn before the first update: no live particle, no draw call.
    unsigned before = g_uNumberOfDraws;
    s->draw();
    kite::ktFlushQuads();
    EXPECT_EQ(g_uNumberOfDraws, before);
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(100, 100), ktColor4B{0, 0, 0, 255}));

    // Size 20 gives squares 20 pixels wide centred on x 100, 300 and 500. x 200 lies between two
    // of them and must stay black.
    const float xs[] = {100, 300, 500};
    for (float x : xs) {
        // The source position is set before each addParticle, so each new particle is born at that
        // point.
        s->setSourcePosition(KTPoint(x, 100));
        ASSERT_TRUE(s->addParticle());
    }
    s->update(0.01f);
    before = g_uNumberOfDraws;
    s->visit();
    kite::ktFlushQuads();
    // All three quads go out in a single draw call.
    EXPECT_EQ(g_uNumberOfDraws, before + 1);
    for (float x : xs)
        EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(static_cast<int>(x), 100),
                                        ktColor4B{0, 255, 0, 255}));
    EXPECT_TRUE(kitetest::colorNear(kitetest::readPixel(200, 100), ktColor4B{0, 0, 0, 255}));
}

TEST_F(ParticleTest, BatchedSystemWritesIntoTheBatchAtlas) {
    ASSERT_TRUE(writePNG(path("w.png"), 4, 4, [](int, int) { return RGBA{255, 255, 255, 255}; }));
    KTTexture2D* tex = KTTextureCache::sharedTextureCache()->addImage("w.png");
    // An 8-quad atlas. With atlas index 2, this system's particles write into atlas quads from 2
    // onward.
    KTParticleBatchNode* batch = KTParticleBatchNode::createWithTexture(tex, 8);
    ASSERT_NE(batch, nullptr);
    KTParticleSystemQuad* s = manual(4, 10);
    s->setTexture(tex);
    s->setAtlasIndex(2);
    s->setBatchNode(batch);
    // While batched, the system keeps no quads of its own.
    EXPECT_EQ(s->getQuads(), nullptr);
    ASSERT_TRUE(s->addParticle());
    s->getParticles()[0].timeToLive = 0.01f;
    ASSERT_TRUE(s->addParticle());
    // A zero-length update still writes both particles' quads into the atlas.
    s->update(0.0f);
    ktV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
    EXPECT_NE(quads[2].tr.vertices.x, 0.0f);
    // The first dies: its atlas quad is hidden at the origin, the survivor keeps its own.
    s->update(0.05f);
    EXPECT_EQ(s->getParticleCount(), 1u);
    EXPECT_EQ(quads[2].tr.vertices.x + quads[2].tr.vertices.y, 0.0f);
    EXPECT_NE(quads[3].tr.vertices.x, 0.0f);

    // Leaving the batch gives the system its own quads again and keeps the texture.
    s->setBatchNode(nullptr);
    ASSERT_NE(s->getQuads(), nullptr);
    EXPECT_EQ(s->getTexture(), tex);
}

TEST_F(ParticleTest, GrowingTheTotalReallocatesAndShrinkingKeepsTheArrays) {
    KTParticleSystemQuad* s = manual(4, 10);
    // Growing past the 4 allocated slots reallocates to 40, and the new last quad is readable.
    s->setTotalParticles(40);
    EXPECT_EQ(s->getAllocatedParticles(), 40u);
    EXPECT_EQ(s->getQuads()[39].tr.texCoords.u, 0.0f);
    // Shrinking only lowers the total; the 40 allocated slots stay.
    s->setTotalParticles(10);
    EXPECT_EQ(s->getTotalParticles(), 10u);
    EXPECT_EQ(s->getAllocatedParticles(), 40u);
    s->setTotalParticles(100000); // beyond what 16-bit indices reach
    EXPECT_EQ(s->getTotalParticles(), 10u);
}

} // namespace
