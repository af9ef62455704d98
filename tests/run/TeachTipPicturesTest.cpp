// The tutorial's tip pictures are drawn from the resource manifests: each says what its lesson
// asks of the player, with the game's only input (a touch down and up: jump, hold to go higher
// and glide), never a move the game does not have.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The words of each picture in the tutorial's folder, as the manifests give them.
std::map<std::string, std::string> tipTexts() {
    std::map<std::string, std::string> texts;
    const char* folder = std::getenv("SKYRUN_RESGEN_MANIFESTS");
    if (!folder)
        return texts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::string line;
        bool inFolder = false;
        while (std::getline(in, line)) {
            if (line.rfind("folder ", 0) == 0) {
                inFolder = line.find("images/Scene/TeachFlow/") != std::string::npos;
                continue;
            }
            const size_t quote = line.find('"');
            if (!inFolder || quote == std::string::npos)
                continue;
            std::istringstream words(line);
            std::string name;
            words >> name;
            texts[name] = line.substr(quote + 1, line.rfind('"') - quote - 1);
        }
    }
    return texts;
}

} // namespace

TEST(TeachTipPictures, EachTipSaysWhatItsLessonAsks) {
    const std::map<std::string, std::string> texts = tipTexts();
    ASSERT_FALSE(texts.empty()) << "SKYRUN_RESGEN_MANIFESTS names no manifests with the tips";
    // The lesson of each picture and the words that say it.
    const struct {
        const char* picture;
        const char* lesson;
        const char* says;
    } lessons[] = {
        {"tip1.png", "a row of low obstacles: tap to jump", "点击"},
        {"tip2.png", "a mixed shape: hold to jump higher and glide", "按住"},
        {"tip3.png", "knock characters down by landing on them", "踩"},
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
