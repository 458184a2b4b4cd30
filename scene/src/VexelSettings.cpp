/*
 * Converts numbers, named colours and window placements to text and back, and stores them under a
 * settings key or in the program's profile. The build and parse helpers are shared by both stores,
 * so a float or colour has the same text in either. Parsing fills local variables first and copies
 * them out once the complete form was read. Integers are the exception: they go to the settings
 * key as a DWORD, without text.
 */
#include "VexelSettings.h"

#include "fw/NumText.h"
#include "fw/Profile.h"

// Three 4-byte numbers, two points of 8 bytes and a rectangle of 16 make 44. An added field or
// padding stops the build here.
static_assert(sizeof(WINDOWPLACEMENT) == 44, "the placement record keeps the platform's layout");

namespace {

// Enough for any finite float: the largest has 39 digits before the point, which with a sign, the
// point and six decimals makes 47 characters.
constexpr size_t kFloatValueBytes = 64;

// Texts are built as dynamic strings: a colour name of any length fits.
CString FloatText(float value)
{
    // Six decimals are fixed, so 0.1 is stored as "0.100000" and a value as small as 0.0000001
    // comes back as zero.
    CString text;
    text.Format("%f", value);
    return text;
}

CString ColorText(const char* colorName, const float* rgba)
{
    CString text;
    text.Format("%s %f %f %f %f", colorName ? colorName : "", rgba[0], rgba[1], rgba[2], rgba[3]);
    return text;
}

CString PlacementText(const WINDOWPLACEMENT& p)
{
    CString text;
    // The length field is left out, as it is always the record's size. The order of the ten
    // numbers must match the one in ParsePlacement.
    text.Format("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCmd, p.ptMinPosition.x, p.ptMinPosition.y,
                p.ptMaxPosition.x, p.ptMaxPosition.y, p.rcNormalPosition.left, p.rcNormalPosition.top,
                p.rcNormalPosition.right, p.rcNormalPosition.bottom);
    return text;
}

// The outputs are written only when every field of the form was read.
int ParseFloat(const char* text, float& out)
{
    float v = 0;
    if (fw::ScanC(text, "%f", &v) != 1)
        return 0;
    out = v;
    return 1;
}

int ParseColor(const char* text, float* rgba, CString& colorName)
{
    CString name;
    float v[4] = {};
    // Five fields count: the name and four components. With fewer, neither the name nor any
    // component reaches the caller.
    if (fw::ScanC(text, "%s %f %f %f %f", &name, &v[0], &v[1], &v[2], &v[3]) != 5)
        return 0;
    colorName = name;
    for (int i = 0; i < 4; ++i)
        rgba[i] = v[i];
    return 1;
}

int ParsePlacement(const char* text, WINDOWPLACEMENT& placement)
{
    WINDOWPLACEMENT p;
    if (fw::ScanC(text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &p.flags, &p.showCmd, &p.ptMinPosition.x,
                  &p.ptMinPosition.y, &p.ptMaxPosition.x, &p.ptMaxPosition.y, &p.rcNormalPosition.left,
                  &p.rcNormalPosition.top, &p.rcNormalPosition.right, &p.rcNormalPosition.bottom) != 10)
        return 0;
    // The text carries no length, so it is set here before the record is handed over.
    p.length = sizeof(WINDOWPLACEMENT);
    placement = p;
    return 1;
}

// The profile entry's text; false when there is no profile or the entry is missing or empty.
bool ReadProfileText(const char* section, const char* entry, CString& text)
{
    CAppProfile* profile = fw::GetAppProfile();
    if (!profile)
        return false;
    // A missing entry and one stored empty cannot be told apart here: both give an empty text and
    // count as not found.
    text = profile->GetProfileString(section, entry, nullptr);
    return !text.IsEmpty();
}

int WriteProfileText(const char* section, const char* entry, const CString& text)
{
    CAppProfile* profile = fw::GetAppProfile();
    return profile ? profile->WriteProfileString(section, entry, text) : 0;
}

} // namespace

// ---- values under an open settings key -----------------------------------------------------------

int ReadRegistryInt(const fw::SettingsKey& key, const char* name, int& out)
{
    DWORD value = 0;
    if (!key.QueryDWORDValue(name, value))
        return 0;
    // Undoes the cast made when writing: -1 is stored as 4294967295 and becomes -1 again.
    out = static_cast<int>(value);
    return 1;
}

int WriteRegistryInt(fw::SettingsKey& key, const char* name, int value)
{
    return key.SetDWORDValue(name, static_cast<DWORD>(value)) ? 1 : 0;
}

int ReadRegistryFloat(const fw::SettingsKey& key, const char* name, float& out)
{
    CString text;
    // A text over the size limit fails like a missing value, and out keeps its content.
    if (!key.QueryStringValue(name, text, kFloatValueBytes))
        return 0;
    return ParseFloat(text, out);
}

int WriteRegistryFloat(fw::SettingsKey& key, const char* name, float value)
{
    return key.SetStringValue(name, FloatText(value)) ? 1 : 0;
}

int ReadRegistryColor(const fw::SettingsKey& key, const char* name, float* rgba, CString& colorName)
{
    // No length bound: the text a long name gives is read back whole.
    CString text;
    if (!key.QueryStringValue(name, text))
        return 0;
    return ParseColor(text, rgba, colorName);
}

int WriteRegistryColor(fw::SettingsKey& key, const char* name, const float* rgba, const char* colorName)
{
    return key.SetStringValue(name, ColorText(colorName, rgba)) ? 1 : 0;
}

// ---- entries of the program's profile ------------------------------------------------------------

int ReadWindowPlacement(WINDOWPLACEMENT& placement, const char* section, const char* entry)
{
    CString text;
    return ReadProfileText(section, entry, text) ? ParsePlacement(text, placement) : 0;
}

int WriteWindowPlacement(const WINDOWPLACEMENT& placement, const char* section, const char* entry)
{
    return WriteProfileText(section, entry, PlacementText(placement));
}

// The name comes before the components here, the reverse of ReadRegistryColor; the write functions
// differ in the same way.
int ReadProfileColor(CString& colorName, float* rgba, const char* section, const char* entry)
{
    CString text;
    return ReadProfileText(section, entry, text) ? ParseColor(text, rgba, colorName) : 0;
}

int WriteProfileColor(const char* colorName, const float* rgba, const char* section, const char* entry)
{
    return WriteProfileText(section, entry, ColorText(colorName, rgba));
}

int ReadProfileFloat(float& out, const char* section, const char* entry)
{
    CString text;
    return ReadProfileText(section, entry, text) ? ParseFloat(text, out) : 0;
}

int WriteProfileFloat(float value, const char* section, const char* entry)
{
    return WriteProfileText(section, entry, FloatText(value));
}
