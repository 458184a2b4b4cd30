/*
 * Converts pictures between wxImage and bottom-up rows of blue-green-red bytes, and writes them to
 * image files. The two row converters mirror each other and share BgrRowStride for the row length.
 * For saving, CompleteImagePath first settles the file name from the chosen filter, then
 * WriteImageFile derives the format from that name's extension alone.
 */
#include "ui/ImageExport.h"

#include "ui/WindowControls.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <cstdio>
#include <cstring>

wxImage ImageFromBgrRows(int width, int height, const std::vector<std::uint8_t>& rows) {
    // The buffer must hold height full strides, padding included; a shorter one gives an invalid
    // image instead of a read past its end.
    if (width <= 0 || height <= 0 || rows.size() < BgrRowStride(width) * static_cast<size_t>(height))
        return wxImage();
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    const size_t stride = BgrRowStride(width);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up while wxImage runs top-down: with height 3, y = 0 reads stored
        // row 2 and y = 2 reads row 0.
        const std::uint8_t* src = rows.data() + stride * static_cast<size_t>(height - 1 - y);
        unsigned char* dst = out + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            // Bytes 0 and 2 change places because the rows hold blue first and wxImage holds red
            // first.
            dst[3 * x + 0] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x + 0];
        }
    }
    return image;
}

std::vector<std::uint8_t> BgrRowsFromImage(const wxImage& image) {
    if (!image.IsOk()) return {};
    const int width = image.GetWidth(), height = image.GetHeight();
    const size_t stride = BgrRowStride(width);
    // Zero filling gives the padding at the end of each row a defined value, since the loop writes
    // only width * 3 bytes per row.
    std::vector<std::uint8_t> rows(stride * static_cast<size_t>(height), 0);
    const unsigned char* in = image.GetData();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* dst = rows.data() + stride * static_cast<size_t>(height - 1 - y);
        const unsigned char* src = in + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            dst[3 * x + 0] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x + 0];
        }
    }
    return rows;
}

CString ImageExtensionForFilter(int filterIndex) {
    static const char* const kExtensions[] = {"bmp", "dib", "jpg", "png"};
    // Filter indexes count from 1, so 3 gives "jpg"; anything outside 1 to 4 gives an empty
    // string.
    return filterIndex >= 1 && filterIndex <= 4 ? CString(kExtensions[filterIndex - 1]) : CString();
}

namespace {

CString ExtensionOf(const CString& path) {
    const std::string& s = path.str();
    const size_t slash = s.find_last_of("/\\");
    const size_t dot = s.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/pic" has no extension, while
    // "a.b/pic.png" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return CString();
    return CString(s.substr(dot + 1).c_str());
}

} // namespace

bool CompleteImagePath(const CString& path, int filterIndex, CString& completed) {
    // An extension already typed wins over the filter, even one that WriteImageFile will refuse.
    // On failure completed is left unchanged.
    if (!ExtensionOf(path).IsEmpty()) {
        completed = path;
        return true;
    }
    const CString ext = ImageExtensionForFilter(filterIndex);
    if (ext.IsEmpty()) return false;
    completed = path + "." + ext;
    return true;
}

bool WriteImageFile(const CString& path, const wxImage& image, CString* error) {
    auto fail = [error](const char* text) {
        if (error) *error = text;
        return false;
    };
    CString ext = ExtensionOf(path);
    ext.MakeLower();
    wxBitmapType type;
    if (ext == "bmp" || ext == "dib")
        type = wxBITMAP_TYPE_BMP;
    else if (ext == "jpg" || ext == "jpeg")
        type = wxBITMAP_TYPE_JPEG;
    else if (ext == "png")
        type = wxBITMAP_TYPE_PNG;
    else
        return fail("unknown image file type");
    if (!image.IsOk()) return fail("no picture");
    if (!wxImage::FindHandler(type)) {
        wxImage::InitStandardHandlers(); // BMP, which the application object adds otherwise
        // Handlers are added only when the needed one is absent, and the full set only if the
        // standard ones did not supply it.
        if (!wxImage::FindHandler(type)) wxInitAllImageHandlers();
    }

    const wxString target = ToWxString(path);
    // The picture goes to a temporary name beside the target and is renamed once complete, so a
    // failed save leaves an existing target untouched. Both failure paths remove the temporary
    // file.
    const wxString temp = target + ".tmp";
    // Silences wx's own log messages until the function returns; the caller learns of a failure
    // through the result and error.
    wxLogNull quiet;
    if (!image.SaveFile(temp, type)) {
        wxRemoveFile(temp);
        return fail("the image file could not be written");
    }
    if (std::rename(temp.utf8_str(), target.utf8_str()) != 0) {
        wxRemoveFile(temp);
        return fail("the image file could not be written");
    }
    return true;
}
