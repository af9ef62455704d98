/*
 * Builds a fresh KASoundEngine in each SetUp, with a 2 s tone in buffer 0, and releases it in
 * TearDown. The tests cover the rotation over 32 sources, source groups and bad ids, and the
 * growth of the buffer table. They also cover master gain and mute, sound sources that hold a
 * source, the file buffer manager and asynchronous loading. A play returns a handle from which
 * sourceIdOfHandle reads the source, and the source's state is then read from OpenAL directly.
 */
#include "kitetest/AudioFixture.h"
#include "kitetest/LogCapture.h"
#include "audio/backend/KAAudioDecoding.h"
#include "audio/backend/KABufferLoadRequest.h"
#include "audio/backend/KABufferManager.h"
#include "audio/backend/KANotificationCenter.h"
#include "audio/backend/KASoundEngine.h"
#include "audio/backend/KASoundSource.h"

#include <AL/al.h>

#include <algorithm>
#include <atomic>
#include <set>

using namespace KiteAudio;
using audiotest::AudioFixture;

namespace {

class SoundEngineTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        engine = new KASoundEngine();
        ASSERT_TRUE(engine->init());
        long2s = tone("long.wav", 2.0);
        ASSERT_TRUE(engine->loadBuffer(0, long2s));
    }
    void TearDown() override {
        engine->release();
        AudioFixture::TearDown();
    }
    // Asks OpenAL for the state of the source behind a handle, bypassing the engine.
    ALint state(uint32_t handle) {
        ALint s = 0;
        alGetSourcei(KASoundEngine::sourceIdOfHandle(handle), AL_SOURCE_STATE, &s);
        return s;
    }
    KASoundEngine* engine = nullptr;
    std::string long2s;
};

TEST_F(SoundEngineTest, ThirtyThreePlaysRotateThroughTheThirtyTwoSources) {
    ASSERT_EQ(engine->sourceTotal(), 32);
    ASSERT_TRUE(engine->getGainWorks());
    std::vector<uint32_t> handles;
    for (int i = 0; i < 33; ++i)
        handles.push_back(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false));
    std::set<uint32_t> sources;
    for (int i = 0; i < 32; ++i) {
        ASSERT_NE(handles[i], kKASoundSilenced);
        ASSERT_NE(handles[i], kKASoundNoSource);
        // Plays take the sources in table order: the i-th play lands on the i-th source.
        EXPECT_EQ(KASoundEngine::sourceIdOfHandle(handles[i]), engine->sourceIdAt(i));
        sources.insert(KASoundEngine::sourceIdOfHandle(handles[i]));
    }
    EXPECT_EQ(sources.size(), 32u);
    // The 33rd cuts the first: same source, but the first handle no longer reaches it.
    EXPECT_EQ(KASoundEngine::sourceIdOfHandle(handles[32]),
              KASoundEngine::sourceIdOfHandle(handles[0]));
    // The handles differ although the source is the same, so a handle carries more than the source
    // id.
    EXPECT_NE(handles[32], handles[0]);
    // Stopping through the stale first handle must leave the 33rd sound playing.
    engine->stopSound(handles[0]);
    EXPECT_EQ(state(handles[32]), AL_PLAYING);
    engine->pauseSound(handles[32]);
    EXPECT_EQ(state(handles[32]), AL_PAUSED);
    engine->resumeSound(handles[32]);
    EXPECT_EQ(state(handles[32]), AL_PLAYING);
    engine->stopSound(handles[32]);
    EXPECT_EQ(state(handles[32]), AL_STOPPED);
    // Resume only continues a paused sound; ids that are no source of the engine do nothing.
    engine->resumeSound(handles[32]);
    EXPECT_EQ(state(handles[32]), AL_STOPPED);
    engine->stopSound(kKASoundNoSource);
    engine->stopSound(12345);
    EXPECT_EQ(state(handles[1]), AL_PLAYING);
}

TEST_F(SoundEngineTest, GroupsSilenceRefuseAndNeverReachPastTheTable) {
    const int sizes[] = {2, 30};
    // 2 + 30 uses exactly the 32 sources; 20 + 20 needs 40 and is refused, and the earlier two
    // groups stay.
    ASSERT_TRUE(engine->defineSourceGroups(sizes, 2));
    const int tooMany[] = {20, 20};
    EXPECT_FALSE(engine->defineSourceGroups(tooMany, 2));
    EXPECT_EQ(engine->sourceGroupTotal(), 2u);

    engine->setSourceGroupNonInterruptible(0, true);
    uint32_t a = engine->playSound(0, 0, 1, 0, 1, false);
    uint32_t b = engine->playSound(0, 0, 1, 0, 1, false);
    EXPECT_NE(KASoundEngine::sourceIdOfHandle(a), KASoundEngine::sourceIdOfHandle(b));
    // Group 0 has two sources and is non-interruptible, so a third play is refused instead of
    // cutting one.
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kKASoundNoSource);
    engine->stopSound(a);
    // Stopping the first play frees its source for the next play in the group.
    EXPECT_EQ(KASoundEngine::sourceIdOfHandle(engine->playSound(0, 0, 1, 0, 1, false)),
              KASoundEngine::sourceIdOfHandle(a));

    engine->setSourceGroupEnabled(1, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(1));
    EXPECT_EQ(engine->playSound(0, 1, 1, 0, 1, false), kKASoundSilenced);
    engine->setSourceGroupEnabled(1, false);
    EXPECT_NE(engine->playSound(0, 1, 1, 0, 1, false), kKASoundSilenced);

    // Bad group and sound ids.
    EXPECT_EQ(engine->playSound(0, 2, 1, 0, 1, false), kKASoundNoSource);
    EXPECT_EQ(engine->playSound(0, -1, 1, 0, 1, false), kKASoundNoSource);
    EXPECT_EQ(engine->playSound(-1, 0, 1, 0, 1, false), kKASoundSilenced);
    EXPECT_EQ(engine->playSound(5, 0, 1, 0, 1, false), kKASoundSilenced); // empty buffer
    EXPECT_EQ(engine->playSound(1000, 0, 1, 0, 1, false), kKASoundSilenced);
    EXPECT_FALSE(engine->sourceGroupEnabled(7));
    engine->stopSourceGroup(9);
    EXPECT_FALSE(engine->unloadBuffer(-3));
    EXPECT_EQ(engine->bufferDurationInSeconds(500), -1.0f);
}

TEST_F(SoundEngineTest, BufferTableGrowsInStepsOfSixteen) {
    KADecodedSound s = KADecodeAudioFile(tone("short.wav", 0.1));
    const int size = static_cast<int>(s.data.size());
    // The table grows to the next multiple of 16 above the id. Id 64 needs 65 slots and gets 80;
    // id 95 fits in 96; id 128 needs 129 slots and gets 144.
    EXPECT_EQ(engine->bufferTotal(), 64);
    ASSERT_TRUE(engine->loadBufferFromData(64, s.data.data(), s.format, size, s.rate));
    EXPECT_EQ(engine->bufferTotal(), 80);
    ASSERT_TRUE(engine->loadBufferFromData(95, s.data.data(), s.format, size, s.rate));
    EXPECT_EQ(engine->bufferTotal(), 96);
    ASSERT_TRUE(engine->loadBufferFromData(128, s.data.data(), s.format, size, s.rate));
    EXPECT_EQ(engine->bufferTotal(), 144);
    EXPECT_FALSE(engine->loadBufferFromData(-1, s.data.data(), s.format, size, s.rate));
    EXPECT_FALSE(engine->loadBufferFromData(3, nullptr, s.format, size, s.rate));
    // The failed load leaves id 3 without a size, which reads as -1.
    EXPECT_EQ(engine->bufferSizeInBytes(3), -1); // failed

    // 88200 bytes of mono 16-bit at 44100 Hz last one second.
    std::vector<unsigned char> second(88200, 0);
    // 88200 bytes ÷ (2 bytes × 44100 Hz) = 1 s.
    ASSERT_TRUE(engine->loadBufferFromData(7, second.data(), AL_FORMAT_MONO16, 88200, 44100));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(7), 1.0f);
    EXPECT_EQ(engine->bufferFrequencyInHertz(7), 44100);
    // Unloading stops what plays it and leaves an empty buffer.
    uint32_t h = engine->playSound(7, 0, 1, 0, 1, true);
    EXPECT_EQ(state(h), AL_PLAYING);
    EXPECT_TRUE(engine->unloadBuffer(7));
    EXPECT_EQ(state(h), AL_STOPPED);
    EXPECT_FALSE(engine->validateBufferId(7));
    EXPECT_EQ(engine->bufferDurationInSeconds(7), -1.0f);
}

TEST_F(SoundEngineTest, MuteKeepsTheGainAndPitchPanGainReachTheSource) {
    engine->setMasterGain(0.8f);
    engine->setMute(true);
    ALfloat listener = 1;
    alGetListenerf(AL_GAIN, &listener);
    // Mute zeroes the listener gain while the master gain is kept.
    EXPECT_EQ(listener, 0.0f);
    engine->setMasterGain(0.5f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.5f);
    // A gain set while muted is remembered. Muting twice and unmuting once brings back 0.5, so
    // mute does not stack.
    engine->setMute(true);
    engine->setMute(false);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.5f);

    // The arguments are buffer, group, pitch, pan, gain and loop, as the reads below confirm. The
    // pan shows as the x of the source's position.
    uint32_t h = engine->playSound(0, 0, 1.5f, -0.5f, 0.25f, true);
    const ALuint s = KASoundEngine::sourceIdOfHandle(h);
    ALfloat pitch = 0, gain = 0, pos[3] = {};
    ALint looping = 0;
    alGetSourcef(s, AL_PITCH, &pitch);
    alGetSourcef(s, AL_GAIN, &gain);
    alGetSourcefv(s, AL_POSITION, pos);
    alGetSourcei(s, AL_LOOPING, &looping);
    EXPECT_FLOAT_EQ(pitch, 1.5f);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    EXPECT_FLOAT_EQ(pos[0], -0.5f);
    EXPECT_EQ(looping, AL_TRUE);

    // Disabling stops the playing sound and silences later plays.
    engine->setEnabled(false);
    EXPECT_EQ(state(h), AL_STOPPED);
    EXPECT_EQ(engine->playSound(0, 0, 1, 0, 1, false), kKASoundSilenced);
}

TEST_F(SoundEngineTest, SoundSourcesLockTheirSourceWhileTheyLive) {
    KASoundSource* held = engine->soundSourceForSound(0, 0);
    ASSERT_NE(held, nullptr);
    held->retain();
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(KASoundEngine::sourceIdOfHandle(engine->playSound(0, 0, 1, 0, 1, false)),
                  held->sourceId());
    EXPECT_TRUE(held->play());
    EXPECT_TRUE(held->isPlaying());
    EXPECT_FLOAT_EQ(held->durationInSeconds(), 2.0f);

    held->setGain(0.6f);
    held->setMute(true);
    // A gain set while muted is stored, and it reaches OpenAL on unmute.
    held->setGain(0.3f); // kept for the unmute
    EXPECT_FLOAT_EQ(held->gain(), 0.3f);
    held->setMute(false);
    ALfloat gain = 0;
    alGetSourcef(held->sourceId(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.3f);

    held->setEnabled(false);
    EXPECT_FALSE(held->isPlaying());
    EXPECT_FALSE(held->play());
    const uint32_t id = held->sourceId();
    held->release();
    // The release balances the retain, and popping the pool drains its autoreleased objects, so
    // the source is freed before the rotation check.
    kite::KTPoolManager::sharedPoolManager()->pop();
    // Released: the rotation may hand the source out again.
    bool seen = false;
    // Thirty-two plays cover the whole rotation, so a freed source must come up.
    for (int i = 0; i < 32; ++i)
        seen |= KASoundEngine::sourceIdOfHandle(engine->playSound(0, 0, 1, 0, 1, false)) == id;
    EXPECT_TRUE(seen);
}

TEST_F(SoundEngineTest, BufferManagerDecodesEachFileOnceAndRecyclesIds) {
    KABufferManager manager(engine);
    std::string a = tone("a.wav", 0.1), b = tone("b.wav", 0.1), bad = dir + "/bad.wav";
    // With false, bufferForFile only looks the file up, so an unknown file gives kKABufferNone.
    EXPECT_EQ(manager.bufferForFile(a, false), kKABufferNone);
    const int idA = manager.bufferForFile(a, true);
    EXPECT_EQ(idA, 0);
    EXPECT_EQ(manager.bufferForFile(a, true), idA);
    // Paths are compared as given: the "./" form becomes a second entry with id 1.
    EXPECT_EQ(manager.bufferForFile(dir + "/./a.wav", true), 1); // another name, another entry
    // A failure gives its id back, says so in one log line each time, and is not remembered:
    // once the file appears the next request loads it, into the id the failure gave back.
    kitetest::captureLog();
    EXPECT_EQ(manager.bufferForFile(bad, true), kKABufferNone);
    EXPECT_EQ(manager.bufferForFile(bad, true), kKABufferNone);
    const std::string log = kitetest::capturedLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("bad.wav"), std::string::npos) << log;
    kitetest::writeTone(bad, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.1);
    // The file now exists and takes id 2, which both failures had handed back.
    EXPECT_EQ(manager.bufferForFile(bad, true), 2);
    EXPECT_EQ(manager.bufferForFile(b, true), 3);
    // Both tones are 0.1 s long in the same format, so their buffers are the same size.
    EXPECT_EQ(engine->bufferSizeInBytes(2), engine->bufferSizeInBytes(3));
    // Releasing frees the id for the next file.
    manager.releaseBufferForFile(a);
    EXPECT_EQ(manager.bufferForFile(a, false), kKABufferNone);
    EXPECT_EQ(manager.bufferForFile(b, true), 3);
    // The id that a's release freed goes to the next new file.
    EXPECT_EQ(manager.bufferForFile(tone("c.wav", 0.1), true), idA);
}

} // namespace

namespace {

TEST_F(SoundEngineTest, AsynchronousLoadsRiseToOneThenPost) {
    std::vector<KABufferLoadRequest*> requests;
    for (int i = 0; i < 4; ++i) {
        // Four requests for buffer ids 10 to 13, each with its own tone file.
        auto* r = new KABufferLoadRequest(10 + i, tone("r" + std::to_string(i) + ".wav", 0.1));
        r->autorelease();
        requests.push_back(r);
    }
    std::atomic<int> posts{0};
    // The observer counts the completion posts; it is removed at the end because it captures a
    // local by reference.
    const int token = KANotificationCenter::defaultCenter()->addObserver(kKAN_AsynchLoadComplete,
                                                                         [&posts] { ++posts; });
    engine->loadBuffersAsynchronously(requests);
    // Waits for the loader thread, so the progress and the post count are final.
    engine->joinLoader();
    EXPECT_EQ(engine->asynchLoadProgress(), 1.0f);
    EXPECT_EQ(posts.load(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(engine->validateBufferId(10 + i));
    // An empty list still posts completion once.
    engine->loadBuffersAsynchronously({});
    engine->joinLoader();
    EXPECT_EQ(posts.load(), 2);
    KANotificationCenter::defaultCenter()->removeObserver(token);
}

} // namespace
