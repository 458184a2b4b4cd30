#pragma once
// The document of one open machine model: the framework's document over the model document of the
// core, with its commands and the hooks that reach the views and the main frame.

#include "core/ModelDocument.h"
#include "core/ToolSlots.h"

#include "ui/DocView.h"

class C3dCamera;
class CMyglView;
class CPlaceholderTool;

class CMyglDoc : public CDocBase, public dravik::CModelDocument {
public:
    CMyglDoc();
    ~CMyglDoc() override;

    bool OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // The archive road: a file error is shown once (ReportModelFileException) and passed on, so the
    // open or save fails.
    void Serialize(CArchive& ar) override;
    void ReportSaveLoadException(LPCTSTR lpszPathName, const CFileException& e, BOOL bSaving) override;
    bool OnCloseDocument() override;
    // Refused while a macro test, a replay or a played file runs on the model.
    bool Close() override;
    // Unsaved changes: Yes saves (a failed save keeps the model open), No discards, Cancel keeps it.
    bool OnSaveModified() override;
    // The world takes the title as its name; the main caption becomes "Dravik - <path>".
    void SetTitle(LPCTSTR lpszTitle) override;

    // Save As: false when cancelled or when the save failed (title, path, recent list and modified
    // flag then stay as they were).
    bool OnFileSaveAs();
    void OnFileSave();
    void OnOpenObject();
    void OnSaveObjectAs();
    void OnEditBackgroundColor();

    CMyglView* GetModelView() const;
    C3dCamera* GetViewCamera() const;

    // Hooks of the model document.
    void RedrawViews() override;
    void ModelChanged() override;
    void MarkModified(bool modified = true) override { SetModifiedFlag(modified ? TRUE : FALSE); }
    bool IsModelModified() const override { return const_cast<CMyglDoc*>(this)->IsModified() != FALSE; }
    void RebuildTree() override;
    C3dCamera* InsertionCamera() override;
    int OpenPropertySheet(const CString& title, C3dObject* object) override;
    void ShowTreePane() override;
    void FitActiveView() override;
    void SelectTreeRowOf(C3dObject* object) override;
    int SelectedTreeRows() const override;
    // The tool commands: the named tool windows open (placeholders), a second Turret or Chain brings
    // the open one to the front.
    // The turret and chain tools go with their model.
    void CloseDocumentTools();
    void OnToolCommand(UINT id);

private:
    void BindCommands();
    // Set once the model was made or read: a document that failed to open leaves the frame alone.
    bool m_shown = false;
    dravik::IBuilderTool* m_turret = nullptr;
    dravik::IBuilderTool* m_chain = nullptr;
};
