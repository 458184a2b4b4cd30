#include "ui/ImageStore.h"

#include "ui/WindowControls.h"

#include <wx/filename.h>
#include <wx/log.h>

CImageStore& CImageStore::Instance() {
    static CImageStore store;
    return store;
}

void CImageStore::Register(UINT id, const CString& fileName) {
    m_files[id] = fileName;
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

void ApplyMagentaMask(wxImage& image) {
    if (!image.IsOk()) return;
    if (!image.HasAlpha()) image.InitAlpha();
    const int n = image.GetWidth() * image.GetHeight();
    const unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < n; ++i)
        if (rgb[3 * i] == 255 && rgb[3 * i + 1] == 0 && rgb[3 * i + 2] == 255) alpha[i] = 0;
}

std::vector<wxImage> CutStrip(const wxImage& strip, int cellWidth, int cellHeight) {
    std::vector<wxImage> cells;
    if (!strip.IsOk() || cellWidth <= 0 || cellHeight <= 0 || strip.GetHeight() < cellHeight) return cells;
    for (int x = 0; x + cellWidth <= strip.GetWidth(); x += cellWidth)
        cells.push_back(strip.GetSubImage(wxRect(x, 0, cellWidth, cellHeight)));
    return cells;
}
