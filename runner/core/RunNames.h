// Names and pickers shared by the run pages: the proposal of output, list and intermediate names
// from a picked input, and the filter lists of the file pickers.
#pragma once

#include "fw/FileRequest.h"
#include "fw/String.h"

#include <vector>

namespace runner {

// The folder part of a path, with its separator ('/' or '\'); empty for a bare name.
CString FolderOfPath(const CString& path);
// The name after the last separator.
CString NameOfPath(const CString& path);
// The name cut at its first ".".
CString StemOfName(const CString& name);

// The proposal for a picked file: the folder (or, when it is empty, the picked file's own folder,
// which ends in its separator), the picked name cut at its first "." and "." + extension.
CString DeriveFileName(const CString& folder, const CString& pickedPath, const CString& extension);

// Letters a..z and the codes 224 and above lose 32, except between double or single quotes.
CString UpperCaseOutsideQuotes(const CString& text);
// 1 APT, 2 CL data, 3 Mastercam NCI, 4 anything else (the user's own extension).
int InputFilterIndex(const CString& extension);

// Filter lists of the pickers.
std::vector<fw::FileFilter> ProjectFilters();
// ISO files of the output extension, "*.nc" when it is empty.
std::vector<fw::FileFilter> IsoFilters(const CString& outputExtension);
// The APT/CL input filters of the Postprocess page and the batch dialog; index 4 adds the user
// extension as fourth entry.
std::vector<fw::FileFilter> AptInputFilters(int filterIndex, const CString& aptExtension);
// The output filters of the Controller Emulation page.
std::vector<fw::FileFilter> AptOutputFilters(const CString& aptExtension);

} // namespace runner
