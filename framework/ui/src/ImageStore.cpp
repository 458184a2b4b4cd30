/*
 * Keeps pictures and raw data under numeric ids, given either directly or as a file name that is
 * read on first use. GetImage is the common source for strips, bitmaps and image lists, which turn
 * magenta pixels transparent before cutting or scaling. What loads is cached, while a failed load
 * is not, so a later call tries the file again. Registering an id anew replaces its earlier
 * source.
 */
#include "ui/ImageStore.h"

#include "ui/WindowControls.h"

#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/log.h>

#include <fstream>
#include <sstream>

CImageStore& CImageStore::Instance() {
    static CImageStore store;
    return store;
}

void CImageStore::Register(UINT id, const CString& fileName) {
    m_files[id] = fileName;
    // Drops the cached picture; otherwise GetImage would find it first and never read the new
    // file.
    m_images.erase(id);
}

void CImageStore::Register(UINT id, const wxImage& image) {
    m_images[id] = image;
    m_files.erase(id);
}

wxImage CImageStore::GetImage(UINT id) {
    auto it = m_images.find(id);
    if (it != m_images.end()) return it->second;
    auto file = m_files.find(id);
    if (file == m_files.end()) return wxImage();
    wxFileName path(ToWxString(file->second));
    // Relative names are resolved against m_folder at load time, so the folder must be set before
    // the first request for the id, not before Register.
    if (path.IsRelative() && !m_folder.IsEmpty()) path.MakeAbsolute(ToWxString(m_folder));
    wxImage image;
    {
        wxLogNull quiet; // a missing image is drawn as nothing, not reported in a box
        if (!path.FileExists() || !image.LoadFile(path.GetFullPath())) return wxImage();
    }
    m_images[id] = image;
    return image;
}

std::vector<wxImage> CImageStore::GetStrip(UINT id, int cellWidth, int cellHeight) {
    wxImage image = GetImage(id);
    if (!image.IsOk()) return {};
    ApplyMagentaMask(image);
    return CutStrip(image, cellWidth, cellHeight);
}

wxBitmapBundle CImageStore::GetBitmap(UINT id, wxSize size) {
    wxImage image = GetImage(id);
    if (!image.IsOk()) return wxBitmapBundle();
    // Masking comes before scaling: smooth scaling blends magenta with its neighbours, and the
    // blended pixels would no longer match the exact mask colour.
    ApplyMagentaMask(image);
    // A size with a zero or negative side, such as wxDefaultSize, keeps the picture's own size.
    if (size.x > 0 && size.y > 0 && size != image.GetSize())
        image = image.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    return wxBitmapBundle(wxBitmap(image));
}

// The list is allocated here and not kept, so the caller takes ownership. It is null when the
// strip yields no cell.
wxImageList* CImageStore::CreateImageList(UINT id, int cellWidth, int cellHeight) {
    const std::vector<wxImage> cells = GetStrip(id, cellWidth, cellHeight);
    if (cells.empty()) return nullptr;
    auto* list = new wxImageList(cellWidth, cellHeight, false, static_cast<int>(cells.size()));
    for (const wxImage& cell : cells) list->Add(wxBitmap(cell));
    return list;
}

void CImageStore::RegisterData(UINT id, const CString& fileName) {
    m_dataFiles[id] = fileName;
    m_data.erase(id);
}

void CImageStore::RegisterData(UINT id, std::string bytes) {
    m_data[id] = std::move(bytes);
    m_dataFiles.erase(id);
}

bool CImageStore::GetData(UINT id, std::string& bytes) {
    bytes.clear();
    if (auto it = m_data.find(id); it != m_data.end()) {
        bytes = it->second;
        return true;
    }
    auto file = m_dataFiles.find(id);
    if (file == m_dataFiles.end()) return false;
    wxFileName path(ToWxString(file->second));
    if (path.IsRelative() && !m_folder.IsEmpty()) path.MakeAbsolute(ToWxString(m_folder));
    std::ifstream in(path.GetFullPath().fn_str(), std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file still succeeds with empty bytes: copying nothing sets the fail bit on text,
    // not the bad bit on in.
    if (in.bad()) return false;
    m_data[id] = text.str();
    bytes = m_data[id];
    return true;
}

void ApplyMagentaMask(wxImage& image) {
    if (!image.IsOk()) return;
    // InitAlpha may only be called on an image without alpha. It starts fully opaque, so just the
    // magenta pixels change; existing alpha values elsewhere are kept.
    if (!image.HasAlpha()) image.InitAlpha();
    const int n = image.GetWidth() * image.GetHeight();
    // The pointers are fetched after InitAlpha, which may give the image a buffer of its own.
    const unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < n; ++i)
        if (rgb[3 * i] == 255 && rgb[3 * i + 1] == 0 && rgb[3 * i + 2] == 255) alpha[i] = 0;
}

std::vector<wxImage> CutStrip(const wxImage& strip, int cellWidth, int cellHeight) {
    std::vector<wxImage> cells;
    if (!strip.IsOk() || cellWidth <= 0 || cellHeight <= 0 || strip.GetHeight() < cellHeight) return cells;
    // Only whole cells are cut: a strip 50 wide with cells of 16 gives x = 0, 16 and 32, and the
    // last 2 columns are dropped. Rows below cellHeight are ignored too.
    for (int x = 0; x + cellWidth <= strip.GetWidth(); x += cellWidth)
        cells.push_back(strip.GetSubImage(wxRect(x, 0, cellWidth, cellHeight)));
    return cells;
}
