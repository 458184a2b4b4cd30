/*
 * Loads image files into textures, uploads them to OpenGL and keeps them in lists. Creation picks
 * a class by file extension and lets its ReadImageFile fill the object; for bitmaps, ScaleDIB
 * makes power-of-two 32-bit pixels and m_bNeedsUpload is set. The next LoadTexture records the GL
 * state in a display list, sends the pixels and clears the flag; later calls replay the list and
 * bind the name. m_bHeldByList decides whether a list or another holder deletes a texture. Loading
 * and destroying uploaded textures need a current GL context.
 */
#include "vexel/Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "fw/Reporter.h"
#include "vexel/DefinitionText.h"
#include "vexel/Luminance.h"
#include "vexel/Vexel.h"

IMPLEMENT_DYNAMIC(CTexture, CObject)
IMPLEMENT_DYNAMIC(CTextureImage, CTexture)
IMPLEMENT_DYNAMIC(CTextureArray, CObArray)

namespace {

// The text after the last "." of the path, or null.
const char* ExtensionOf(const char* path)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    return dot ? dot + 1 : nullptr;
}

// Compares at most three characters, ignoring case, so "bmpx" passes for "bmp", while "bw" must
// match up to its terminating zero. The list has to end with a null pointer.
bool IsOneOf(const char* ext, const char* const* names)
{
    for (; *names; ++names)
        if (strncasecmp(ext, *names, 3) == 0)
            return true;
    return false;
}

void ShowTextureError(const CString& text)
{
    if (Vexel.m_bShowErrors)
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

bool UseTextureObjectEntries()
{
    const CVexel& v = Vexel;
    return v.m_bTextureObjectSupported && v.m_glBindTextureEXT && v.m_glGenTexturesEXT && v.m_glDeleteTexturesEXT;
}

void BindTexture(unsigned name)
{
    if (UseTextureObjectEntries())
        Vexel.m_glBindTextureEXT(GL_TEXTURE_2D, name);
    else
        glBindTexture(GL_TEXTURE_2D, name);
}

} // namespace

// ---- CTexture ------------------------------------------------------------------------------------

CTexture::CTexture() { m_TransparentColor.SetColor4f(0, 0, 0, 0); }

// A zero list or texture name means none was created, so a texture that was never loaded into GL
// can be destroyed without a context.
CTexture::~CTexture()
{
    if (m_nDisplayList)
        glDeleteLists(m_nDisplayList, 1);
    if (m_nTextureName) {
        if (UseTextureObjectEntries())
            Vexel.m_glDeleteTexturesEXT(1, &m_nTextureName);
        else
            glDeleteTextures(1, &m_nTextureName);
    }
    // Bits live in the bitmap when ScaleDIB made them, else in a C-heap block of the reader.
    if (m_hBitmap)
        GlobalFree(m_hBitmap);
    else
        std::free(m_pBits);
}

const char* CTexture::GetImportFilter()
{
    // Labels and patterns alternate, each ended by a zero byte; the literal's own terminator after
    // the last \0 closes the list with a double zero. Pass the pointer itself on: a copy made as a
    // C string would end after the first label.
    return "All Texture Formats\0*.tga;*.pcx;*.raw;*.bmp;*.jpg;*.png;*.avi\0"
           "TGA Files (*.tga)\0*.tga\0"
           "PCX Files (*.pcx)\0*.pcx\0"
           "RAW Files(*.raw)\0*.raw\0"
           "Bitmap Files (*.bmp)\0*.bmp\0"
           "JPEG Files (*.jpg)\0*.jpg\0"
           "PNG Files(*.png)\0*.png\0"
           "AVI Files (*.avi)\0*.avi\0";
}

const char* CTexture::GetExportFilter()
{
    return "All Texture Formats\0*.bmp;*.jpg;*.png;*.avi\0"
           "Bitmap Files (*.bmp)\0*.bmp\0"
           "JPEG Files (*.jpg)\0*.jpg\0"
           "PNG Files(*.png)\0*.png\0"
           "AVI Files (*.avi)\0*.avi\0";
}

int CTexture::IsImportExtensionSupported(const char* ext)
{
    static const char* const names[] = {"avi", "bmp", "bw", "dib", "jpg", "pcx", "png", "raw", "tga", nullptr};
    return ext && IsOneOf(ext, names) ? 1 : 0;
}

int CTexture::IsExportExtensionSupported(const char* ext)
{
    static const char* const names[] = {"avi", "bmp", "jpg", "png", nullptr};
    return ext && IsOneOf(ext, names) ? 1 : 0;
}

// The caller owns the result, which is already filled from the file. Extensions are compared
// exactly, so "bmp" and "BMP" match but "Bmp" gives null, as does a path without a dot. An object
// whose ReadImageFile fails is deleted, not returned.
CTexture* CTexture::Create(const char* path)
{
    const char* ext = ExtensionOf(path);
    if (!ext)
        return nullptr;
    static const char* const imageKinds[] = {"bmp", "BMP", "jpg", "JPG", "png", "PNG",
                                             "raw", "RAW", "pcx", "PCX", "tga", "TGA"};
    CTexture* texture = nullptr;
    for (const char* kind : imageKinds)
        if (std::strcmp(ext, kind) == 0)
            texture = new CTextureImage;
    if (!texture && (std::strcmp(ext, "bw") == 0 || std::strcmp(ext, "BW") == 0))
        texture = new CLuminance;
    if (!texture)
        return nullptr;
    CString found(path);
    Vexel.ValidateFileName(found);
    if (!texture->ReadImageFile(found)) {
        delete texture;
        return nullptr;
    }
    return texture;
}

// The old texture is released before the new file is read, so after a failure the slot holds null
// and not the previous texture. The slot must start as null or a valid pointer.
int CTexture::Create(const char* path, CTexture** slot)
{
    if (!slot)
        return 0;
    // A texture of the world's list may be mapped elsewhere: only the list deletes it.
    if (*slot && !(*slot)->m_bHeldByList)
        delete *slot;
    *slot = Create(path);
    return *slot ? 1 : 0;
}

// Changed pixels or settings reach GL here only when m_bNeedsUpload is set; otherwise the list
// recorded earlier is replayed as it is.
void CTexture::LoadTexture()
{
    if (!m_bNeedsUpload) {
        if (m_nDisplayList)
            glCallList(m_nDisplayList);
        BindTexture(m_nTextureName);
        return;
    }
    if (!m_nTextureName) {
        if (UseTextureObjectEntries())
            Vexel.m_glGenTexturesEXT(1, &m_nTextureName);
        else
            glGenTextures(1, &m_nTextureName);
    }
    BindTexture(m_nTextureName);
    if (m_pBits) {
        if (!m_nDisplayList)
            m_nDisplayList = glGenLists(1);
        // Must precede the upload: for 4-byte pixels it also writes the alpha bytes in m_pBits,
        // and glTexImage2D copies the pixels as they are at the call.
        BuildDisplayList(m_nDisplayList);
    }
    // Rows are packed (a luminance row is exactly width bytes): alignment 1 keeps GL inside them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (m_pBits && m_nWidth > 0 && m_nHeight > 0) {
        const auto format = static_cast<GLenum>(m_enTextureType);
        const auto components = static_cast<GLint>(m_nBytesPerPixel);
        if (m_nInterpolation == 0) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, components, m_nWidth, m_nHeight, 0, format, GL_UNSIGNED_BYTE, m_pBits);
        } else if (m_nInterpolation == 1) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            gluBuild2DMipmaps(GL_TEXTURE_2D, components, m_nWidth, m_nHeight, format, GL_UNSIGNED_BYTE, m_pBits);
        }
    }
    m_bNeedsUpload = 0;
}

// Derives alpha afresh from the colour bytes, so it may run again after the key or the tolerance
// changes. Without transparency it sets 255 throughout, which undoes an earlier keying.
void CTexture::ApplyTransparency()
{
    if (m_nBytesPerPixel != 4 || !m_pBits)
        return;
    const size_t pixels = static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight);
    BYTE* p = m_pBits;
    if (!m_bTransparent) {
        for (size_t i = 0; i < pixels; ++i)
            p[i * 4 + 3] = 255;
        return;
    }
    // Key bytes in the pixel's order: blue, green, red.
    const int key[3] = {static_cast<BYTE>(m_TransparentColor.m_fBlue * 255),
                        static_cast<BYTE>(m_TransparentColor.m_fGreen * 255),
                        static_cast<BYTE>(m_TransparentColor.m_fRed * 255)};
    // A variance of 0.1 gives 25 byte steps: with a key byte of 255, a channel value of 230
    // matches (230 + 25 = 255) and 229 does not. A pixel is keyed only if its three channels
    // match.
    const int tolerance = static_cast<BYTE>(m_fVariance * 255);
    for (size_t i = 0; i < pixels; ++i) {
        BYTE* px = p + i * 4;
        bool keyed = true;
        for (int c = 0; c < 3 && keyed; ++c)
            keyed = px[c] - tolerance <= key[c] && key[c] <= px[c] + tolerance;
        px[3] = keyed ? 0 : 255;
    }
}

// Compiles and executes at once, so the first load needs no glCallList; with list 0 the commands
// only run. ApplyTransparency is not a GL command and is not recorded: it works on the pixels
// while the list is built and not on replay.
void CTexture::BuildDisplayList(unsigned list)
{
    if (list)
        glNewList(list, GL_COMPILE_AND_EXECUTE);
    if (m_nBytesPerPixel == 4) {
        if (m_bTransparent) {
            // Fragments with alpha 0 are dropped before they reach the colour or depth buffer, so
            // a keyed area hides nothing behind it, whatever the drawing order.
            glAlphaFunc(GL_GREATER, 0);
            glEnable(GL_ALPHA_TEST);
        } else {
            glDisable(GL_ALPHA_TEST);
        }
        ApplyTransparency();
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m_enTextureMode);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, static_cast<GLenum>(m_enTextureHint));
    if (list)
        glEndList();
}

// Copies settings and file name only. Pixels, display list and texture name stay with their own
// object, because both destructors would otherwise release them.
void CTexture::SetAll(CTexture* other)
{
    if (!other)
        return;
    m_strFileName = other->m_strFileName;
    m_enTextureMode = other->m_enTextureMode;
    m_enTextureHint = other->m_enTextureHint;
    m_nInterpolation = other->m_nInterpolation;
    m_enTextureType = other->m_enTextureType;
    m_bTransparent = other->m_bTransparent;
    m_fVariance = other->m_fVariance;
    m_TransparentColor.SetColor4fv(&other->m_TransparentColor);
}

// Largest power of two not above n, found by counting halvings to zero: 100 needs 7 (50, 25, 12,
// 6, 3, 1, 0), giving 1 << 6 = 64. Zero gives 0, and the cap of 16 halvings limits the result to
// 32768.
int CTexture::Scale_down_to_power_of_2(long n)
{
    // A negative n never reaches 0 by arithmetic shifts: it takes all 16 halvings.
    int count = 0;
    while (n != 0 && count < 16) {
        n >>= 1;
        ++count;
    }
    return count == 0 ? 0 : 1 << (count - 1);
}

// Fills the texture with a 32-bit copy of dib stretched to power-of-two sides, so 300 x 200
// becomes 256 x 128. dib stays the caller's. Old pixels are released only after the new section is
// drawn, so a failure keeps the former image and size.
int CTexture::ScaleDIB(HGLOBAL dib)
{
    long width = 0, height = 0;
    if (!dib || !GetDIBSize(dib, &width, &height))
        return 0;
    int w = Scale_down_to_power_of_2(width), h = Scale_down_to_power_of_2(height);
    m_nSourceBitCount = GetDIBBitCount(dib);
    // Before the first view has read the limit it is 0: no clamp yet.
    const int maxSize = Vexel.m_nMaxTextureSize;
    if (maxSize > 0 && (w > maxSize || h > maxSize)) {
        CString text;
        text.Format("Texture size has exceeded the maximum capablewidth of %d.  Texture size will automaticallybe "
                    "reduced.",
                    maxSize);
        if (Vexel.m_bShowErrors)
            AfxMessageBox(text, MB_OK);
        if (w > maxSize)
            w = maxSize;
        if (h > maxSize)
            h = maxSize;
    }
    if (w <= 0 || h <= 0)
        return 0;
    HGLOBAL section = CreateEmptyDIB(w, h, 32, BI_RGB);
    if (!section)
        return 0;
    if (StretchDrawDIB(section, 0, 0, w, h, dib, 0, 0, static_cast<int>(width), static_cast<int>(height), SRCCOPY) ==
        0) {
        FreeDIB(section);
        return 0;
    }
    if (m_hBitmap)
        GlobalFree(m_hBitmap);
    else
        std::free(m_pBits);
    m_hBitmap = section;
    SplitDIB(section, nullptr, nullptr, &m_pBits);
    m_nWidth = w;
    m_nHeight = h;
    m_nBytesPerPixel = 4;
    return 1;
}

int CTexture::ReadImageFile(const char*) { return 0; }

int CTexture::WriteImageFile(const char*, BITMAPINFO*, void*) { return 0; }

// Stores settings, not pixels. Keep labels, padding and order the same in both halves, since the
// reader asks for the keys in the written order. The extra tab places the block inside the one
// SerializeKind writes.
void CTexture::Serialize(CArchive& ar, int)
{
    const char* in = DefinitionIndent;
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s\tCTexture {\r\n", in);
        WriteDefinitionLine(ar, "%s\t\tTexture Mode  < %d >\r\n", in, m_enTextureMode);
        WriteDefinitionLine(ar, "%s\t\tTexture Hint  < %d >\r\n", in, m_enTextureHint);
        WriteDefinitionLine(ar, "%s\t\tInterpolation < %d >\r\n", in, m_nInterpolation);
        WriteDefinitionLine(ar, "%s\t\tTextureType   < %d >\r\n", in, m_enTextureType);
        WriteDefinitionLine(ar, "%s\t\tTransparent   < %d >\r\n", in, m_bTransparent);
        WriteDefinitionLine(ar, "%s\t\tTransprtColor < %f %f %f %f > // RGBA\r\n", in, m_TransparentColor.m_fRed,
                            m_TransparentColor.m_fGreen, m_TransparentColor.m_fBlue, m_TransparentColor.m_fAlpha);
        WriteDefinitionLine(ar, "%s\t\tVariance      < %f >\r\n", in, m_fVariance);
        WriteDefinitionLine(ar, "%s\t}\r\n", in);
        return;
    }
    // Only the next line may open the block: a missing block must not consume the rest of the file.
    CString line;
    do {
        if (!ReadDefinitionLine(ar, line))
            return;
    } while (line.IsEmpty());
    if (line != "CTexture {") {
        UnreadDefinitionLine(ar, line);
        return;
    }
    ReadDefinitionKey(ar, "Texture Mode  < %d >", &m_enTextureMode);
    ReadDefinitionKey(ar, "Texture Hint  < %d >", &m_enTextureHint);
    ReadDefinitionKey(ar, "Interpolation < %d >", &m_nInterpolation);
    ReadDefinitionKey(ar, "TextureType   < %d >", &m_enTextureType);
    ReadDefinitionKey(ar, "Transparent   < %d >", &m_bTransparent);
    ReadDefinitionKey(ar, "TransprtColor < %f %f %f %f >", &m_TransparentColor.m_fRed, &m_TransparentColor.m_fGreen,
                      &m_TransparentColor.m_fBlue, &m_TransparentColor.m_fAlpha);
    ReadDefinitionKey(ar, "Variance      < %f >", &m_fVariance);
    if (!ReadDefinitionLine(ar, line))
        DefinitionReadFailure(ar, "the file ends inside the CTexture block");
    else if (line != "}") {
        DefinitionReadFailure(ar, "the CTexture block is not closed by \"}\"");
        UnreadDefinitionLine(ar, line);
    }
}

// Puts the settings block inside an outer block named by kind, such as "CTextureImage {", so that
// derived classes share one routine. On load, another opener is put back and no member changes.
void CTexture::SerializeKind(CArchive& ar, int version, const char* kind)
{
    if (ar.IsStoring()) {
        WriteDefinitionLine(ar, "%s%s {\r\n", DefinitionIndent.GetString(), kind);
        CTexture::Serialize(ar, version);
        WriteDefinitionLine(ar, "%s}\r\n", DefinitionIndent.GetString());
        return;
    }
    CString line;
    do {
        if (!ReadDefinitionLine(ar, line))
            return;
    } while (line.IsEmpty());
    CString head;
    head.Format("%s {", kind);
    if (line != head) {
        UnreadDefinitionLine(ar, line);
        return;
    }
    CTexture::Serialize(ar, version);
}

// ---- CTextureImage -------------------------------------------------------------------------------

CTextureImage::CTextureImage() { m_nBytesPerPixel = 4; }

int CTextureImage::ReadImageFile(const char* path)
{
    const char* ext = ExtensionOf(path);
    if (!ext)
        return 0;
    if (strcasecmp(ext, "bmp") != 0) {
        CString text;
        text.Format("The texture '%s' cannot be loaded: %s images are not supported (textures are read from "
                    ".bmp and .bw files).",
                    path, ext);
        ShowTextureError(text);
        return 0;
    }
    HGLOBAL dib = OpenDIB(path); // reports a file it cannot read
    if (!dib)
        return 0;
    const int scaled = ScaleDIB(dib);
    FreeDIB(dib);
    if (!scaled) {
        CString text;
        text.Format("The texture '%s' cannot be loaded: run-length compressed bitmaps are not supported.", path);
        ShowTextureError(text);
        return 0;
    }
    m_strFileName = path;
    m_bNeedsUpload = 1;
    return 1;
}

// Header and pixels may lie in separate blocks, as ReadOpenGLViewport returns them; they are
// joined here into one packed bitmap: header, colour table, rows. Null arguments fail silently,
// other failures show a message even when m_bShowErrors is off.
int CTextureImage::WriteImageFile(const char* path, BITMAPINFO* info, void* bits)
{
    if (!path || !info || !bits)
        return 0;
    const char* ext = ExtensionOf(path);
    if (!ext || (strcasecmp(ext, "bmp") != 0 && strcasecmp(ext, "dib") != 0)) {
        CString text;
        text.Format("The image cannot be saved as '%s': only .bmp files are supported.", path);
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        return 0;
    }
    BITMAPINFOHEADER header = info->bmiHeader;
    const int tableSize = GetDIBColorTableSize(&header);
    // A negative height, which marks a top-down bitmap, counts as 0 rows so that the unsigned cast
    // cannot turn it into a huge size; the check below then refuses it.
    const size_t rows = DIBRowLength(header.biWidth, header.biBitCount) *
                        static_cast<size_t>(header.biHeight > 0 ? header.biHeight : 0);
    const bool usable = header.biSize == sizeof header && header.biWidth > 0 && header.biHeight > 0 &&
                        (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS) && tableSize >= 0 &&
                        tableSize <= 1024 + 12 && rows > 0;
    HGLOBAL dib = usable ? GlobalAlloc(GHND, sizeof header + static_cast<size_t>(tableSize) + rows) : nullptr;
    int written = 0;
    if (dib) {
        header.biSizeImage = static_cast<DWORD>(rows);
        auto* base = static_cast<BYTE*>(GlobalLock(dib));
        std::memcpy(base, &header, sizeof header);
        std::memcpy(base + sizeof header, info->bmiColors, static_cast<size_t>(tableSize));
        std::memcpy(base + sizeof header + tableSize, bits, rows);
        GlobalUnlock(dib);
        written = WriteDIBToFile(path, dib);
        FreeDIB(dib);
    }
    if (!written) {
        CString text;
        text.Format("The image could not be written to '%s'.", path);
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    }
    return written;
}

void CTextureImage::Serialize(CArchive& ar, int version) { SerializeKind(ar, version, "CTextureImage"); }

// On success the caller owns two blocks, the pixels and the header in *info, and releases both
// with free. Rows run bottom-up, as both GL and a DIB with positive height expect.
void* CTextureImage::ReadOpenGLViewport(BITMAPINFO** info)
{
    if (!info)
        return nullptr;
    *info = nullptr;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int w = viewport[2], h = viewport[3];
    if (w <= 0 || h <= 0)
        return nullptr;
    // Rows are padded to 4 bytes: a width of 5 takes 15 and gets 16. GL_PACK_ALIGNMENT must stay 4
    // so that glReadPixels uses the same stride.
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    auto* header = static_cast<BITMAPINFO*>(std::malloc(sizeof(BITMAPINFOHEADER)));
    auto* pixels = static_cast<BYTE*>(std::calloc(row * static_cast<size_t>(h), 1));
    if (!header || !pixels) {
        std::free(header);
        std::free(pixels);
        return nullptr;
    }
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    for (int y = 0; y < h; ++y) {
        BYTE* p = pixels + static_cast<size_t>(y) * row;
        for (int x = 0; x < w; ++x, p += 3)
            std::swap(p[0], p[2]);
    }
    BITMAPINFOHEADER& hd = header->bmiHeader;
    hd = BITMAPINFOHEADER{};
    hd.biSize = sizeof hd;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = 24;
    hd.biCompression = BI_RGB;
    hd.biSizeImage = static_cast<DWORD>(row * static_cast<size_t>(h));
    hd.biXPelsPerMeter = 2952;
    hd.biYPelsPerMeter = 2952;
    *info = header;
    return pixels;
}

// ---- CTextureArray -------------------------------------------------------------------------------

CTextureArray::CTextureArray() { SetSize(10, 10); }

// A map's destructor reads m_bHeldByList in its texture, so maps that use these textures must be
// destroyed before the list deletes them.
CTextureArray::~CTextureArray()
{
    if (m_bOwnsElements)
        for (int i = 0; i < m_nCount; ++i)
            delete GetAt(i);
}

// m_nCount is the number of entries, not the base array's size, which starts at 10 with empty
// slots.
CTexture* CTextureArray::GetAt(int index) const
{
    return index >= 0 && index < m_nCount ? static_cast<CTexture*>(CObArray::GetAt(index)) : nullptr;
}

// Null and duplicates are refused because the searches use entries unchecked and a duplicate would
// be deleted twice. The flag makes other holders leave the deletion to the list.
void CTextureArray::Append(CTexture* texture)
{
    if (!texture || Find(texture))
        return;
    SetAtGrow(m_nCount++, texture);
    texture->m_bHeldByList = 1;
}

// Clearing the flag hands ownership back: from here on a map holding the texture deletes it, or
// else the caller must. Later entries move down one index.
int CTextureArray::Remove(CTexture* texture)
{
    for (int i = 0; i < m_nCount; ++i)
        if (GetAt(i) == texture) {
            RemoveAt(i);
            --m_nCount;
            texture->m_bHeldByList = 0;
            return 1;
        }
    return 0;
}

void CTextureArray::Delete(CTexture* texture)
{
    if (texture && Remove(texture))
        delete texture;
}

// Deletes the entries whatever m_bOwnsElements says, so no map may still point to them.
void CTextureArray::DeleteAll()
{
    for (int i = 0; i < m_nCount; ++i)
        delete GetAt(i);
    RemoveAll();
    SetSize(10, 10);
    m_nCount = 0;
}

CTexture* CTextureArray::Find(CTexture* texture)
{
    for (int i = 0; i < m_nCount; ++i)
        if (GetAt(i) == texture)
            return texture;
    return nullptr;
}

CTexture* CTextureArray::Find(CString name)
{
    for (int i = 0; i < m_nCount; ++i)
        if (GetAt(i)->m_strFileName == name)
            return GetAt(i);
    return nullptr;
}
