#pragma once

// Tells the player, once per launch, that the save cannot be written: a message popup on the
// main menu or the ready screen, the first of them on stage after a write failed. Other screens
// (the opening, a run) are left alone; the notice waits for a menu.
namespace SaveNotice {

// Checks once a frame on the director's scheduler (scheduling twice changes nothing).
void install();
// Shows the notice when it is due and a menu screen is on stage; true when it was shown.
bool showIfDue();

} // namespace SaveNotice
