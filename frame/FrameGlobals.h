// Program-wide switches that the main frame keeps.
#pragma once

// Point input with the mouse (1) or not; toggled by the frame, read by the section views.
extern int g_bMouseInput;
// Boring input opens when a new site is created; kept in the profile by the frame.
extern int g_bBoringStartup;
