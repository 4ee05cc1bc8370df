#pragma once
// Names of the stub's own resources, shared by its resource script and the
// code that loads them.
#define SFX_DEFAULT_ICON "DEFAULT_ICON"
#define SFX_HAND_CURSOR "HAND_CURSOR"
