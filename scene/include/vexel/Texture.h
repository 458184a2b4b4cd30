// Textures of the scene library: one image with its OpenGL texture object and the fixed-function
// texture state, made from a file by CTexture::Create, and the world's list of shared textures.
//
// The image work (reading, scaling to powers of two, colour keying) runs on the CPU and needs no
// context; LoadTexture alone talks to OpenGL and needs the view's context current.
// Image files: ".bmp" files are read and written; ".bw" files are read by CLuminance; jpg, png, raw,
// pcx and tga files are refused with a "not supported" message.
#pragma once

#include "fw/Archive.h"
#include "fw/Collections.h"
#include "fw/MemBlock.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "vexel/3dColor.h"
#include "vexel/Dib.h"

class CTexture : public CObject {
    DECLARE_DYNAMIC(CTexture)
public:
    CTexture();
    ~CTexture() override;
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // File-dialog filters: description and pattern pairs, each text ended by a zero byte, the whole
    // by a second one.
    static const char* GetImportFilter();
    static const char* GetExportFilter();
    static int IsImportExtensionSupported(const char* ext);
    static int IsExportExtensionSupported(const char* ext);

    // The texture of the file's kind ("bmp", "jpg", "png", "raw", "pcx", "tga": CTextureImage; "bw":
    // CLuminance; each in lower or upper case), read from the file (found through the library's data
    // search); null when the kind is unknown or the file does not read.
    static CTexture* Create(const char* path);
    // Replaces the texture in *slot by Create(path); the old one is deleted only while the world's
    // list does not hold it. 1 when a texture was made.
    static int Create(const char* path, CTexture** slot);

    // Makes the texture current on the active texture unit, uploading it first when needed.
    void LoadTexture();
    void SetAll(CTexture* other);
    // Makes the image bits from a packed DIB: power-of-two sizes not above the maximum texture size,
    // 4 bytes a pixel in blue, green, red, alpha order. 0 for a null or unusable DIB.
    int ScaleDIB(HGLOBAL dib);
    unsigned GetBytesPerPixel() const { return m_nBytesPerPixel; }
    unsigned GetBytesPerRow() const { return m_nBytesPerRow; }

    virtual int ReadImageFile(const char* path);
    virtual int WriteImageFile(const char* path, BITMAPINFO* info, void* bits);
    virtual void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    // The alpha pass of the display list over 4-byte pixels: colour keying or opaque.
    void ApplyTransparency();

    CString m_strFileName;
    int m_bNeedsUpload = 1;
    int m_bHeldByList = 0;
    unsigned m_nTextureName = 0;
    unsigned m_nDisplayList = 0;
    BYTE* m_pBits = nullptr;
    HGLOBAL m_hBitmap = nullptr; // owns m_pBits when they were made by ScaleDIB
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nSourceBitCount = 0;
    int m_nInterpolation = 0;
    int m_enTextureType = 0x80E1; // GL_BGRA_EXT
    int m_enTextureHint = 0x1101; // GL_FASTEST
    int m_enTextureMode = 0x2100; // GL_MODULATE
    int m_bTransparent = 0;
    C3dColor m_TransparentColor;
    float m_fVariance = 0.1f;
    unsigned m_nBytesPerPixel = 0;
    unsigned m_nBytesPerRow = 0;

protected:
    // The block of a kind: its head line, the CTexture block, its closing line. Reading takes the
    // head only when it is the next line and leaves the closing line to the caller.
    void SerializeKind(CArchive& ar, int version, const char* kind);
    void BuildDisplayList(unsigned list);
    static int Scale_down_to_power_of_2(long n);
};

class CTextureImage : public CTexture {
    DECLARE_DYNAMIC(CTextureImage)
public:
    CTextureImage();
    ~CTextureImage() override = default;

    // ".bmp" files; other kinds are refused with a message (while m_bShowErrors is set).
    int ReadImageFile(const char* path) override;
    // Writes a ".bmp" (or ".dib") file from a header and pixel rows; other kinds are refused with a
    // message. The old file is replaced only when the write completes.
    int WriteImageFile(const char* path, BITMAPINFO* info, void* bits) override;
    void Serialize(CArchive& ar, int version) override;
    using CObject::Serialize;

    // The current context's viewport as 24-bit bottom-up rows (blue, green, red, rows padded to 4
    // bytes) with a new 40-byte header in *info; both blocks come from malloc and are released with
    // free() by the caller. Null, and *info null, when memory runs out.
    void* ReadOpenGLViewport(BITMAPINFO** info);
};

// The world's textures, one per file. The list holds and owns its textures: a texture in it carries
// the held-by-list flag, so texture maps leave it alone.
class CTextureArray : public CObArray {
    DECLARE_DYNAMIC(CTextureArray)
public:
    CTextureArray();
    ~CTextureArray() override;
    CTextureArray(const CTextureArray&) = delete;
    CTextureArray& operator=(const CTextureArray&) = delete;

    void Append(CTexture* texture);
    // Takes the texture out without deleting it (it no longer counts as held); 1 when found.
    int Remove(CTexture* texture);
    // Removes and deletes it when it was in the list.
    void Delete(CTexture* texture);
    void DeleteAll();
    CTexture* Find(CTexture* texture);
    CTexture* Find(CString name);
    int GetCount() const { return m_nCount; }
    CTexture* GetAt(int index) const;

    int m_nCount = 0;
    int m_bOwnsElements = 1;
};
