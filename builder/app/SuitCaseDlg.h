#pragma once
// "Package Machine": writes the active model under a new path with copies of its objects' files.

#include "ui/DialogBase.h"

class CSuitCase : public CDialogBase {
public:
    explicit CSuitCase(wxWindow* parent);
    void OnBrowse();

    CString m_Destination;
    CString m_DirectoryName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
