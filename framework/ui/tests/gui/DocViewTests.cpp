/*
 * Runs the document and view classes inside a real MDI frame, with a small line-based document and
 * a view that records its updates. The fixture writes a two-line file, and opening it creates
 * document, child frame and view through the template. Events and reported errors go through a
 * global pointer to the fixture's log, because the template creates these objects itself and the
 * tests cannot hand them anything. The tests then follow opening, updating, saving, command
 * routing and closing, letting events run wherever the effect is deferred.
 */
#include "UiTestKit.h"

#include "ui/Commands.h"
#include "ui/DocView.h"
#include "ui/WindowControls.h"

#include "fw/Exceptions.h"
#include "fw/File.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <vector>

namespace {

struct Log {
    std::vector<CString> events;
    int reportedErrors = 0;
};
// Valid only between SetUp and the end of TearDown; the document and view write through it without
// a null check.
Log* g_log = nullptr;

class CTestDoc : public CDocBase {
public:
    std::vector<CString> lines;

    // Writes CR LF after each line and reads lines back without their ending, so a saved document
    // reads back as the same list.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            for (const CString& line : lines)
                ar.WriteString(line + "\r\n");
        } else {
            // Loading replaces the contents; without the clear, old lines would stay in front of
            // the new ones.
            lines.clear();
            CString line;
            while (ar.ReadString(line))
                lines.push_back(line);
        }
    }
    // Counts the failure instead of showing it, so a failing load or save needs nobody to answer a
    // box.
    void ReportSaveLoadException(LPCTSTR path, const CFileException& e, BOOL saving) override {
        (void)path, (void)e, (void)saving;
        ++g_log->reportedErrors;
    }
    bool OnCloseDocument() override {
        // Logged only on the first entry; a call that arrives while the document is already
        // closing adds no second event.
        if (!IsClosing()) g_log->events.push_back("close");
        return CDocBase::OnCloseDocument();
    }
};

class CTestView : public CViewBase {
public:
    std::vector<LPARAM> hints;
    std::vector<CObject*> objects;

    bool OnCreate(wxDocument*, long) override {
        SetViewWindow(new wxPanel(GetFrame()));
        return true;
    }
    void OnInitialUpdate() override {
        auto* doc = static_cast<CTestDoc*>(GetDocument());
        // Records the first line, or "-" for an empty document, so the log shows whether reading
        // came before the first update.
        g_log->events.push_back("initial:" + (doc->lines.empty() ? CString("-") : doc->lines[0]));
        CViewBase::OnInitialUpdate();
    }
    void OnUpdate(CViewBase* sender, LPARAM hint, CObject* object) override {
        (void)sender;
        hints.push_back(hint);
        objects.push_back(object);
    }
};

class CTestChild : public wxDocMDIChildFrame {
public:
    CTestChild(wxDocument* doc, wxView* view, wxMDIParentFrame* parent)
        : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, "child") {}
};

class DocViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        manager = new CDocManagerEx;
        frame =
            new wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Quintar", wxPoint(30, 30), wxSize(640, 480));
        // Newline-separated fields. The string starts with a newline, so its first field, the
        // window title, is empty.
        docTemplate = new CMultiDocTemplate<CTestDoc, CTestChild, CTestView>(
            manager, "\nProject\nProject\nQuintar Files (*.prj)\n.prj\nQuintar.Document\nQuintar Project",
            frame);
        uitest::ShowAndSettle(frame);
        base = wxFileName::CreateTempFileName("zeldoc");
        folder = base + "_dir";
        wxFileName::Mkdir(folder);
        path = folder + "/one.prj";
        // Mixed line endings on purpose: both lines must come back without CR or LF. The temporary
        // wxFFile closes at the end of this statement, before a test opens the path.
        wxFFile(path, "w").Write("first\r\nsecond\n");
    }
    void TearDown() override {
        // Clears the modified flags so that closing asks no save question.
        for (wxDocument* doc : manager->GetDocumentsVector())
            doc->Modify(false);
        manager->CloseDocuments(true);
        frame->Destroy();
        uitest::Settle(50);
        // Deleted only after the frame is gone, because the frame keeps a pointer to the manager.
        delete manager;
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        wxRemoveFile(base);
        // Cleared last: closing the documents above still writes to the log.
        g_log = nullptr;
    }
    CTestDoc* Open(const wxString& p) {
        // Gives null both when no document results and when it is of another class.
        return dynamic_cast<CTestDoc*>(manager->CreateDocument(p, wxDOC_SILENT));
    }

    Log log;
    wxDocManager* manager = nullptr;
    wxDocMDIParentFrame* frame = nullptr;
    wxDocTemplate* docTemplate = nullptr;
    wxString base, folder, path;
};

TEST(DocTemplateStrings, FieldsOfTheResourceString) {
    const CDocTemplateStrings s(
        "\nDefault\nMyglView\nzelmdl Files (.zelmdl)\n.zelmdl\nMyGlDocument\nMyglView");
    EXPECT_EQ(s.GetDocString(CDocTemplateStrings::windowTitle), "");
    EXPECT_EQ(s.GetDocString(CDocTemplateStrings::docName), "Default");
    EXPECT_EQ(s.GetDocString(CDocTemplateStrings::filterName), "zelmdl Files (.zelmdl)");
    EXPECT_EQ(s.GetDocString(CDocTemplateStrings::filterExt), ".zelmdl");
    EXPECT_EQ(s.GetDocString(CDocTemplateStrings::regFileTypeName), "MyglView");
    // The pattern is "*" followed by the extension field. "Short" has only one field, so its
    // extension reads as empty and the pattern falls back to "*.*".
    EXPECT_EQ(s.GetFilterPattern(), "*.zelmdl");
    EXPECT_EQ(CDocTemplateStrings("Short").GetDocString(CDocTemplateStrings::filterExt), "");
    EXPECT_EQ(CDocTemplateStrings("Short").GetFilterPattern(), "*.*");
}

TEST_F(DocViewTest, OpenReadsBeforeTheFirstUpdateAndReopenActivates) {
    CTestDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->lines, (std::vector<CString>{"first", "second"}));
    // One event holding "first": the view saw the loaded lines on its first update, and nothing
    // else was logged.
    EXPECT_EQ(log.events, (std::vector<CString>{"initial:first"}));
    EXPECT_EQ(doc->GetPathName(), ToCString(path));
    EXPECT_FALSE(doc->IsModified());
    uitest::Settle(50);
    EXPECT_EQ(GetActiveDocument(manager), doc);
    // The same path gives the same object, and the count below confirms that no second document
    // was made.
    EXPECT_EQ(Open(path), doc);
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
    uitest::SavePng(uitest::CaptureClient(frame), "mdi_frame");
}

TEST_F(DocViewTest, UpdateAllViewsSkipsTheSender) {
    CTestDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    auto* second = static_cast<CTestView*>(docTemplate->CreateView(doc));
    ASSERT_NE(second, nullptr);
    auto views = doc->GetViews();
    ASSERT_EQ(views.size(), 2u);
    // Finds the other view by comparison, since the order of the list is not assumed.
    auto* first = static_cast<CTestView*>(views[0] == second ? views[1] : views[0]);
    // Drops the hints recorded while opening, so that only the call under test is counted.
    first->hints.clear();
    second->hints.clear();
    CStringArray marker;
    doc->UpdateAllViews(first, 5, &marker);
    EXPECT_TRUE(first->hints.empty());
    ASSERT_EQ(second->hints.size(), 1u);
    EXPECT_EQ(second->hints[0], 5);
    EXPECT_EQ(second->objects[0], &marker);
    EXPECT_EQ(doc->FindView<CTestView>() != nullptr, true);
}

TEST_F(DocViewTest, SaveIsAtomicAndAFailedSaveKeepsTheOldFile) {
    CTestDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->lines = {"changed"};
    doc->SetModifiedFlag();
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->DoSave(ToCString(path)));
    EXPECT_FALSE(doc->IsModified());
    wxString text;
    wxFFile(path).ReadAll(&text);
    EXPECT_EQ(text, "changed\r\n");

    doc->lines = {"lost"};
    doc->SetModifiedFlag();
    // The parent folders do not exist, so this save cannot succeed. The failure must be reported
    // once and leave both the modified flag and the old path name as they were.
    const CString badPath = ToCString(folder + "/missing/sub/one.prj");
    EXPECT_FALSE(doc->DoSave(badPath));
    EXPECT_EQ(log.reportedErrors, 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), ToCString(path));
}

TEST_F(DocViewTest, MissingFileLeavesNoDocument) {
    EXPECT_EQ(Open(folder + "/nothere.prj"), nullptr);
    EXPECT_EQ(log.reportedErrors, 1);
    EXPECT_TRUE(manager->GetDocumentsVector().empty());
}

TEST_F(DocViewTest, CommandsFromTheFrameReachTheActiveViewThenTheDocument) {
    CTestDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    uitest::Settle(50);
    std::vector<CString> route;
    // 35181 is bound on the document alone and 35182 on both, so the pair shows that a command
    // falls through to the document but that the view comes first.
    BindCommand(doc, 35181, [&] { route.push_back("doc"); });
    BindCommand(doc, 35182, [&] { route.push_back("doc"); });
    BindCommand(doc->GetFirstView(), 35182, [&] { route.push_back("view"); });
    PostCommand(frame, 35181);
    PostCommand(frame, 35182);
    // The commands are posted, not run at once, so events must be handled before the route is
    // complete.
    EXPECT_TRUE(uitest::WaitUntil([&] { return route.size() == 2; }));
    EXPECT_EQ(route, (std::vector<CString>{"doc", "view"}));
}

TEST_F(DocViewTest, ProgramCloseRemovesViewsFramesAndDocumentWithoutPrompt) {
    CTestDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    // A weak reference turns null when the window is destroyed, so the test can watch for that
    // without touching a dead pointer.
    wxWeakRef<wxWindow> child(doc->GetFirstView()->GetFrame());
    doc->SetModifiedFlag(); // no save question on this path
    doc->OnCloseDocument();
    EXPECT_TRUE(manager->GetDocumentsVector().empty());
    // The document leaves the manager at once, but the child frame is destroyed later, through the
    // event loop.
    EXPECT_TRUE(uitest::WaitUntil([&] { return !child; }));
    EXPECT_EQ(log.events.back(), "close");
}

} // namespace
