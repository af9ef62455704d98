#pragma once

// Puts the run into the run scene: installs the map layer's creator and the hero's run coins in
// RunSceneHooks, and loads what a run shows (the armatures, sprite sheets and item table) when
// the opening scene has not.
namespace RunScene {

void install();
// Loads the run's armatures, sheets and item table (what is loaded already stays).
void loadResources();
// Reads an armature export unless its armature is loaded already.
void loadArmature(const char* name, const char* exportJson);
// Deletes every message still waiting for the map or the sky duel.
void clearRunQueues();

} // namespace RunScene
