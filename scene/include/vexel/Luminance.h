// Single-channel grey textures read from ".bw" files: the verbatim or run-length layout of the SGI
// image format, one byte per pixel, one channel. Every row length, row offset and run is checked
// against the file and the row before a byte is written, so a damaged file is refused, not trusted.
#pragma once

#include <cstdio>
#include <vector>

#include "vexel/Texture.h"

// An open image file; it exists only while a file is loaded.
struct _ImageRec {
    unsigned short imagic = 0;
    unsigned short type = 0;
    unsigned short dim = 0;
    unsigned short xsize = 0, ysize = 0, zsize = 0;
    FILE* file = nullptr;
    long fileSize = 0;
    std::vector<unsigned char> tmp; // one compressed row, xsize x 256 bytes
    std::vector<unsigned> rowStart;
    std::vector<unsigned> rowSize;
};

class CLuminance : public CTexture {
    DECLARE_DYNAMIC(CLuminance)
public:
    CLuminance();
    ~CLuminance() override;

    // Loads the file: width, height, 1 byte a pixel, rows packed, row 0 first. 0 when the file cannot
    // be opened, is not one channel, or its tables or runs do not fit (a message says which).
    int ReadImageFile(const char* path) override;
    int WriteImageFile(const char* path, BITMAPINFO* info, void* bits) override;
    void Serialize(CArchive& ar, int version) override;
    using CObject::Serialize;

protected:
    unsigned char* LoadLuminance(const char* path);
    _ImageRec* ImageOpen(const char* path);
    // Decodes row y of channel z into out (xsize bytes); false for a damaged row.
    bool ImageGetRow(_ImageRec* image, unsigned char* out, int y, int z);
    void ImageClose(_ImageRec* image);
    static void ConvertShort(unsigned short* values, unsigned count);
    static void ConvertUint(unsigned* values, unsigned count);
};
