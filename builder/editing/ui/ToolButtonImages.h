#pragma once
// The image-only buttons of the chain and copy windows: Reset (347), Compute (348), Back (349) and
// New (350), drawn here where the image store has none; the tooltip keeps the button's text.

class wxButton;

inline constexpr unsigned kResetImage = 347, kComputeImage = 348, kBackImage = 349, kNewImage = 350;

// Makes the four images where none are installed.
void EnsureToolButtonImages();
// The button shows image `id` instead of its text, which becomes its tooltip.
void SetToolButtonImage(wxButton* button, unsigned id);
