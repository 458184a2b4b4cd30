/*
 * Loads, saves, builds, converts and draws bitmaps held as packed global memory blocks: a 40-byte
 * header, then optional channel masks and colour table, then rows stored bottom line first.
 * GetParts checks a block's header against its size and hands out pointers into it; the pixel,
 * conversion, drawing and writing code starts from those parts. OpenDIB works in two stages:
 * ReadDIBHeaderFromFile builds a block without pixels and leaves the file at the first row, then
 * OpenDIB grows the block and reads the rows behind the table. Colours pass between formats as
 * blue, green, red byte triples, with the mask helpers at the end doing the bit arithmetic. Blocks
 * belong to the caller, and ConvertDIBFormat frees its input when it succeeds.
 */
#include "vexel/Dib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "fw/File.h"
#include "fw/Reporter.h"
#include "fw/String.h"

// Header fields and pixels are copied between file and memory as raw bytes, without swapping, so a
// big-endian host would misread each multi-byte value.
static_assert(std::endian::native == std::endian::little, "bitmap files are read in host order");

namespace {

// The parts of a packed DIB whose header, colour table and (uncompressed) rows fit in its block.
struct DibParts {
    BYTE* base = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    // Starts right after the header. For BI_BITFIELDS the three channel masks come first here,
    // ahead of any colours.
    BYTE* table = nullptr;
    BYTE* bits = nullptr;
    // Bytes between header and pixels, including the 12 bytes of masks when there are any.
    size_t tableSize = 0;
    size_t rowLength = 0;
    // Bytes from bits to the end of the block; for run-length data this is the sole bound known,
    // since rowLength describes unpacked rows.
    size_t bitsAvailable = 0;
    // Entries really present in the table, which can be fewer than the bit count could index;
    // ReadPixel relies on it.
    int colors = 0;
};

bool IsKnownBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Run-length encodings are tied to one depth each, and masks make sense just for 16 and 32 bits,
// so compression is judged together with the bit count.
bool IsKnownFormat(int bits, DWORD compression)
{
    if (!IsKnownBitCount(bits))
        return false;
    switch (compression) {
    case BI_RGB:
        return true;
    case BI_RLE8:
        return bits == 8;
    case BI_RLE4:
        return bits == 4;
    case BI_BITFIELDS:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// Fills parts and returns true when the header is a supported 40-byte one and the table fits the
// block. Uncompressed rows must fit too. The pointers lead into the block itself, so they end with
// it when it is freed or reallocated.
bool GetParts(HGLOBAL dib, DibParts& parts)
{
    if (!dib)
        return false;
    const size_t size = GlobalSize(dib);
    auto* base = static_cast<BYTE*>(GlobalLock(dib));
    GlobalUnlock(dib);
    if (!base || size < sizeof(BITMAPINFOHEADER))
        return false;
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(base);
    // Rejecting zero and negative sizes here lets later code divide by the height and use width
    // and height as unsigned values. Negative heights, which mark top-down bitmaps, are refused as
    // well.
    if (h->biSize != sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 || h->biHeight <= 0 ||
        !IsKnownFormat(h->biBitCount, h->biCompression))
        return false;
    const long long colors = CountDIBColors(h);
    // A paletted bitmap may name at most 2^bits colours, so 4 bits allow 16. Deeper formats may
    // carry a colour table of another length.
    if (colors < 0 || (h->biBitCount <= 8 && colors > (1LL << h->biBitCount)))
        return false;
    const size_t tableSize = static_cast<size_t>(GetDIBColorTableSize(h));
    // A table size of -1 turns into a huge size_t and fails this test. The subtraction cannot
    // wrap, because the block was found to hold at least a header.
    if (tableSize > size - sizeof(BITMAPINFOHEADER))
        return false;
    parts.base = base;
    parts.header = h;
    parts.table = base + sizeof(BITMAPINFOHEADER);
    parts.bits = parts.table + tableSize;
    parts.tableSize = tableSize;
    parts.rowLength = DIBRowLength(h->biWidth, h->biBitCount);
    parts.bitsAvailable = size - sizeof(BITMAPINFOHEADER) - tableSize;
    parts.colors = static_cast<int>(colors);
    // The packed length of run-length data can't be derived from width and height, so the row
    // check is skipped; callers that touch pixels test IsRunLength first.
    if (h->biCompression == BI_RLE8 || h->biCompression == BI_RLE4)
        return true;
    const size_t rows = static_cast<size_t>(h->biHeight);
    // Dividing the space by the rows avoids a product that could overflow. With 100 bytes left and
    // 3 rows, a row may take up to 33 bytes.
    return parts.rowLength <= parts.bitsAvailable / rows;
}

// Reads count bytes unless the file ends or fails first; the bytes read.
size_t ReadFully(int file, void* buffer, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(file, static_cast<BYTE*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

struct Masks {
    DWORD mask[3]; // red, green, blue
};

// The masks stored in the block win for BI_BITFIELDS. Otherwise 16-bit pixels are 5-5-5 and 32-bit
// pixels hold blue in the lowest byte; for other depths the result goes unused.
Masks MasksOf(const DibParts& p)
{
    if (p.header->biCompression == BI_BITFIELDS) {
        Masks m{};
        std::memcpy(m.mask, p.table, sizeof m.mask);
        return m;
    }
    if (p.header->biBitCount == 16)
        return {{0x7C00, 0x03E0, 0x001F}};
    return {{0xFF0000, 0x00FF00, 0x0000FF}};
}

// Scales a masked channel to 0..255. With mask 0x7C00 the field has 5 bits, so 31 becomes 255 and
// 16 becomes 16 * 255 / 31 = 131.
BYTE Channel(DWORD pixel, DWORD mask)
{
    const int bits = CountMaskBits(mask);
    // An empty mask has to leave here: LowestMaskBit would give a shift of 255 and top would be 0,
    // a division by zero.
    if (bits == 0)
        return 0;
    // 64 bits are needed because a wide mask times 255 overflows 32 bits.
    const std::uint64_t value = (pixel & mask) >> LowestMaskBit(mask);
    const std::uint64_t top = (std::uint64_t{1} << bits) - 1;
    return static_cast<BYTE>(value * 255 / top);
}

// Reverse of Channel. Adding 127 rounds to nearest, so a 5-bit 16 that was widened to 131 comes
// back: (131 * 31 + 127) / 255 = 16, where plain truncation would give 15.
DWORD Place(BYTE value, DWORD mask)
{
    const int bits = CountMaskBits(mask);
    if (bits == 0)
        return 0;
    const std::uint64_t top = (std::uint64_t{1} << bits) - 1;
    return static_cast<DWORD>(((value * top + 127) / 255) << LowestMaskBit(mask)) & mask;
}

// Blue, green, red of a pixel of an uncompressed DIB whose parts were checked.
void ReadPixel(const DibParts& p, const Masks& masks, long col, long row, BYTE bgr[3])
{
    // Row 0 is the bottom line of the picture. Neither row nor col is checked here, so callers
    // must keep both inside the bitmap.
    const BYTE* line = p.bits + static_cast<size_t>(row) * p.rowLength;
    const int bits = p.header->biBitCount;
    if (bits <= 8) {
        const size_t bit = static_cast<size_t>(col) * static_cast<size_t>(bits);
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, column 3 starts at bit
        // 12, so it is in byte 1 with shift 8 - 4 - 4 = 0, the low half.
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        const int index = (line[bit / 8] >> shift) & ((1 << bits) - 1);
        // A short colour table leaves some indexes without an entry; they read as black instead of
        // reading past the table into the pixels.
        if (index >= p.colors) {
            bgr[0] = bgr[1] = bgr[2] = 0;
            return;
        }
        // Table entries are four bytes, blue, green, red and a reserved one that is dropped.
        std::memcpy(bgr, p.table + static_cast<size_t>(index) * 4, 3);
        return;
    }
    if (bits == 24) {
        std::memcpy(bgr, line + static_cast<size_t>(col) * 3, 3);
        return;
    }
    DWORD pixel = 0;
    if (bits == 16) {
        // Copying through a local avoids assuming that the pixel address is aligned for the wider
        // type.
        WORD w;
        std::memcpy(&w, line + static_cast<size_t>(col) * 2, 2);
        pixel = w;
    } else {
        std::memcpy(&pixel, line + static_cast<size_t>(col) * 4, 4);
    }
    bgr[2] = Channel(pixel, masks.mask[0]);
    bgr[1] = Channel(pixel, masks.mask[1]);
    bgr[0] = Channel(pixel, masks.mask[2]);
}

// Has no paletted branch: a depth other than 24 or 16 is written as 32 bits, so the destination
// must have at least 16 bits per pixel. Bits outside the masks become 0.
void WritePixel(const DibParts& p, const Masks& masks, long col, long row, const BYTE bgr[3])
{
    BYTE* line = p.bits + static_cast<size_t>(row) * p.rowLength;
    const int bits = p.header->biBitCount;
    if (bits == 24) {
        std::memcpy(line + static_cast<size_t>(col) * 3, bgr, 3);
        return;
    }
    const DWORD pixel = Place(bgr[2], masks.mask[0]) | Place(bgr[1], masks.mask[1]) | Place(bgr[0], masks.mask[2]);
    if (bits == 16) {
        const WORD w = static_cast<WORD>(pixel);
        std::memcpy(line + static_cast<size_t>(col) * 2, &w, 2);
    } else {
        std::memcpy(line + static_cast<size_t>(col) * 4, &pixel, 4);
    }
}

bool IsRunLength(const DibParts& p)
{
    return p.header->biCompression == BI_RLE8 || p.header->biCompression == BI_RLE4;
}

// A new DIB of the target format with the source's pixels; the source must be uncompressed.
HGLOBAL ConvertToTrueColour(HGLOBAL dib, int bitCount, DWORD compression)
{
    DibParts src;
    if (!GetParts(dib, src) || IsRunLength(src))
        return nullptr;
    HGLOBAL target = CreateEmptyDIB(src.header->biWidth, src.header->biHeight, bitCount, compression);
    DibParts dst;
    // Also catches a failed CreateEmptyDIB, whose null result GetParts refuses.
    if (!GetParts(target, dst)) {
        FreeDIB(target);
        return nullptr;
    }
    // CreateEmptyDIB leaves the resolution at zero, so it is carried over from the source.
    dst.header->biXPelsPerMeter = src.header->biXPelsPerMeter;
    dst.header->biYPelsPerMeter = src.header->biYPelsPerMeter;
    const Masks in = MasksOf(src), out = MasksOf(dst);
    for (long row = 0; row < src.header->biHeight; ++row)
        for (long col = 0; col < src.header->biWidth; ++col) {
            BYTE bgr[3];
            ReadPixel(src, in, col, row, bgr);
            WritePixel(dst, out, col, row, bgr);
        }
    return target;
}

void ShowOpenError(const char* path, const char* why)
{
    CString text;
    text.Format("Error reading file '%s'.\n\n Error: %s\n", path ? path : "", why);
    AppMessageBox(text, "OpenDIB File Error!", MB_OK, MB_ICONINFORMATION);
}

} // namespace

// Bytes per row, padded to a multiple of four. Five pixels at 24 bits are 120 bits: (120 + 31) >>
// 5 = 4 words, so 16 bytes of which 15 hold pixels. Non-positive input gives 0.
size_t DIBRowLength(long width, int bitCount)
{
    if (width <= 0 || bitCount <= 0)
        return 0;
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) >> 5) * 4;
}

// ---- files -------------------------------------------------------------------------------------

bool ReadBitmapFileHeader(int file, BITMAPFILEHEADER* header, long* position)
{
    *position = static_cast<long>(::lseek(file, 0, SEEK_CUR));
    // The start position is stored before reading, whatever the outcome, so that
    // ReadDIBHeaderFromFile can return there when the bytes turn out not to be a file header. The
    // 14 bytes are taken as the 2-byte type and the 12 bytes behind it.
    auto* bytes = reinterpret_cast<BYTE*>(header);
    return ReadFully(file, bytes, 2) == 2 && ReadFully(file, bytes + 2, 12) == 12;
}

void WriteBitmapFileHeader(CFile& file, const BITMAPFILEHEADER& header)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(&header);
    file.Write(bytes, 2);
    file.Write(bytes + 2, 12);
}

// Returns a block with header, masks and colour table but no pixels, and leaves the file at the
// first pixel byte. The header comes out normalised: 40 bytes long, with biSizeImage and biClrUsed
// filled in. The file stays open for the caller to close. The text in why has meaning just when
// null is returned.
HGLOBAL ReadDIBHeaderFromFile(int file, const char** why)
{
    const char* dummy = nullptr;
    // Binding to a local when why is null lets each exit below assign a reason without testing the
    // pointer.
    const char*& reason = why ? *why : dummy;
    reason = "The file is not a readable bitmap.";
    struct stat st {};
    if (file == -1 || ::fstat(file, &st) != 0)
        return nullptr;
    const long long fileSize = st.st_size;

    BITMAPFILEHEADER fileHeader{};
    long start = 0;
    const bool hasFileHeader = ReadBitmapFileHeader(file, &fileHeader, &start) && fileHeader.bfType == DIB_FILE_TYPE;
    // Without the file header the data may begin directly with the bitmap header. Clearing the
    // offset discards bytes that were read as something else, and the seek makes them available
    // again.
    if (!hasFileHeader) {
        fileHeader.bfOffBits = 0;
        ::lseek(file, start, SEEK_SET);
    }
    BYTE raw[sizeof(BITMAPINFOHEADER)];
    if (ReadFully(file, raw, sizeof raw) != sizeof raw) {
        reason = "The file is too short for a bitmap header.";
        return nullptr;
    }
    DWORD headerSize;
    std::memcpy(&headerSize, raw, 4);
    BITMAPINFOHEADER h{};
    const bool core = headerSize == sizeof(BITMAPCOREHEADER);
    if (core) {
        // The 40 bytes read overshoot a 12-byte header by 28, and those already belong to the
        // colour table or pixels, so the seek below steps back over them.
        BITMAPCOREHEADER c;
        std::memcpy(&c, raw, sizeof c);
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = c.bcWidth;
        h.biHeight = c.bcHeight;
        h.biPlanes = c.bcPlanes;
        h.biBitCount = c.bcBitCount;
        ::lseek(file, -static_cast<off_t>(sizeof raw - sizeof c), SEEK_CUR);
    } else if (headerSize == sizeof(BITMAPINFOHEADER)) {
        std::memcpy(&h, raw, sizeof h);
    } else {
        reason = "The bitmap header has a size that is not supported (only 12- and 40-byte headers are read).";
        return nullptr;
    }
    if (h.biWidth <= 0 || h.biHeight <= 0) {
        reason = "The bitmap header is damaged: its width or height is not positive (top-down bitmaps are not "
                 "supported).";
        return nullptr;
    }
    if (!IsKnownFormat(h.biBitCount, h.biCompression)) {
        reason = "The bitmap's bit count or compression is not supported.";
        return nullptr;
    }
    const long long colors = core ? (h.biBitCount <= 8 ? 1LL << h.biBitCount : 0) : CountDIBColors(&h);
    // CountDIBColors gives -1 for counts beyond the int range. Deeper formats have no limit here;
    // their table is checked against the file length further down.
    if (colors < 0 || (h.biBitCount <= 8 && colors > (1LL << h.biBitCount))) {
        reason = "The bitmap header is damaged: it names more colours than its bit count allows.";
        return nullptr;
    }
    const size_t rowLength = DIBRowLength(h.biWidth, h.biBitCount);
    const size_t rows = static_cast<size_t>(h.biHeight);
    // The division comes first so that the product cannot exceed 32 bits, the width of
    // biSizeImage. rows is at least 1 because the height was checked.
    if (rowLength > 0xFFFFFFFFu / rows || rowLength * rows > static_cast<unsigned long long>(fileSize)) {
        reason = "The bitmap header is damaged: its width and height do not fit the file.";
        return nullptr;
    }
    const size_t required = rowLength * rows;
    if (h.biSizeImage == 0)
        h.biSizeImage = static_cast<DWORD>(required);
    // Makes an implied count explicit: an 8-bit bitmap with 0 here becomes 256, and later calls
    // that size the table from this header get the same answer.
    h.biClrUsed = static_cast<DWORD>(colors);

    const size_t maskBytes = h.biCompression == BI_BITFIELDS ? 12 : 0;
    // On disk a 12-byte header is followed by 3-byte entries, a 40-byte one by 4-byte entries. 256
    // colours thus take 768 or 1024 bytes.
    const size_t fileTableBytes = static_cast<size_t>(colors) * (core ? 3 : 4);
    const long long here = ::lseek(file, 0, SEEK_CUR);
    if (here < 0 || static_cast<unsigned long long>(fileSize - here) < maskBytes + fileTableBytes) {
        reason = "The bitmap header is damaged: its colour table does not fit the file.";
        return nullptr;
    }
    // The stored offset counts from the file header, hence the added start. Without it the pixels
    // follow the table directly. A typical 8-bit file with 256 colours has 14 + 40 + 1024 = 1078.
    const long long bitsAt = hasFileHeader && fileHeader.bfOffBits != 0
                                 ? start + static_cast<long long>(fileHeader.bfOffBits)
                                 : here + static_cast<long long>(maskBytes + fileTableBytes);
    // Must come before the subtraction below, which would turn a negative remainder into a huge
    // unsigned number.
    if (bitsAt > fileSize) {
        reason = "The bitmap header is damaged: its pixel offset lies beyond the end of the file.";
        return nullptr;
    }
    const unsigned long long remaining = static_cast<unsigned long long>(fileSize - bitsAt);
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
        // Run-length data has no fixed length to insist on, so a size that is too large is cut to
        // what the file still holds.
        if (h.biSizeImage > remaining)
            h.biSizeImage = static_cast<DWORD>(remaining);
    } else {
        if (h.biSizeImage < required) {
            reason = "The bitmap header is damaged: its image size is smaller than its pixel rows.";
            return nullptr;
        }
        // An overstated size is tolerated if the rows themselves are there. For 10 by 10 pixels at
        // 24 bits, required is 320; a header claiming 322 with 320 bytes left is corrected to 320.
        if (h.biSizeImage > remaining) {
            if (required > remaining) {
                reason = "The bitmap file is shorter than the pixel rows its header describes.";
                return nullptr;
            }
            h.biSizeImage = static_cast<DWORD>(required);
        }
    }

    // Room is made for 4-byte entries whatever the file uses, and the pixels are added later by
    // OpenDIB.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + maskBytes + static_cast<size_t>(colors) * 4);
    if (!block) {
        reason = "There is not enough memory to read the bitmap.";
        return nullptr;
    }
    auto* base = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(base, &h, sizeof h);
    BYTE* table = base + sizeof h;
    bool ok = ReadFully(file, table, maskBytes) == maskBytes;
    BYTE* colorTable = table + maskBytes;
    if (ok && colors > 0) {
        ok = ReadFully(file, colorTable, fileTableBytes) == fileTableBytes;
        if (ok && core)
            for (long long i = colors - 1; i >= 0; --i) {
                const size_t from = static_cast<size_t>(i) * 3, to = static_cast<size_t>(i) * 4;
                const BYTE b = colorTable[from], g = colorTable[from + 1], r = colorTable[from + 2];
                colorTable[to] = b;
                colorTable[to + 1] = g;
                colorTable[to + 2] = r;
                colorTable[to + 3] = 0;
            }
    }
    GlobalUnlock(block);
    // The explicit seek skips any gap between the table and the pixel offset.
    if (!ok || ::lseek(file, static_cast<off_t>(bitsAt), SEEK_SET) != bitsAt) {
        GlobalFree(block);
        reason = "The bitmap file ends inside its colour table.";
        return nullptr;
    }
    return block;
}

// Returns a block the caller must release with FreeDIB, or null after showing the user a message.
// The file is closed on each path once it has been opened.
HGLOBAL OpenDIB(const char* path)
{
    const int file = path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (file < 0) {
        ShowOpenError(path, std::strerror(path ? errno : ENOENT));
        return nullptr;
    }
    const char* why = nullptr;
    HGLOBAL dib = ReadDIBHeaderFromFile(file, &why);
    if (!dib) {
        ::close(file);
        ShowOpenError(path, why);
        return nullptr;
    }
    BITMAPINFOHEADER h;
    CompleteDIBHeader(dib, &h);
    // The pixels are appended at the block's current size. GetParts later looks for them right
    // behind the table, so both places have to agree.
    const size_t at = GlobalSize(dib);
    HGLOBAL grown = GlobalReAlloc(dib, at + h.biSizeImage, GMEM_ZEROINIT);
    // A failed reallocation leaves the old block alive, so dib is freed here; after success grown
    // replaces it.
    if (!grown) {
        ::close(file);
        FreeDIB(dib);
        ShowOpenError(path, "There is not enough memory to read the bitmap.");
        return nullptr;
    }
    auto* base = static_cast<BYTE*>(GlobalLock(grown));
    const size_t got = ReadFully(file, base + at, h.biSizeImage);
    GlobalUnlock(grown);
    ::close(file);
    DibParts parts;
    // Checks the finished block as a whole, so callers receive one that GetParts accepts.
    if (got != h.biSizeImage || !GetParts(grown, parts)) {
        FreeDIB(grown);
        ShowOpenError(path, "The bitmap file ends inside its pixel rows.");
        return nullptr;
    }
    return grown;
}

// Writes a 14-byte file header followed by the whole block as it lies in memory. Returns 1 on
// success and 0 when the block is refused, the file can't be opened or a CFileException is thrown.
int WriteDIBToFile(const char* path, HGLOBAL dib)
{
    DibParts parts;
    if (!path || !GetParts(dib, parts))
        return 0;
    const size_t size = GlobalSize(dib);
    BITMAPFILEHEADER fh{};
    fh.bfType = DIB_FILE_TYPE;
    fh.bfSize = static_cast<DWORD>(size + sizeof fh);
    // Pixel offset from the start of the file; a 24-bit bitmap without a table gives 40 + 0 + 14 =
    // 54.
    fh.bfOffBits = static_cast<DWORD>(sizeof(BITMAPINFOHEADER) + parts.tableSize + sizeof fh);
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
            return 0;
        WriteBitmapFileHeader(file, fh);
        file.Write(parts.base, static_cast<UINT>(size));
        file.Close();
    } catch (const CFileException&) {
        return 0;
    }
    return 1;
}

int SaveDIBInFormat(const char* path, HGLOBAL dib, int bitCount, DWORD compression)
{
    if (!dib)
        return 0;
    // Zero for both arguments means keep the present format, and so does naming the format the
    // bitmap already has.
    if ((bitCount == 0 && compression == 0) ||
        (bitCount == GetDIBBitCount(dib) && compression == GetDIBCompression(dib)))
        return WriteDIBToFile(path, dib);
    // ConvertDIBFormat frees its input on success, so it gets a copy and the caller's bitmap
    // survives. After a refusal the copy still exists and is freed here.
    HGLOBAL copy = DuplicateDIB(dib);
    HGLOBAL converted = ConvertDIBFormat(copy, bitCount, compression);
    if (!converted) {
        FreeDIB(copy);
        return 0;
    }
    const int written = WriteDIBToFile(path, converted);
    FreeDIB(converted);
    return written;
}

// ---- DIB memory ----------------------------------------------------------------------------------

HGLOBAL CreateEmptyDIB(long width, long height, int bitCount, DWORD compression)
{
    // New bitmaps have positive dimensions and are uncompressed; masks are accepted for 16 and 32
    // bits alone. Depths 1 and 4 are turned away by the switch below.
    if (width <= 0 || height <= 0 || compression == BI_RLE8 || compression == BI_RLE4 || compression > BI_BITFIELDS)
        return nullptr;
    if (compression == BI_BITFIELDS && bitCount != 16 && bitCount != 32)
        return nullptr;
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    const size_t row = DIBRowLength(width, bitCount);
    size_t pixels;
    switch (bitCount) {
    case 8:
        // The 1024 bytes are the colour table of 256 four-byte entries, which precedes the pixels.
        pixels = row * h + 1024;
        break;
    case 16:
        // Rounding the width up to even pads rows to four bytes: 3 pixels count as 4, giving 8
        // bytes, the same as DIBRowLength.
        pixels = ((w + 1) & ~size_t{1}) * 2 * h;
        break;
    case 24:
        pixels = row * h;
        break;
    case 32:
        pixels = w * h * 4;
        break;
    default:
        return nullptr;
    }
    const size_t masks = compression == BI_BITFIELDS ? 12 : 0;
    // The memory comes zeroed, so the pixels and an 8-bit table start out black, and biClrUsed
    // stays 0, which CountDIBColors reads as 256 at 8 bits.
    HGLOBAL dib = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + masks + pixels);
    if (!dib)
        return nullptr;
    auto* base = static_cast<BYTE*>(GlobalLock(dib));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(base);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = static_cast<LONG>(width);
    header->biHeight = static_cast<LONG>(height);
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bitCount);
    header->biCompression = compression;
    // Counts the rows alone, without masks or colour table.
    header->biSizeImage = static_cast<DWORD>(row * h);
    if (masks) {
        // With masks, 16-bit pixels become 5-6-5, unlike the 5-5-5 that MasksOf assumes for plain
        // BI_RGB.
        const DWORD m16[3] = {0xF800, 0x07E0, 0x001F}, m32[3] = {0xFF0000, 0x00FF00, 0x0000FF};
        std::memcpy(base + sizeof(BITMAPINFOHEADER), bitCount == 16 ? m16 : m32, 12);
    }
    GlobalUnlock(dib);
    return dib;
}

// Each output may be null if it isn't wanted. The results point into the block and must not be
// freed separately; on a return of 0 none is written. For BI_BITFIELDS colorTable points at the
// masks.
int SplitDIB(HGLOBAL dib, BITMAPINFOHEADER** header, BYTE** colorTable, BYTE** bits)
{
    DibParts parts;
    if (!GetParts(dib, parts))
        return 0;
    if (header)
        *header = parts.header;
    if (colorTable)
        *colorTable = parts.table;
    if (bits)
        *bits = parts.bits;
    return 1;
}

// Fills in the copy and leaves the block's own header alone. A header of another size is still
// copied and reported as 1, but its fields are not completed.
int CompleteDIBHeader(HGLOBAL dib, BITMAPINFOHEADER* out)
{
    if (!dib || !out || GlobalSize(dib) < sizeof(BITMAPINFOHEADER))
        return 0;
    std::memcpy(out, GlobalLock(dib), sizeof *out);
    GlobalUnlock(dib);
    if (out->biSize == sizeof(BITMAPINFOHEADER)) {
        // A negative height counts as zero rows here, which keeps it from becoming a huge unsigned
        // factor.
        if (out->biSizeImage == 0)
            out->biSizeImage = static_cast<DWORD>(DIBRowLength(out->biWidth, out->biBitCount) *
                                                  static_cast<size_t>(out->biHeight > 0 ? out->biHeight : 0));
        if (out->biClrUsed == 0)
            out->biClrUsed = static_cast<DWORD>(CountDIBColors(out));
    }
    return 1;
}

namespace {
// Tests the block's size and nothing else, so the getters below also report on bitmaps that
// GetParts would refuse.
const BITMAPINFOHEADER* HeaderOf(HGLOBAL dib)
{
    if (!dib || GlobalSize(dib) < sizeof(BITMAPINFOHEADER))
        return nullptr;
    const void* p = GlobalLock(dib);
    GlobalUnlock(dib);
    return static_cast<const BITMAPINFOHEADER*>(p);
}
} // namespace

int GetDIBBitCount(HGLOBAL dib)
{
    const auto* h = HeaderOf(dib);
    return h ? h->biBitCount : 0;
}

// Failure can't be told from an uncompressed bitmap, since BI_RGB is 0 as well.
DWORD GetDIBCompression(HGLOBAL dib)
{
    const auto* h = HeaderOf(dib);
    return h ? h->biCompression : 0;
}

// Gives the raw field, where 0 on a paletted bitmap stands for the full palette; CountDIBColors
// resolves that case.
DWORD GetDIBColorsUsed(HGLOBAL dib)
{
    const auto* h = HeaderOf(dib);
    return h ? h->biClrUsed : 0;
}

int GetDIBSize(HGLOBAL dib, long* width, long* height)
{
    const auto* h = HeaderOf(dib);
    if (!h)
        return 0;
    if (width)
        *width = h->biWidth;
    if (height)
        *height = h->biHeight;
    return 1;
}

// Takes either header kind and tells them apart by the leading size field. An explicit count wins,
// so 8 bits with 20 colours gives 20; with 0 it gives 256, and above 8 bits 0. A count too large
// for int gives -1.
int CountDIBColors(const void* header)
{
    if (!header)
        return 0;
    DWORD size;
    std::memcpy(&size, header, 4);
    if (size == sizeof(BITMAPCOREHEADER)) {
        const auto* c = static_cast<const BITMAPCOREHEADER*>(header);
        return c->bcBitCount <= 8 ? 1 << c->bcBitCount : 0;
    }
    const auto* h = static_cast<const BITMAPINFOHEADER*>(header);
    if (h->biClrUsed != 0)
        return h->biClrUsed > 0x7FFFFFFF ? -1 : static_cast<int>(h->biClrUsed);
    return h->biBitCount <= 8 ? 1 << h->biBitCount : 0;
}

// Bytes between header and pixels: 768 for an 8-bit core header, 12 for 32-bit BI_BITFIELDS
// without colours. Callers must handle -1, which stands for a size beyond the int range.
int GetDIBColorTableSize(const void* header)
{
    if (!header)
        return 0;
    const long long colors = CountDIBColors(header);
    if (colors < 0)
        return -1;
    DWORD size;
    std::memcpy(&size, header, 4);
    // Computed in 64 bits, as a count near the int limit times 4 would overflow int.
    long long bytes = colors * 4;
    if (size == sizeof(BITMAPCOREHEADER))
        bytes = colors * 3;
    else if (static_cast<const BITMAPINFOHEADER*>(header)->biCompression == BI_BITFIELDS)
        bytes += 12;
    return bytes > 0x7FFFFFFF ? -1 : static_cast<int>(bytes);
}

// The copy is independent of the original and has to be freed by the caller; null comes back for a
// null block or a failed allocation.
HGLOBAL DuplicateDIB(HGLOBAL block)
{
    if (!block)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GHND, GlobalSize(block));
    if (copy)
        CopyGlobalBlock(copy, block);
    return copy;
}

int CopyGlobalBlock(HGLOBAL destination, HGLOBAL source)
{
    if (!destination || !source)
        return 0;
    // The smaller size limits the copy, so neither block is overrun; extra bytes in a larger
    // destination keep their contents.
    const size_t n = GlobalSize(destination) < GlobalSize(source) ? GlobalSize(destination) : GlobalSize(source);
    std::memcpy(GlobalLock(destination), GlobalLock(source), n);
    GlobalUnlock(source);
    GlobalUnlock(destination);
    return 1;
}

void FreeDIB(HGLOBAL dib) { GlobalFree(dib); }

// ---- conversion and drawing ----------------------------------------------------------------------

HGLOBAL ConvertDIBThroughSections(HGLOBAL dib, DWORD compression, int bitCount)
{
    // Limited to true colour on both sides. A null block has bit count 0 and is refused here too.
    if (GetDIBBitCount(dib) < 16 || bitCount < 16)
        return nullptr;
    return ConvertToTrueColour(dib, bitCount, compression);
}

// On success the old block is freed and the caller owns just the result. On null the input is
// untouched and still the caller's.
HGLOBAL ConvertDIBFormat(HGLOBAL dib, int bitCount, DWORD compression)
{
    DibParts parts;
    if (!GetParts(dib, parts))
        return nullptr;
    const int have = parts.header->biBitCount;
    bool allowed;
    switch (bitCount) {
    // A bit count of 0 keeps the present depth, so a run-length request has to match that depth.
    case 0:
        allowed = compression == BI_RGB || (compression == BI_RLE8 && have == 8) || (compression == BI_RLE4 && have == 4);
        break;
    case 1:
    case 24:
        allowed = compression == BI_RGB;
        break;
    case 4:
        allowed = compression == BI_RGB || compression == BI_RLE4;
        break;
    case 8:
        allowed = compression == BI_RGB || compression == BI_RLE8;
        break;
    case 16:
    case 32:
        allowed = compression == BI_RGB || compression == BI_BITFIELDS;
        break;
    default:
        allowed = false;
    }
    if (!allowed)
        return nullptr;
    HGLOBAL result = nullptr;
    const int target = bitCount == 0 ? have : bitCount;
    if (target >= 16) {
        // This route refuses sources below 16 bits, so a paletted one, say 8 to 24 bits, is
        // converted by the direct call that follows.
        result = ConvertDIBThroughSections(dib, compression, target);
        if (!result)
            result = ConvertToTrueColour(dib, target, compression);
    } else if (target == have && compression == BI_RGB && parts.header->biCompression == BI_RGB) {
        // Nothing changes in the pixels, but returning a new block keeps the ownership rule the
        // same as for a real conversion.
        result = DuplicateDIB(dib);
    }
    // Other paletted targets and run-length encodings would need a palette or an encoder: refused.
    if (result)
        FreeDIB(dib);
    return result;
}

// Draws into a 32-bit bitmap and returns the number of target rows handled, 0 on refusal. y runs
// down from the top of the target, while srcY counts up from the bottom of the source. Parts
// outside either bitmap are clipped.
int StretchDrawDIB(HGLOBAL target, int x, int y, int width, int height, HGLOBAL dib, int srcX, int srcY,
                   int srcWidth, int srcHeight, DWORD rop)
{
    DibParts dst;
    if (!GetParts(target, dst) || dst.header->biBitCount != 32 || width <= 0 || height <= 0)
        return 0;
    const long tw = dst.header->biWidth, th = dst.header->biHeight;
    // Without a source this is a plain fill, which supports just black and white.
    if (!dib) {
        if (rop != BLACKNESS && rop != WHITENESS)
            return 0;
        const BYTE fill = rop == WHITENESS ? 0xFF : 0;
        int drawn = 0;
        for (long r = y; r < static_cast<long>(y) + height; ++r) {
            if (r < 0 || r >= th)
                continue;
            BYTE* line = dst.bits + static_cast<size_t>(th - 1 - r) * dst.rowLength;
            for (long c = x; c < static_cast<long>(x) + width; ++c)
                if (c >= 0 && c < tw)
                    std::memset(line + static_cast<size_t>(c) * 4, fill, 4);
            // Rows are counted by their vertical position, even if clipping leaves no column to
            // fill.
            ++drawn;
        }
        return drawn;
    }
    DibParts src;
    if (rop != SRCCOPY || !GetParts(dib, src) || IsRunLength(src) || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    const Masks in = MasksOf(src);
    const long sw = src.header->biWidth, sh = src.header->biHeight;
    int drawn = 0;
    for (long r = 0; r < height; ++r) {
        const long ty = y + r;
        if (ty < 0 || ty >= th)
            continue;
        // Picks the nearest source row by integer scaling. Two source rows stretched over four
        // give 0, 0, 1, 1 from the top, and with srcY 0 that reads stored rows 1, 1, 0, 0. The
        // wider type keeps the product from overflowing.
        const long fromTop = static_cast<long>(static_cast<long long>(r) * srcHeight / height);
        const long sy = srcY + srcHeight - 1 - fromTop;
        if (sy < 0 || sy >= sh)
            continue;
        BYTE* line = dst.bits + static_cast<size_t>(th - 1 - ty) * dst.rowLength;
        for (long c = 0; c < width; ++c) {
            const long tx = x + c;
            const long sx = srcX + static_cast<long>(static_cast<long long>(c) * srcWidth / width);
            if (tx < 0 || tx >= tw || sx < 0 || sx >= sw)
                continue;
            BYTE bgr[3];
            ReadPixel(src, in, sx, sy, bgr);
            BYTE* px = line + static_cast<size_t>(tx) * 4;
            px[0] = bgr[0];
            px[1] = bgr[1];
            px[2] = bgr[2];
            px[3] = 0;
        }
        ++drawn;
    }
    return drawn;
}

// ---- colour masks --------------------------------------------------------------------------------

int HighestMaskBit(DWORD mask) { return mask ? 31 - std::countl_zero(mask) : 255; }

// An empty mask yields 255, which is no valid shift for 32 bits, so callers must test for it
// first. 0x07E0 yields 5.
int LowestMaskBit(DWORD mask) { return mask ? std::countr_zero(mask) : 255; }

// Returns 1 if the set bits form one unbroken run; an empty mask counts as such.
int IsMaskContiguous(DWORD mask)
{
    if (!mask)
        return 1;
    const DWORD shifted = mask >> LowestMaskBit(mask);
    // A run moved down to bit 0 has the form 2^n - 1, and adding 1 clears it: 0x3F & 0x40 is 0,
    // whereas 5 & 6 is 4. A full 32-bit mask wraps to 0 and passes as well.
    return (shifted & (shifted + 1)) == 0 ? 1 : 0;
}

// Equals the channel's width in bits when the mask is contiguous, such as 6 for 0x07E0.
int CountMaskBits(DWORD mask) { return std::popcount(mask); }

// out may be the same array as a or b, as each component is read before it is overwritten.
void SubtractVector3f(const float* a, const float* b, float* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] - b[i];
}

double DotVector3f(const float* a, const float* b)
{
    // The sum is formed from float operands and widened afterwards, so the double result carries
    // no extra precision.
    return static_cast<double>(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}
