// The first page of the new-post wizard: a start-up post from the library and the new file name.
#pragma once

#include "core/NewPostWizard.h"

#include "zelapi.h"

#include <string>
#include <vector>

namespace quintar::wizard {

class CWizardControl {
public:
    static constexpr int kTemplate = 433;

    struct LibraryItem {
        std::string file;
        std::string description;
        std::string sample;
    };

    // Lists the libraries the engine accepts: "*.lib" (any case) of <home>/prjfiles/, else of the
    // project folder. None: the error box once, Next disabled.
    void Open(GlVar ctx);
    // The description and sample code of the item; the proposed name with every "." as "_".
    void Select(int index);
    // Stores the library and the new project path in the wizard state; 0 for an empty name.
    int AcceptLibraryChoice(NewPostWizardState& wizard);
    // True when the page closes. Next with an empty name stays on the page.
    bool OnNext(NewPostWizardState& wizard);
    // Close ends the wizard without a new project.
    bool OnClose(NewPostWizardState& wizard);

    std::string libraryFolder, projectFolder;
    std::vector<LibraryItem> items;
    std::string selectedFile, description, sample;
    std::string newName;
    bool listingFailed = false;
    bool nextEnabled = true;
};

} // namespace quintar::wizard
