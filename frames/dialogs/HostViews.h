// The host's command line and current viewport as the frame dialogs use
// them while the user picks in the drawing.
#pragma once

// Runs one word on the host's command line (_.PSPACE, _.MSPACE, ...).
void runHostCommand(const char* word);
// The current viewport number (CVPORT); 1 when the host gives none.
short currentViewport();
// Makes the viewport of that number current (CVPORT).
void setCurrentViewport(short number);
