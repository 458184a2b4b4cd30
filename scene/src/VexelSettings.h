// Settings persistence helpers of the library: single settings kept as values under an open settings
// key, and window placements, named colours and floats kept as text entries of the running program's
// profile. Every number is C-locale text; floats are written with six decimals ("%f").
//
// Text forms:  float "%f";  named colour "%s %f %f %f %f" (name, red, green, blue, alpha);
//              window placement "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d".
// A colour name holding a blank no longer reads back as name and four numbers: names kept this way
// have no blanks.
//
// All functions return 1 on success and 0 on failure (the write functions of the profile return the
// profile's result); a failed read leaves its outputs unchanged.
#pragma once

#include "fw/Geometry.h"
#include "fw/Settings.h"
#include "fw/String.h"
#include "fw/Types.h"

// The window-placement record of the platform (44 bytes).
struct WINDOWPLACEMENT {
    UINT length = 0;
    UINT flags = 0;
    UINT showCmd = 0;
    CPoint ptMinPosition;
    CPoint ptMaxPosition;
    CRect rcNormalPosition;
};

// ---- values under an open settings key -----------------------------------------------------------

int ReadRegistryInt(const fw::SettingsKey& key, const char* name, int& out);
int WriteRegistryInt(fw::SettingsKey& key, const char* name, int value);
// The value is text of at most 64 bytes holding one number.
int ReadRegistryFloat(const fw::SettingsKey& key, const char* name, float& out);
int WriteRegistryFloat(fw::SettingsKey& key, const char* name, float value);
// The value is the colour text; the name goes to colorName, the components to rgba[0..3].
int ReadRegistryColor(const fw::SettingsKey& key, const char* name, float* rgba, CString& colorName);
int WriteRegistryColor(fw::SettingsKey& key, const char* name, const float* rgba, const char* colorName);

// ---- entries of the program's profile ------------------------------------------------------------
// Without an application profile (fw::GetAppProfile) every function returns 0.

// Fills the placement (length 44) from exactly ten numbers.
int ReadWindowPlacement(WINDOWPLACEMENT& placement, const char* section, const char* entry);
int WriteWindowPlacement(const WINDOWPLACEMENT& placement, const char* section, const char* entry);
int ReadProfileColor(CString& colorName, float* rgba, const char* section, const char* entry);
int WriteProfileColor(const char* colorName, const float* rgba, const char* section, const char* entry);
int ReadProfileFloat(float& out, const char* section, const char* entry);
int WriteProfileFloat(float value, const char* section, const char* entry);

