// The object sheet on screen: a cube's width typed into its definition page and applied.
#include "editing/ui/ObjectSheetWindow.h"

#include "BuilderTestSupport.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "vexel/3dColor.h"
#include "vexel/3dObjectClone.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <string>
#include <vector>

using namespace dravik;

namespace {

// Keeps the windows alive for about ms milliseconds by handling their events. Opening, drawing and
// destroying a window need this, as nothing else runs an event loop in these tests.
void Pump(int ms) {
    // Without a running loop of its own the test dispatches through this one.
    static wxEventLoop* loop = new wxEventLoop;
    // Makes the loop the active one for this scope; the previous one comes back when the function
    // returns.
    wxEventLoopActivator active(loop);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        // Waits at most 10 ms for an event, so the deadline is looked at again even when nothing
        // happens.
        loop->DispatchTimeout(10);
        // Calls deferred with CallAfter and other queued events are run here; the idle pass below
        // also deletes windows whose destruction was postponed.
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// Takes the picture from the screen, not from the window itself, so whatever covers the window
// ends up in it. Without a display, or when the server gives no image, the result is an invalid
// wxImage, and callers test IsOk.
wxImage Capture(wxWindow* window) {
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    wxImage image;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return image;
    if (XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y,
                                 static_cast<unsigned>(size.x), static_cast<unsigned>(size.y), AllPlanes, ZPixmap)) {
        image.Create(size.x, size.y, false);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const unsigned long p = XGetPixel(shot, x, y);
                // Expects eight bits per colour with red highest: the pixel 0x336699 gives 0x33,
                // 0x66 and 0x99.
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

// Collects refusals instead of showing them, so no message window can block a test.
class Host : public CEditPageHost {
public:
    void ShowMessage(const CString& text) override { messages.push_back(text.GetString()); }
    std::vector<std::string> messages;
};

// Starts wxWidgets once for the suite, since the toolkit lives for the whole process, while the
// model is new for each test through the base class.
class ObjectSheetGui : public ActiveDocumentTest {
protected:
    static void SetUpTestSuite() {
        // The arguments are static because the toolkit may keep pointers to them after this
        // function has returned.
        static int argc = 1;
        static char name[] = "dravik";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        // wxEntryStart sets up the toolkit but does not call OnInit, so it is called by hand.
        wxTheApp->OnInit();
        wxInitAllImageHandlers();
        // SetActiveTarget returns the previous log target and leaves it to the caller, who deletes
        // it here. Messages then go to stderr instead of a window.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        // Turns a failed check inside the toolkit into a test failure at the toolkit's own file
        // and line, instead of a dialog waiting for an answer.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str().data(), line) << "wx assertion in " << func.utf8_str().data() << ": "
                                                         << cond.utf8_str().data() << " " << msg.utf8_str().data();
        });
    }
};

} // namespace

TEST_F(ObjectSheetGui, CubeWidthTypedAndAppliedReachesTheCube) {
    auto* cube = static_cast<C3dObjectCube*>(Add(new C3dObjectCube, "Box"));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dravik");
    frame->Show();
    Host host;
    CPropertySheet* sheet = OpenObjectSheet(frame, cube, &World(), host);
    Pump(300);
    ASSERT_EQ(sheet->GetPageCount(), 4);
    EXPECT_EQ(sheet->GetTitle(), "Edit Attributes of object \"Box\"");
    // Page 0 is the definition page. Its name box has the number 2100 and the value boxes count up
    // from 2101, the width being the first for a cube.
    auto* width = dynamic_cast<wxTextCtrl*>(sheet->GetPage(0)->FindWindow(2101));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->GetValue(), "2.0");
    // SetValue also raises the text event, as typing does; ChangeValue would change the box
    // silently.
    width->SetValue("6.5");
    Pump(100);
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_EQ(cube->m_Width, 6.5);
    // Both forms have to arrive: the number used for the solid and the text the user will see
    // again.
    EXPECT_EQ(std::string(cube->m_WidthExpr.GetString()), "6.5");

    // A taken name is refused and the box shows the old name again.
    auto* name = dynamic_cast<wxTextCtrl*>(sheet->GetPage(0)->FindWindow(2100));
    // Added after the sheet was opened, so the name check has to look at the model as it is at
    // Apply.
    Add(new C3dObjectCube, "Other");
    name->SetValue("Other");
    EXPECT_FALSE(sheet->PressApply());
    EXPECT_EQ(name->GetValue(), "Box");
    EXPECT_EQ(host.messages.size(), 1u);
    Pump(200);

    // Creates missing parent folders too and accepts a folder that is already there.
    wxFileName::Mkdir(UI_SHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxImage shot = Capture(sheet);
    ASSERT_TRUE(shot.IsOk());
    // The page is drawn: its labels and boxes give more than one shade.
    int dark = 0;
    // Looks at one pixel in four and counts those with little red. A blank light window gives
    // almost none, while text and frames give well over the 20 asked for.
    for (int x = 0; x < shot.GetWidth(); x += 2)
        for (int y = 0; y < shot.GetHeight(); y += 2)
            dark += shot.GetRed(x, y) < 100 ? 1 : 0;
    EXPECT_GT(dark, 20);
    EXPECT_TRUE(shot.SaveFile(wxString(UI_SHOT_DIR) + "/propsheet-cube.png", wxBITMAP_TYPE_PNG));
    sheet->PressCancel();
    // Destroy only marks the frame; the Pump after it lets the deletion happen before the next
    // test starts.
    frame->Destroy();
    Pump(100);
}

TEST_F(ObjectSheetGui, DoneModeAndTheBackgroundSheet) {
    auto* cube = static_cast<C3dObjectCube*>(Add(new C3dObjectCube, "Box"));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dravik");
    frame->Show();
    Host host;
    CPropertySheet* sheet = OpenObjectSheet(frame, cube, &World(), host, true);
    Pump(200);
    EXPECT_EQ(sheet->GetButton(wxID_OK)->GetLabel(), "Done");
    // The button may be missing or just hidden, and either counts as not offered.
    EXPECT_FALSE(sheet->GetButton(wxID_CANCEL) && sheet->GetButton(wxID_CANCEL)->IsShown());
    EXPECT_FALSE(sheet->GetButton(ID_APPLY_NOW) && sheet->GetButton(ID_APPLY_NOW)->IsShown());
    sheet->PressOK();
    Pump(100);

    // Remembered so that the background sheet can be shown to leave the object's colour alone.
    const float red = cube->Color.m_fRed;
    CPropertySheet* background = OpenBackgroundSheet(frame, &World(), "Mill", host);
    Pump(200);
    EXPECT_EQ(background->GetTitle(), "Edit 'Mill' background Color");
    // 1182 is the red component's box, as on the colour page of an object.
    auto* box = dynamic_cast<wxTextCtrl*>(background->GetPage(0)->FindWindow(1182));
    ASSERT_NE(box, nullptr);
    box->SetValue("0.250");
    EXPECT_TRUE(background->PressApply());
    EXPECT_FLOAT_EQ(World().m_BackgroundColor.m_fRed, 0.25f);
    EXPECT_FLOAT_EQ(cube->Color.m_fRed, red);
    background->PressCancel();
    frame->Destroy();
    Pump(100);
}

// Opens a sheet for each kind and counts the boxes on its first page, then follows the clone's
// flags and the colour controls through to the model.
TEST_F(ObjectSheetGui, EachKindGetsItsOwnDefinitionPageAndTheSliderWritesItsBox) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dravik");
    frame->Show();
    Host host;
    struct Case {
        C3dObject* object;
        const char* caption;
        int boxes;    // text boxes and check boxes after the name
        int disabled; // of those, the boxes shown but not edited
    };
    auto* original = Add(new C3dObjectCube, "Original");
    auto* clone = new C3dObjectClone;
    clone->m_ClonedObject = original;
    const Case cases[] = {{Add(new C3dObjectCylinder, "Cyl"), "Cylinder Definition", 4, 1},
                          {Add(new C3dObjectSphere, "Ball"), "Sphere Definition", 3, 0},
                          {Add(new C3dObjectTorus, "Ring"), "Torus Definition", 4, 2},
                          {Add(new C3dObjectWire, "Wire"), "Wire Definition", 2, 1},
                          {Add(clone, "Twin"), "Clone Object Definition", 4, 0},
                          {Add(new C3dObjectNode, "Group"), "Node Definition", 0, 0}};
    for (const Case& c : cases) {
        CPropertySheet* sheet = OpenObjectSheet(frame, c.object, &World(), host);
        Pump(100);
        CPropertyPage* page = sheet->GetPage(0);
        EXPECT_EQ(page->GetCaption(), c.caption);
        int disabled = 0;
        // The boxes are numbered without gaps: for the cylinder 2101 to 2104 must exist, and 2105
        // must not, which catches a box too many as well as one too few.
        for (int i = 1; i <= c.boxes; ++i) {
            wxWindow* box = page->FindWindow(2100 + i);
            ASSERT_NE(box, nullptr) << c.caption << " " << i;
            disabled += box->IsEnabled() ? 0 : 1;
        }
        EXPECT_EQ(page->FindWindow(2101 + c.boxes), nullptr) << c.caption;
        EXPECT_EQ(disabled, c.disabled) << c.caption;
        sheet->PressCancel();
        Pump(50);
    }
    // The clone's flags reach it; its sheet colours its original.
    CPropertySheet* sheet = OpenObjectSheet(frame, clone, &World(), host);
    Pump(100);
    auto* rotation = dynamic_cast<wxCheckBox*>(sheet->GetPage(0)->FindWindow(2102));
    ASSERT_NE(rotation, nullptr);
    rotation->SetValue(false);
    // The colour page is the last one of the sheet, so it is found by position, whatever the
    // number of pages before it.
    sheet->SetActivePage(sheet->GetPageCount() - 1);
    Pump(100);
    auto* slider = dynamic_cast<wxSlider*>(sheet->GetPage(sheet->GetPageCount() - 1)->FindWindow(1183));
    ASSERT_NE(slider, nullptr);
    slider->SetValue(128);
    // Setting a slider from code raises no event, so the one a drag would send is built and
    // delivered by hand.
    wxCommandEvent moved(wxEVT_SLIDER, 1183);
    moved.SetInt(128);
    moved.SetEventObject(slider);
    slider->ProcessWindowEvent(moved);
    auto* red = dynamic_cast<wxTextCtrl*>(sheet->GetPage(sheet->GetPageCount() - 1)->FindWindow(1182));
    ASSERT_NE(red, nullptr);
    // 128 of 255 with three decimals, the same value the page gives without a window.
    EXPECT_EQ(red->GetValue(), "0.502");
    // A listed colour gives its components and its name.
    auto* list = dynamic_cast<wxChoice*>(sheet->GetPage(sheet->GetPageCount() - 1)->FindWindow(1111));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetString(0), "<None>");
    // The choice needs an entry besides <None>, so a colour is added when the model has none. A
    // sheet opened after this point can list it.
    if (World().m_ColorList.GetCount() == 0) {
        auto* listed = new C3dColor;
        listed->SetColor4f(0, 0.5f, 1, 1);
        listed->m_strName = "Sky";
        World().m_ColorList.AddTail(listed);
    }
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_EQ(clone->m_UseRotation, 0);
    // The sheet was opened on the clone, yet the new red is found on the original.
    EXPECT_NEAR(original->Color.m_fRed, 0.502, 1e-3);
    sheet->PressCancel();
    Pump(50);
    sheet = OpenObjectSheet(frame, original, &World(), host);
    Pump(100);
    CPropertyPage* colour = sheet->GetPage(sheet->GetPageCount() - 1);
    sheet->SetActivePage(colour);
    Pump(100);
    list = dynamic_cast<wxChoice*>(colour->FindWindow(1111));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetCount(), 1u);
    // Entry 0 is <None>, so entry 1 stands for the head of the world's colour list, which is what
    // the checks below compare with.
    list->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, 1111);
    chosen.SetInt(1);
    chosen.SetEventObject(list);
    list->ProcessWindowEvent(chosen);
    auto* first = static_cast<C3dColor*>(World().m_ColorList.GetHead());
    // 1186 holds the blue component. For the colour added above, blue 1 is shown as 1.000.
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(colour->FindWindow(1186))->GetValue(),
              wxString::Format("%1.3f", first->m_fBlue));
    EXPECT_TRUE(sheet->PressApply());
    // The name of the listed colour goes to the object along with its components.
    EXPECT_EQ(original->Color.m_strName, first->m_strName);
    sheet->PressCancel();
    frame->Destroy();
    Pump(100);
}
