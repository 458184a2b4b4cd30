// Tamrel: with arguments a compare from the command line without a window, otherwise the options
// dialog until it closes.
#include <wx/app.h>

#include <string>
#include <vector>

#include "TamrelDlg.h"
#include "compare/CompareCommandLine.h"
#include "ui/AppBase.h"

class CTamrelApp : public CAppBase {
public:
    CTamrelApp() : CAppBase("Tamrel") {}

    BOOL InitInstance() override {
        SetRegistryBase("Zelwerks");
        auto* dlg = new CTamrelDlg();
        m_pMainWnd = dlg;
        dlg->DoModal();
        m_pMainWnd = nullptr;
        dlg->Destroy();
        return FALSE;
    }
};

int main(int argc, char** argv) {
    if (argc > 1) return tamrel::RunCompareCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    wxApp::SetInstance(new CTamrelApp);
    return wxEntry(argc, argv);
}
