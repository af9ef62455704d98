// The tutorial's tip pictures are drawn from the resource manifests: each says what its lesson
// asks of the player, with the game's only input (a touch down and up: jump, hold to go higher
// and glide), never a move the game does not have.
#include <gtest/gtest.h>

#include "run/TeachTipWords.h"

TEST(TeachTipPictures, EachTipSaysWhatItsLessonAsks) {
    const std::map<std::string, std::string> texts = teachtips::tipWords();
    ASSERT_FALSE(texts.empty()) << "SKYRUN_RESGEN_MANIFESTS names no manifests with the tips";
    // The lesson of each picture and the words that say it.
    const struct {
        const char* picture;
        const char* lesson;
        const char* says;
    } lessons[] = {
        {"tip1.png", "a row of low obstacles: tap to jump", "点击"},
        {"tip2.png", "a mixed shape: hold to jump higher and glide", "按住"},
        {"tip3.png", "knock a character down by landing on it", "踩倒"},
        {"tip3.png", "... and be hit by none", "别被撞"},
        {"tip4.png", "the kind-10 character: stomp it to ride it", "骑"},
        {"tip_try.png", "the lesson again", "再试"},
        {"tip6.png", "a low obstacle: jump it", "跳过"},
        {"tip7.png", "a high obstacle: hold to jump higher", "按住"},
        {"tip8.png", "the progress bar fills with coins", "进度条"},
        {"tip9.png", "the flight: hold to rise, let go to sink", "松开"},
        {"tip10.png", "the guided first relive: touch continue", "继续"},
    };
    for (const auto& lesson : lessons) {
        ASSERT_EQ(texts.count(lesson.picture), 1u) << lesson.picture;
        EXPECT_NE(texts.at(lesson.picture).find(lesson.says), std::string::npos)
            << lesson.picture << " (" << lesson.lesson << ") reads " << texts.at(lesson.picture);
    }
    // Swipes, slides, double jumps and attacks are not the game's moves.
    for (const auto& [picture, text] : texts) {
        for (const char* move : {"滑动", "滑铲", "下滑", "二段跳", "攻击", "子弹"})
            EXPECT_EQ(text.find(move), std::string::npos) << picture << " reads " << text;
    }
}
