/*
 * Named colours with four float components are held, compared, scaled and exchanged with
 * definition files, either in an array of values or in a list of pointers. The array keeps its
 * elements in one block that is replaced on resizing, whereas the list owns heap objects and
 * deletes them in its destructor. SaveColors and LoadColors open the file and pass an archive to
 * the list's Serialize, which lets each colour handle its own block. On loading, the list consumes
 * a block's opening line before the colour reads the rest.
 */
#include "vexel/3dColor.h"

#include <cmath>

#include <string>
#include <unordered_set>
#include "LibraryMessages.h"
#include "fw/File.h"
#include "vexel/DefinitionText.h"

IMPLEMENT_DYNAMIC(C3dColor, CObject)
IMPLEMENT_DYNAMIC(C3dColorList, CObList)

namespace {

// Limits a component to the range 0 to 1 in place: 1.4 becomes 1 and -0.2 becomes 0. A NaN fails
// both comparisons and stays as it is.
void Clamp(float& v)
{
    const double d = v;
    if (d > 1.0)
        v = 1.0f;
    else if (d < 0.0)
        v = 0.0f;
}

} // namespace

// ---- C3dColor ------------------------------------------------------------------------------------

C3dColor* C3dColor::Create(CString name, float r, float g, float b, float a)
{
    // The caller owns the new colour until it hands it to a list. Components are stored as given,
    // without a range check.
    C3dColor* c = new C3dColor;
    c->m_strName = name;
    c->SetColor4f(r, g, b, a);
    return c;
}

// Nonzero means equal, unlike a strcmp-style result. The floats must match exactly, and the name
// plays no part.
int C3dColor::Compare(C3dColor* other)
{
    return m_fRed == other->m_fRed && m_fGreen == other->m_fGreen && m_fBlue == other->m_fBlue &&
           m_fAlpha == other->m_fAlpha;
}

// The bound is inclusive, so a tolerance of 0 accepts an exact match, and a stored 0.5 matches
// 0.75 at 0.25.
int C3dColor::Compare(float r, float g, float b, float a, float tolerance)
{
    return std::fabs(r - m_fRed) <= tolerance && std::fabs(g - m_fGreen) <= tolerance &&
           std::fabs(b - m_fBlue) <= tolerance && std::fabs(a - m_fAlpha) <= tolerance;
}

// Here the difference must stay strictly below the tolerance: 0.5 against 0.75 does not match at
// 0.25.
int C3dColor::Compare(C3dColor* other, float tolerance)
{
    return std::fabs(other->m_fRed - m_fRed) < tolerance && std::fabs(other->m_fGreen - m_fGreen) < tolerance &&
           std::fabs(other->m_fBlue - m_fBlue) < tolerance && std::fabs(other->m_fAlpha - m_fAlpha) < tolerance;
}

// Saving writes a whole block, but loading starts after the "C3dColor {" line, which the caller
// must already have read. An unreadable key ends the load only when the file has ended too;
// otherwise the next key is still tried.
void C3dColor::Serialize(CArchive& ar, int)
{
    // Clamping acts on the members themselves, so saving a colour with red 1.4 also leaves 1.0 in
    // memory.
    Clamp(m_fRed);
    Clamp(m_fGreen);
    Clamp(m_fBlue);
    Clamp(m_fAlpha);
    if (ar.IsStoring()) {
        const char* in = DefinitionIndent;
        WriteDefinitionLine(ar, "%sC3dColor {\r\n", in);
        WriteDefinitionLine(ar, "%s\tName    < %s >\r\n", in, m_strName.GetString());
        WriteDefinitionLine(ar, "%s\tColor   < %f %f %f %f > // RGBA\r\n", in, m_fRed, m_fGreen, m_fBlue, m_fAlpha);
        WriteDefinitionLine(ar, "%s}\r\n", in);
        return;
    }
    // The whole name, also when it holds blanks or is empty.
    if (!ReadDefinitionText(ar, "Name", m_strName) && CDefinitionFile::Of(ar).AtEnd())
        return;
    if (!ReadDefinitionKey(ar, "Color   < %f %f %f %f >", &m_fRed, &m_fGreen, &m_fBlue, &m_fAlpha) &&
        CDefinitionFile::Of(ar).AtEnd())
        return;
    // Not the closing line: it is left for the caller, so a following block is not lost.
    ReadDefinitionBlockClose(ar, "the file ends inside a C3dColor block", "a C3dColor block is not closed by \"}\"");
}

// Assigns the whole object, where GetColor4fv transfers just the four components. A null target is
// ignored.
void C3dColor::GetColor(C3dColor* target)
{
    if (target)
        *target = *this;
}

void C3dColor::SetColor(C3dColor* source)
{
    if (source)
        *this = *source;
}

void C3dColor::GetColor3f(float* r, float* g, float* b)
{
    *r = m_fRed;
    *g = m_fGreen;
    *b = m_fBlue;
}

// Alpha keeps its old value, which matters to callers that set RGB on a fresh colour and scale it
// afterwards.
void C3dColor::SetColor3f(float r, float g, float b)
{
    m_fRed = r;
    m_fGreen = g;
    m_fBlue = b;
}

void C3dColor::SetColor3fv(C3dColor* source)
{
    if (source)
        SetColor3f(source->m_fRed, source->m_fGreen, source->m_fBlue);
}

void C3dColor::SetColor3fv(float* const rgb) { SetColor3f(rgb[0], rgb[1], rgb[2]); }

void C3dColor::GetColor4f(float* r, float* g, float* b, float* a)
{
    GetColor3f(r, g, b);
    *a = m_fAlpha;
}

void C3dColor::GetColor4fv(C3dColor* target)
{
    if (target)
        target->SetColor4f(m_fRed, m_fGreen, m_fBlue, m_fAlpha);
}

void C3dColor::SetColor4f(float r, float g, float b, float a)
{
    SetColor3f(r, g, b);
    m_fAlpha = a;
}

void C3dColor::SetColor4fv(float* const rgba) { SetColor4f(rgba[0], rgba[1], rgba[2], rgba[3]); }

void C3dColor::SetColor4fv(C3dColor* source)
{
    if (source)
        SetColor4f(source->m_fRed, source->m_fGreen, source->m_fBlue, source->m_fAlpha);
}

// Alpha shrinks with the other components, so (1, 0.5, 0, 1) at 0.5 becomes (0.5, 0.25, 0, 0.5). A
// factor above 1 leaves the colour untouched.
void C3dColor::ScaleColor(float factor)
{
    if (factor > 1.0f)
        return;
    m_fRed *= factor;
    m_fGreen *= factor;
    m_fBlue *= factor;
    m_fAlpha *= factor;
}

// The result goes to out, which needs room for four floats; the colour itself does not change. Red
// 0.25 gives 0.75, while alpha is passed through uninverted.
void C3dColor::Compliment(float* const out)
{
    out[0] = 1.0f - m_fRed;
    out[1] = 1.0f - m_fGreen;
    out[2] = 1.0f - m_fBlue;
    out[3] = m_fAlpha;
}

// ---- C3dColorArray -------------------------------------------------------------------------------

int C3dColorArray::Create(int n)
{
    // A negative count is refused with 0 and changes nothing. Once a block exists the request
    // becomes a resize, so repeated calls keep the components of elements that still fit.
    if (n < 0)
        return 0;
    if (m_hasBlock)
        return SetArraySize(n);
    if (n > 0) {
        m_block.assign(static_cast<std::size_t>(n), C3dColor());
        m_hasBlock = true;
    }
    m_nCount = n;
    return 1;
}

// Builds a second block, copies the components that fit and swaps it in. Going from 5 elements to
// 3 keeps indexes 0 to 2; going from 3 to 5 adds two default colours. Element pointers obtained
// earlier are invalid afterwards, and names are not carried over, since GetColor4fv copies
// components only.
int C3dColorArray::SetArraySize(int n)
{
    if (n < 0)
        return 0;
    if (!m_hasBlock)
        return Create(n);
    std::vector<C3dColor> block(static_cast<std::size_t>(n));
    // After a Remove the block is longer than m_nCount, so the count and not the block's size
    // decides what is kept.
    const int keep = n < m_nCount ? n : m_nCount;
    for (int i = 0; i < keep; ++i)
        m_block[i].GetColor4fv(&block[i]);
    m_block.swap(block);
    m_hasBlock = n > 0;
    m_nCount = n;
    return 1;
}

// Returns the index of the new element. Growing goes through Create, so adding to an existing
// block copies its elements to a new one.
int C3dColorArray::Add(float r, float g, float b, float a)
{
    if (!Create(m_nCount + 1))
        return -1;
    m_block[m_nCount - 1].SetColor4f(r, g, b, a);
    return m_nCount - 1;
}

// Identifies the element by address, not by value. Later components move down one place while the
// storage keeps its size: removing index 1 of 4 shifts 2 and 3 and leaves m_nCount at 3. A pointer
// kept to index 2 then sees the colour that was at 3.
int C3dColorArray::Remove(C3dColor* element)
{
    const int i = GetIndex(element);
    if (i < 0)
        return -1;
    for (int k = i; k + 1 < m_nCount; ++k)
        m_block[k + 1].GetColor4fv(&m_block[k]);
    --m_nCount;
    return i;
}

// Resizes the target to this count before overwriting it, so surplus elements there disappear. The
// target must not be null.
int C3dColorArray::Copy(C3dColorArray* target)
{
    if (!target->Create(m_nCount))
        return 0;
    for (int i = 0; i < m_nCount; ++i)
        m_block[i].GetColor4fv(&target->m_block[i]);
    return 1;
}

// The count is not stored with the lines. Loading fills just the m_nCount elements that already
// exist, so the array must be sized beforehand.
void C3dColorArray::Serialize(CArchive& ar, int, int)
{
    for (int i = 0; i < m_nCount; ++i) {
        C3dColor& c = m_block[i];
        if (ar.IsStoring()) {
            WriteDefinitionLine(ar, "%s\t\t        < %f, %f, %f, %f >\r\n", DefinitionIndent.GetString(), c.m_fRed,
                                c.m_fGreen, c.m_fBlue, c.m_fAlpha);
        } else if (!ReadDefinitionKey(ar, "< %f, %f, %f, %f >", &c.m_fRed, &c.m_fGreen, &c.m_fBlue, &c.m_fAlpha) &&
                   CDefinitionFile::Of(ar).AtEnd()) {
            return;
        }
    }
}

// Returns the first match in index order. The pointer leads into the block and lasts until the
// next resize, which Add also causes.
C3dColor* C3dColorArray::Find(float r, float g, float b, float a, float tolerance)
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_block[i].Compare(r, g, b, a, tolerance))
            return &m_block[i];
    return nullptr;
}

int C3dColorArray::GetIndex(C3dColor* element)
{
    for (int i = 0; i < m_nCount; ++i)
        if (&m_block[i] == element)
            return i;
    return -1;
}

// ---- C3dColorList --------------------------------------------------------------------------------

C3dColorList::~C3dColorList() { DeleteAll(); }

// Entries carry raw pointers to the listed colours, so the box must be refilled after a colour is
// deleted. The return value is the last colour added, or null for an empty list, not the selected
// one.
C3dColor* C3dColorList::LoadComboBox(fw::ItemList* box, C3dColor* current)
{
    if (!box)
        return nullptr;
    box->ResetContent();
    box->SetItemDataPtr(box->AddString("<None>"), nullptr);
    C3dColor* last = nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        last = GetNext(pos);
        box->SetItemDataPtr(box->AddString(last->m_strName), last);
    }
    // The entry without a colour is selected first, so it remains the choice when no current
    // colour is given.
    box->SetCurSel(0);
    if (current)
        box->SelectString(-1, current->m_strName);
    return last;
}

C3dColor* C3dColorList::LoadListBox(fw::ItemList* box)
{
    if (!box)
        return nullptr;
    box->ResetContent();
    C3dColor* last = nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        last = GetNext(pos);
        box->SetItemDataPtr(box->AddString(last->m_strName), last);
    }
    return last;
}

void C3dColorList::SaveColors(CString path)
{
    CFile file;
    // modeCreate empties an existing file at once, so a write that fails later does not leave the
    // old colours behind.
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        CString text;
        text.Format("Could not open color file '%s'!\n", path.GetString());
        ShowLibraryMessage(text);
        return;
    }
    try {
        CArchive ar(&file, CArchive::store, 4096);
        WritePlainDefinitionLine(ar, "// Version: 3.30\r\n");
        WritePlainDefinitionLine(ar, "// Brantico Color Definition File\r\n");
        WritePlainDefinitionLine(ar, "// Colours of the scene library: one C3dColor block per colour,\r\n");
        WritePlainDefinitionLine(ar, "// its name and its red, green, blue and alpha components (0 to 1).\r\n");
        WritePlainDefinitionLine(ar, "// Written by the scene library; the blocks are read in order.\r\n");
        WritePlainDefinitionLine(ar, "\r\n");
        Serialize(ar, 330);
        // The archive is buffered. Closing it here, ahead of the file, writes the remainder while
        // a CFileException can still be caught.
        ar.Close();
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        ReportFileException(e);
    }
}

// Adds to the colours already in the list instead of replacing them. An empty path returns
// silently, whereas a file that cannot be opened is reported.
void C3dColorList::LoadColors(CString path)
{
    if (path.IsEmpty())
        return;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        CString text;
        text.Format("C3dColorList::LoadColors - Color file read error.  Could not open file: '%s'. ",
                    path.GetString());
        ShowLibraryError(text);
        return;
    }
    try {
        CArchive ar(&file, CArchive::load, kDefinitionReadBufferSize);
        CDefinitionFile definition(ar);
        CString first;
        definition.ReadPlainHeaderLine(first); // a file without header lines keeps its first block
        Serialize(ar, 330);
        ReportDamagedDefinitionFile(path, definition);
    } catch (const CFileException& e) {
        ReportFileException(e);
    }
}

// Loading reads until no further line is available, so nothing else can follow the list in the
// same archive. Lines outside a colour block are skipped.
void C3dColorList::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        for (POSITION pos = GetHeadPosition(); pos;)
            GetNext(pos)->Serialize(ar, version);
        return;
    }
    // Names already in the list, so that a long file is checked for duplicates in linear time.
    std::unordered_set<std::string> names;
    for (POSITION pos = GetHeadPosition(); pos;)
        names.insert(GetNext(pos)->m_strName.GetString());
    CString line;
    while (ReadDefinitionLineAsIs(ar, line)) {
        if (line != "C3dColor {")
            continue;
        C3dColor* color = new C3dColor;
        color->Serialize(ar, version);
        // insert yields false for a known name, so the first colour of a name wins. With Red
        // listed and Red, Blue, Blue in the file, one Blue is appended and the other two colours
        // are deleted.
        if (!names.insert(color->m_strName.GetString()).second)
            delete color;
        else
            Append(color);
    }
}

// Detaches the colour without destroying it; the caller owns it from then on.
void C3dColorList::Remove(C3dColor* color)
{
    if (!color)
        return;
    if (POSITION pos = CObList::Find(color))
        RemoveAt(pos);
}

// Destroys the colour even when it is not in this list.
void C3dColorList::Delete(C3dColor* color)
{
    if (!color)
        return;
    Remove(color);
    delete color;
}

void C3dColorList::DeleteAll()
{
    while (GetCount() > 0) {
        CObject* head = GetHead();
        RemoveAt(GetHeadPosition());
        delete head;
    }
}

// Looks for the probe's name, so the result may be a different object.
C3dColor* C3dColorList::Find(C3dColor* probe)
{
    return probe ? Find(probe->m_strName) : nullptr;
}

C3dColor* C3dColorList::Find(CString name)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        C3dColor* c = GetNext(pos);
        if (c->m_strName == name)
            return c;
    }
    return nullptr;
}

// Needs exact equality of the three floats and ignores alpha.
C3dColor* C3dColorList::Find(float r, float g, float b)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        C3dColor* c = GetNext(pos);
        if (c->m_fRed == r && c->m_fGreen == g && c->m_fBlue == b)
            return c;
    }
    return nullptr;
}

C3dColor* C3dColorList::GetColor(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    POSITION pos = FindIndex(index);
    return pos ? GetAt(pos) : nullptr;
}

// Matches by red, green and blue, not by address. If positions 1 and 4 hold the same RGB, asking
// for the object at 4 yields 1.
int C3dColorList::GetIndex(C3dColor* color)
{
    if (!color)
        return -1;
    int i = 0;
    for (POSITION pos = GetHeadPosition(); pos; ++i) {
        C3dColor* c = GetNext(pos);
        if (c->m_fRed == color->m_fRed && c->m_fGreen == color->m_fGreen && c->m_fBlue == color->m_fBlue)
            return i;
    }
    return -1;
}
