// The audio component plays what its record names through the audio engine (null device).
#include "kitetest/AudioFixture.h"

#include <rapidjson/document.h>

#include "audio/backend/AudioEngine.h"
#include "audio/backend/KAAudioManager.h"
#include "audio/backend/KALongAudioSource.h"
#include "extensions/editor/Components/KTComAudio.h"

using namespace kite::extension;

namespace {

// Sets the resource root to the fixture's folder and writes two tone files there, which the
// records then name by relative path.
class AudioComponentTest : public audiotest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        kite::KTFileUtilsLinux::setResourceRoot(dir);
        tone("song.wav", 2.0);
        tone("click.wav", 0.5);
    }
    // One member document is reused, so each call overwrites the record the previous call parsed.
    bool serialize(KTComAudio* com, const char* json) {
        doc.Parse(json);
        return com->serialize(&doc);
    }
    // Gives access to the backend engine, so the tests can check the state that the component's
    // calls reached.
    static KiteAudio::backend::AudioEngine* back() {
        return KiteAudio::backend::AudioEngine::sharedEngine();
    }
    rapidjson::Document doc;
};

} // namespace

TEST_F(AudioComponentTest, BackgroundRecordPlaysTheMusicWithTheRecordsLoopFlag) {
    KTComAudio* com = KTComAudio::create();
    ASSERT_NE(com, nullptr);
    EXPECT_STREQ(com->getName(), "KTComAudio");
    EXPECT_TRUE(serialize(com, R"({"classname": "KTBackgroundAudio", "loop": 1,
                                   "fileData": {"path": "song.wav", "resourceType": 0}})"));
    // A relative path in the record is resolved against the resource root.
    EXPECT_EQ(std::string(com->getFile()), dir + "/song.wav");
    EXPECT_TRUE(com->isLoop());
    EXPECT_TRUE(back()->isBackgroundMusicPlaying());
    // The record's loop flag of 1 maps to -1 loops on the backend, meaning endless play. The
    // record below, without the flag, maps to 0.
    EXPECT_EQ(back()->audioManager()->backgroundMusic()->numberOfLoops(), -1);

    // "loop" inside the file data is not the record's: the music plays once.
    KTComAudio* once = KTComAudio::create();
    EXPECT_TRUE(serialize(once, R"({"classname": "KTBackgroundAudio",
                                    "fileData": {"path": "song.wav", "resourceType": 0, "loop": 1}})"));
    EXPECT_FALSE(once->isLoop());
    EXPECT_EQ(back()->audioManager()->backgroundMusic()->numberOfLoops(), 0);

    // Leaving the stage stops the music, whoever started it.
    once->onExit();
    EXPECT_FALSE(back()->isBackgroundMusicPlaying());
    // Music and an effect are started directly through the engine, not through a component. The
    // check after onExit covers only the music.
    KiteAudio::AudioEngine::sharedEngine()->playBackgroundMusic("song.wav", true);
    KiteAudio::AudioEngine::sharedEngine()->playEffect("click.wav", true);
    com->onExit();
    EXPECT_FALSE(back()->isBackgroundMusicPlaying());
}

TEST_F(AudioComponentTest, EffectRecordPreloadsOnlyAndOtherRecordsAreRefused) {
    KTComAudio* com = KTComAudio::create();
    EXPECT_TRUE(serialize(com, R"({"classname": "KTComAudio", "name": "steps",
                                   "fileData": {"path": "click.wav", "resourceType": 0}})"));
    EXPECT_STREQ(com->getName(), "steps");
    EXPECT_EQ(std::string(com->getFile()), dir + "/click.wav");
    EXPECT_FALSE(com->isLoop());
    EXPECT_FALSE(back()->isBackgroundMusicPlaying());
    // An effect record leaves no music playing, yet the backend already holds a sound source for
    // the file, which shows it was loaded ahead of play.
    EXPECT_NE(back()->soundSourceForFile((dir + "/click.wav").c_str()), nullptr);

    KTComAudio* other = KTComAudio::create();
    // The classname is refused, but it still becomes the component's name, so the name is taken
    // before the classname is checked.
    EXPECT_FALSE(serialize(other, R"({"classname": "KTSprite",
                                     "fileData": {"path": "click.wav", "resourceType": 0}})"));
    EXPECT_STREQ(other->getName(), "KTSprite");
    // Kind 1 paths, an empty fileData and a null record are all refused. After these refusals the
    // component still names no file.
    EXPECT_FALSE(serialize(other, R"({"classname": "KTComAudio",
                                     "fileData": {"path": "click.wav", "resourceType": 1}})"));
    EXPECT_FALSE(serialize(other, R"({"classname": "KTComAudio", "fileData": {}})"));
    EXPECT_FALSE(other->serialize(nullptr));
    EXPECT_STREQ(other->getFile(), "");
}
