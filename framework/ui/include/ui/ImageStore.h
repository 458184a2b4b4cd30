#pragma once
// Images of the programs kept under the numeric resource ids the code names: files installed
// beside the program (or registered in memory), cut into cells of an image strip with the
// magenta mask colour made transparent.

#include "fw/String.h"
#include "fw/Types.h"

#include <wx/image.h>

#include <map>
#include <vector>

class CImageStore {
public:
    static CImageStore& Instance();

    // Folder of the image files named by Register.
    void SetFolder(const CString& folder) { m_folder = folder; }
    void Register(UINT id, const CString& fileName);
    void Register(UINT id, const wxImage& image);

    // The image, or an invalid image when the id is unknown or its file cannot be read.
    wxImage GetImage(UINT id);
    // The strip cut into cells of cellWidth x cellHeight, left to right; empty without an image.
    std::vector<wxImage> GetStrip(UINT id, int cellWidth, int cellHeight);

private:
    CString m_folder;
    std::map<UINT, CString> m_files;
    std::map<UINT, wxImage> m_images;
};

// Pixels of RGB(255, 0, 255) become transparent (images without alpha get an alpha channel).
void ApplyMagentaMask(wxImage& image);
// Cells of a strip; a partial cell at the right end is dropped.
std::vector<wxImage> CutStrip(const wxImage& strip, int cellWidth, int cellHeight);
