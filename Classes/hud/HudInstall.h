#pragma once

// Puts the in-run screens into the run scene (the information layer and the heads-up display)
// and links the display to the run. The application calls it once at launch; tests call it too.
void installHud();
