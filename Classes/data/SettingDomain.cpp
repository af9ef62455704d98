/*
 * Hooks the sound switches to the save: registerRows adds readers tagged with this record, and the
 * destructor drops them and clears SoundSettings only if it still points here.
 */
#include "Classes/data/SettingDomain.h"

#include <string>

#include "Classes/data/SaveDatabase.h"

SettingDomain::~SettingDomain() {
    SaveDatabase::removeRowReaders(this);
    if (SoundSettings::get() == this)
        SoundSettings::set(nullptr);
}

void SettingDomain::registerRows() {
    // A switch is on only for exactly "1".
    SaveDatabase::setRowReader(
        DB_MUSIC_ON, [this](const std::string& value) { setIsMusicOn(value == "1"); }, this);
    SaveDatabase::setRowReader(
        DB_SOUND_ON, [this](const std::string& value) { setIsSoundOn(value == "1"); }, this);
}
