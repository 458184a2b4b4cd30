#pragma once
// Image export of a captured GL picture: 24-bit bottom-up rows in blue-green-red order, each row
// padded to 4 bytes, turned into an image and written as BMP (also for ".dib"), JPEG or PNG.

#include "fw/String.h"

#include <wx/image.h>

#include <cstdint>
#include <vector>

// Bytes of one padded row.
inline size_t BgrRowStride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
}

// The rows as an image (top row first); an invalid image when the sizes do not fit the data.
wxImage ImageFromBgrRows(int width, int height, const std::vector<std::uint8_t>& rows);
// The rows of an image in that layout (GL read-back order).
std::vector<std::uint8_t> BgrRowsFromImage(const wxImage& image);

// Extension of the image filter chosen in the save dialog (1 "bmp", 2 "dib", 3 "jpg", 4 "png");
// empty for any other index.
CString ImageExtensionForFilter(int filterIndex);
// The dialog's path with the filter's extension added when none was typed; false for a path without
// extension and a filter index that has none.
bool CompleteImagePath(const CString& path, int filterIndex, CString& completed);

// Writes the image, the type chosen by the path's extension (bmp, dib, jpg/jpeg, png, any case),
// through a temporary file in the same folder renamed over the target, so a failed write leaves an
// existing file as it was. False (and `error` set) for another extension or a write failure.
bool WriteImageFile(const CString& path, const wxImage& image, CString* error = nullptr);
