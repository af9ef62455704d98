#pragma once

// Joins the game's screen families that may not include each other (the menus and the in-run
// screens): each gets the other's scenes here, at launch. Tests that play the whole game call it
// as the application does.
void installGameLinks();
