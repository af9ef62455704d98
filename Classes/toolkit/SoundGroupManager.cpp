/*
 * A lazily made singleton maps group numbers to lists of effect ids and plays one member per
 * request, chosen at random or by a turn counter shared across groups; purgeInstance deletes it,
 * so the next getInstance rebuilds the groups with the counter at zero.
 */
#include "Classes/toolkit/SoundGroupManager.h"

#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/SoundSettings.h"

namespace {

SoundGroupManager* s_instance = nullptr;

} // namespace

SoundGroupManager* SoundGroupManager::getInstance() {
    if (!s_instance)
        s_instance = new SoundGroupManager();
    return s_instance;
}

void SoundGroupManager::purgeInstance() {
    delete s_instance;
    s_instance = nullptr;
}

SoundGroupManager::SoundGroupManager() {
    initGroups();
}

void SoundGroupManager::initGroups() {
    m_turn = 0;
    addGroup(GROUP_STAMPEDE, {EFT_STAMPEDE_1, EFT_STAMPEDE_2, kSoundGroupEnd});
    addGroup(GROUP_AFTER_DEATH, {EFT_AFTER_DEATH_1, EFT_AFTER_DEATH_2, kSoundGroupEnd});
    addGroup(GROUP_CLICK_START_GAME,
             {EFT_CLICK_START_GAME_1, EFT_CLICK_START_GAME_2, kSoundGroupEnd});
    addGroup(GROUP_PURCHASE_SUCCEED, {EFT_PURCHASE_SUCCEED_1, EFT_PURCHASE_SUCCEED_2,
                                      EFT_PURCHASE_SUCCEED_3, kSoundGroupEnd});
}

void SoundGroupManager::addGroup(int group, std::initializer_list<int> effects) {
    std::vector<int> list;
    for (int e : effects) {
        // Ids after the first end marker are dropped.
        if (e == kSoundGroupEnd)
            break;
        list.push_back(e);
    }
    m_groups.emplace(group, std::move(list));
}

void SoundGroupManager::playGroupEffect(int mode, int group) {
    // Returning here when sound is off leaves the turn counter unmoved.
    if (!SoundSettings::get()->getIsSoundOn())
        return;
    auto found = m_groups.find(group);
    if (found == m_groups.end() || found->second.empty())
        return;
    const std::vector<int>& list = found->second;
    const int size = static_cast<int>(list.size());
    int position;
    if (mode == kModeRandom) {
        position = GameTools::getInstance()->randomInt(0, size - 1);
    } else if (mode == kModeInTurn) {
        // Example: a two-effect group from turn 0 plays positions 0, 1, then wraps to 0; moving to
        // a three-effect group at turn 2 plays position 2 next.
        if (++m_turn > size)
            m_turn = 1;
        position = m_turn - 1;
    } else {
        return;
    }
    const int effect = list[position];
    if (effect != kSoundGroupEnd)
        AudioManager::getInstance()->playEffect(static_cast<MUSIC_EFT_ID>(effect));
}
