// Device-independent bitmaps held as packed DIBs in global-memory blocks: the information header,
// the colour table (bit-field masks first for compression 3) and the pixel rows, bottom row first,
// each row padded to 4 bytes. Reading and writing ".bmp" files, making and converting DIBs, and
// stretching one DIB onto a 32-bit one (the library's stand-in for a DIB-section device context).
//
// Every function bounds what it touches by the block's size: a block whose header, colour table or
// pixel rows do not fit in it is refused (null or 0). Palettes of 8-bit displays have no meaning on
// a true-colour display and are not part of this module; 1-, 4- and 8-bit DIBs keep and use their
// own colour tables.
#pragma once

#include <cstddef>

#include "fw/MemBlock.h"
#include "fw/Types.h"

class CFile;

inline constexpr WORD DIB_FILE_TYPE = 0x4D42; // "BM"
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

static_assert(sizeof(BITMAPFILEHEADER) == 14 && sizeof(BITMAPINFOHEADER) == 40 && sizeof(BITMAPCOREHEADER) == 12);

// Bytes of one pixel row: ((width x bit count + 31) / 32) x 4.
size_t DIBRowLength(long width, int bitCount);

// ---- files -------------------------------------------------------------------------------------

// Reads a ".bmp" file (with or without its 14-byte file header). A file that cannot be opened, or
// whose header does not fit the file (width, height, image size, colours, bits offset), shows
// "Error reading file '%s'.\n\n Error: %s\n" under "OpenDIB File Error!" and gives null.
HGLOBAL OpenDIB(const char* path);
// The header block (header, colour table, masks) of an open file, the file positioned at the pixel
// bits; null for a handle of -1, a short or unsupported header. When why is given it receives the
// reason of a refusal.
HGLOBAL ReadDIBHeaderFromFile(int file, const char** why = nullptr);
// Remembers the file position in *position, then reads the 2- and 12-byte parts; false when short.
bool ReadBitmapFileHeader(int file, BITMAPFILEHEADER* header, long* position);
void WriteBitmapFileHeader(CFile& file, const BITMAPFILEHEADER& header);
// Writes the file header and the whole block; an existing file is replaced only when the write
// completes. 0 for a null or damaged DIB or a failed write.
int WriteDIBToFile(const char* path, HGLOBAL dib);
// Writes the DIB unchanged when both values are 0 or both equal the DIB's, else a converted copy.
int SaveDIBInFormat(const char* path, HGLOBAL dib, int bitCount, DWORD compression);

// ---- DIB memory ----------------------------------------------------------------------------------

// A zero-filled DIB; null for compressions 1 and 2 and bit counts other than 8, 16, 24 and 32.
HGLOBAL CreateEmptyDIB(long width, long height, int bitCount, DWORD compression);
// Pointers to the parts of the DIB (valid while the block is not resized or freed); 0 for null or a
// block its header, colour table or rows do not fit.
int SplitDIB(HGLOBAL dib, BITMAPINFOHEADER** header, BYTE** colorTable, BYTE** bits);
// A copy of the header with image size and colours used filled in where they are 0.
int CompleteDIBHeader(HGLOBAL dib, BITMAPINFOHEADER* out);
int GetDIBBitCount(HGLOBAL dib);
DWORD GetDIBCompression(HGLOBAL dib);
DWORD GetDIBColorsUsed(HGLOBAL dib);
int GetDIBSize(HGLOBAL dib, long* width, long* height);
// The header may be an information header or a core header (told by its size field).
int CountDIBColors(const void* header);
int GetDIBColorTableSize(const void* header);
HGLOBAL DuplicateDIB(HGLOBAL block);
// Copies as many bytes as both blocks hold; 0 for a null block.
int CopyGlobalBlock(HGLOBAL destination, HGLOBAL source);
void FreeDIB(HGLOBAL dib);

// ---- conversion and drawing ----------------------------------------------------------------------

// A new DIB of the requested format (the table of allowed requests); the given DIB is freed on
// success. Targets of 1, 4 or 8 bits need a palette built for them and give null, as do run-length
// sources; bit count 0 with compression 0 keeps the format.
HGLOBAL ConvertDIBFormat(HGLOBAL dib, int bitCount, DWORD compression);
// Conversion between formats of 16 bits or more; null on any failure.
HGLOBAL ConvertDIBThroughSections(HGLOBAL dib, DWORD compression, int bitCount);
// Stretches the source rectangle (DIB coordinates, y from the bottom row) of dib onto the rectangle
// (x and y from the top-left corner) of the 32-bit target, nearest pixel (COLORONCOLOR). A null dib
// fills the rectangle by the raster operation (BLACKNESS, WHITENESS). Only SRCCOPY copies. Returns
// the number of rows drawn, 0 on failure (run-length sources are not supported).
int StretchDrawDIB(HGLOBAL target, int x, int y, int width, int height, HGLOBAL dib, int srcX, int srcY,
                   int srcWidth, int srcHeight, DWORD rop);

// ---- colour masks --------------------------------------------------------------------------------

int HighestMaskBit(DWORD mask); // 255 when no bit is set
int LowestMaskBit(DWORD mask);  // 255 when no bit is set
int IsMaskContiguous(DWORD mask);
int CountMaskBits(DWORD mask);

void SubtractVector3f(const float* a, const float* b, float* out);
double DotVector3f(const float* a, const float* b);
