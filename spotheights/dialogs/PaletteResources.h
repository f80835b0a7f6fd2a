// The resources of the spot-height main dialog that a resource script would
// hold: the tab images, the big icon, the menu and the two-button tool bar.
#pragma once

#include "platform/win/WinTypes.h"

// Ids of the palette's resources and of the commands they carry.
enum PaletteResourceId : UINT {
  kPaletteMenu = 135,
  kPaletteToolBar = 136,
  kPaletteTabImages = 3025,
  kPaletteIcon = 3014,
  kCmdLoadSettings = 3033,
  kCmdSaveSettings = 3034,
  kCmdAbout = 3038,
  kCmdHelp = 9,
  kCmdViewToolbar = 0xE800,
  kCmdTabsWithIcons = 33771,
  kCmdTabsTextOnly = 33772,
};

// Registers the resources for the module instance (nullptr: the program).
void registerPaletteResources(HINSTANCE module);
