/*
 * Loads one-channel images with big-endian fields into a C-heap buffer that the texture then owns.
 * ReadImageFile drives the work: LoadLuminance opens the file through ImageOpen, fetches the rows
 * one by one with ImageGetRow and closes the record again. ImageOpen checks the header and, for
 * run-length files, loads the row tables that ImageGetRow depends on. The texture's size and old
 * bits change only after every row has been read, so a failed load leaves the previous image in
 * place.
 */
#include "vexel/Luminance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fw/Reporter.h"

IMPLEMENT_DYNAMIC(CLuminance, CTexture)

namespace {

constexpr const char* kOutOfMemory = "Out of memory!\r\nCould not read image file.";

void ShowDamaged(const char* path, const char* what)
{
    CString text;
    text.Format("The luminance file '%s' is damaged: %s.", path, what);
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// The bytes 0x01 0x02 give 0x0102, whatever the byte order of the machine.
unsigned short BigEndian16(const unsigned char* p) { return static_cast<unsigned short>(p[0] << 8 | p[1]); }

} // namespace

CLuminance::CLuminance()
{
    m_enTextureType = 0x1909; // GL_LUMINANCE
    m_enTextureHint = 0x1101; // GL_FASTEST
}

// The image bits are freed by the base destructor (C-heap bits of a texture without a bitmap).
CLuminance::~CLuminance() = default;

// Swaps the two bytes of each value in place, 0x1234 becoming 0x3412; the cast drops the bits that
// the shift pushes above 16.
void CLuminance::ConvertShort(unsigned short* values, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        values[i] = static_cast<unsigned short>(values[i] << 8 | values[i] >> 8);
}

void CLuminance::ConvertUint(unsigned* values, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        values[i] = __builtin_bswap32(values[i]);
}

// On success the caller owns the record and must hand it to ImageClose. Each failure shows a box,
// releases what was acquired so far and returns null.
_ImageRec* CLuminance::ImageOpen(const char* path)
{
    auto* image = new (std::nothrow) _ImageRec;
    if (!image) {
        AfxMessageBox(kOutOfMemory, MB_OK | MB_ICONERROR);
        return nullptr;
    }
    image->file = std::fopen(path, "rb");
    if (!image->file) {
        AfxMessageBox(std::strerror(errno), MB_OK | MB_ICONERROR);
        delete image;
        return nullptr;
    }
    // The file size is taken first because the later checks of rows and tables compare against it.
    std::fseek(image->file, 0, SEEK_END);
    image->fileSize = std::ftell(image->file);
    std::fseek(image->file, 0, SEEK_SET);

    unsigned char header[12];
    if (std::fread(header, 1, sizeof header, image->file) != sizeof header) {
        ShowDamaged(path, "it is shorter than its header");
        ImageClose(image);
        return nullptr;
    }
    image->imagic = BigEndian16(header);
    image->type = BigEndian16(header + 2);
    image->dim = BigEndian16(header + 4);
    image->xsize = BigEndian16(header + 6);
    image->ysize = BigEndian16(header + 8);
    image->zsize = BigEndian16(header + 10);
    if (image->xsize == 0 || image->ysize == 0) {
        ShowDamaged(path, "its width or height is 0");
        ImageClose(image);
        return nullptr;
    }
    // A high byte of 1 in type means run-length rows, so 0x0101 is packed and 0x0001 is plain.
    // Plain rows follow the 512-byte header without gaps, which lets their total size be checked
    // here; packed rows are checked one at a time in ImageGetRow.
    if ((image->type >> 8) != 1 &&
        512 + static_cast<size_t>(image->xsize) * image->ysize * image->zsize > static_cast<size_t>(image->fileSize)) {
        ShowDamaged(path, "it is shorter than its rows");
        ImageClose(image);
        return nullptr;
    }
    try {
        // This buffer bounds the packed length of a row: ImageGetRow refuses a row longer than 256
        // times the width.
        image->tmp.resize(static_cast<size_t>(image->xsize) * 256);
        if ((image->type >> 8) == 1) {
            const size_t rows = static_cast<size_t>(image->ysize) * image->zsize;
            // Each row has two 4-byte entries, its start and its length, hence 8 bytes per row.
            // Checking before the resize keeps a small file from asking for huge tables.
            if (512 + rows * 8 > static_cast<size_t>(image->fileSize)) {
                ShowDamaged(path, "its row tables do not fit in the file");
                ImageClose(image);
                return nullptr;
            }
            image->rowStart.resize(rows);
            image->rowSize.resize(rows);
            // The whole table of starts comes first and the table of lengths follows it directly,
            // so the two reads must stay in this order.
            std::fseek(image->file, 512, SEEK_SET);
            if (std::fread(image->rowStart.data(), 4, rows, image->file) != rows ||
                std::fread(image->rowSize.data(), 4, rows, image->file) != rows) {
                ShowDamaged(path, "its row tables cannot be read");
                ImageClose(image);
                return nullptr;
            }
            // The entries were read raw, so they need the byte swap before ImageGetRow can use
            // them as offsets.
            ConvertUint(image->rowStart.data(), static_cast<unsigned>(rows));
            ConvertUint(image->rowSize.data(), static_cast<unsigned>(rows));
        }
    } catch (const std::bad_alloc&) {
        AfxMessageBox(kOutOfMemory, MB_OK | MB_ICONERROR);
        ImageClose(image);
        return nullptr;
    }
    return image;
}

void CLuminance::ImageClose(_ImageRec* image)
{
    if (!image)
        return;
    if (image->file)
        std::fclose(image->file);
    delete image;
}

// Writes one row of xsize bytes to out, which must have room for them. False means a failed seek
// or read, a table entry outside the file, or runs that do not fit the row.
bool CLuminance::ImageGetRow(_ImageRec* image, unsigned char* out, int y, int z)
{
    const size_t width = image->xsize;
    const size_t index = static_cast<size_t>(y) + static_cast<size_t>(z) * image->ysize;
    const unsigned long fileSize = static_cast<unsigned long>(image->fileSize);
    if ((image->type >> 8) != 1) {
        // With a width of 100, row 2 of plane 0 starts at 512 + 200 = 712.
        const unsigned long at = 512 + index * width;
        return std::fseek(image->file, static_cast<long>(at), SEEK_SET) == 0 &&
               std::fread(out, 1, width, image->file) == width;
    }
    if (index >= image->rowStart.size())
        return false;
    const unsigned long start = image->rowStart[index], length = image->rowSize[index];
    // start is compared with the file size before the subtraction, which would otherwise wrap
    // around in unsigned arithmetic.
    if (length > image->tmp.size() || start > fileSize || length > fileSize - start)
        return false;
    if (std::fseek(image->file, static_cast<long>(start), SEEK_SET) != 0 ||
        std::fread(image->tmp.data(), 1, length, image->file) != length)
        return false;
    const unsigned char* in = image->tmp.data();
    size_t i = 0, o = 0;
    // The low 7 bits of a code are a count and the high bit selects the kind. 0x83 copies the next
    // 3 bytes, 0x05 repeats the next byte 5 times, and a count of 0 ends the row.
    while (i < length) {
        const unsigned char c = in[i++];
        const size_t count = c & 0x7F;
        // A row may end early; the rest of out then keeps what the caller put there, which is zero
        // in LoadLuminance.
        if (count == 0)
            return true;
        if (count > width - o)
            return false;
        if (c & 0x80) {
            if (count > length - i)
                return false;
            std::memcpy(out + o, in + i, count);
            i += count;
        } else {
            if (i >= length)
                return false;
            std::memset(out + o, in[i++], count);
        }
        o += count;
    }
    // A row without its closing 0 code is accepted when its runs filled it.
    return o == width;
}

unsigned char* CLuminance::LoadLuminance(const char* path)
{
    _ImageRec* image = ImageOpen(path);
    if (!image)
        return nullptr;
    // Only single-plane images are accepted; others are turned down without a message.
    if (image->zsize != 1) {
        ImageClose(image);
        return nullptr;
    }
    const size_t width = image->xsize;
    // The buffer comes from the C heap because it is later released with std::free.
    auto* bits = static_cast<unsigned char*>(std::calloc(width * image->ysize, 1));
    if (!bits) {
        ImageClose(image);
        return nullptr;
    }
    for (int y = 0; y < image->ysize; ++y)
        if (!ImageGetRow(image, bits + static_cast<size_t>(y) * width, y, 0)) {
            CString what;
            what.Format("row %d lies outside the file or its runs overflow the row", y);
            ShowDamaged(path, what);
            std::free(bits);
            ImageClose(image);
            return nullptr;
        }
    m_nWidth = image->xsize;
    m_nHeight = image->ysize;
    m_nBytesPerPixel = image->zsize;
    ImageClose(image);
    return bits;
}

int CLuminance::ReadImageFile(const char* path)
{
    if (!path)
        return 0;
    unsigned char* bits = LoadLuminance(path);
    if (!bits)
        return 0;
    // GlobalFree returns null on success, which also clears the handle. Bits that belong to a
    // bitmap go with it and must not be passed to std::free.
    if (m_hBitmap)
        m_hBitmap = GlobalFree(m_hBitmap);
    else
        std::free(m_pBits);
    m_pBits = bits;
    m_bNeedsUpload = 1;
    m_strFileName = path;
    return 1;
}

int CLuminance::WriteImageFile(const char*, BITMAPINFO*, void*) { return 0; }

void CLuminance::Serialize(CArchive& ar, int version) { SerializeKind(ar, version, "CLuminance"); }
