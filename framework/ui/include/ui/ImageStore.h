#pragma once
// Images of the programs kept under the numeric resource ids the code names: files installed
// beside the program (or registered in memory), cut into cells of an image strip with the
// magenta mask colour made transparent.

#include "fw/String.h"
#include "fw/Types.h"

#include <wx/bmpbndl.h>
#include <wx/image.h>

#include <string>

#include <map>
#include <vector>

class wxImageList;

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
    // The image with magenta transparent, scaled to `size` when one is given (an icon, a
    // button image); an empty bundle without the image.
    wxBitmapBundle GetBitmap(UINT id, wxSize size = wxDefaultSize);
    // An image list of the strip's cells (the caller owns it), null without the image.
    wxImageList* CreateImageList(UINT id, int cellWidth, int cellHeight);

    // Other resources (the editor's XML settings): the file's bytes, false when the id is
    // unknown or its file cannot be read.
    void RegisterData(UINT id, const CString& fileName);
    void RegisterData(UINT id, std::string bytes);
    bool GetData(UINT id, std::string& bytes);

private:
    CString m_folder;
    std::map<UINT, CString> m_files;
    std::map<UINT, wxImage> m_images;
    std::map<UINT, CString> m_dataFiles;
    std::map<UINT, std::string> m_data;
};

// Pixels of RGB(255, 0, 255) become transparent (images without alpha get an alpha channel).
void ApplyMagentaMask(wxImage& image);
// Cells of a strip; a partial cell at the right end is dropped.
std::vector<wxImage> CutStrip(const wxImage& strip, int cellWidth, int cellHeight);
