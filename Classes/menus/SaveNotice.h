#pragma once

// Tells the player, once per launch, what became of the save: that the file found at start-up was
// damaged and set aside, or that the save cannot be written. A message popup on the main menu or
// the ready screen, the first of them on stage after the save said so. Other screens (the opening,
// a run) are left alone; the notice waits for a menu.
namespace SaveNotice {

// Checks once a frame on the director's scheduler (scheduling twice changes nothing).
void install();
// Shows a notice when one is due, none is on show and a menu screen is on stage; true when it
// was shown.
bool showIfDue();

} // namespace SaveNotice
