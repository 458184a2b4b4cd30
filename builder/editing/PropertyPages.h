#pragma once
// The object property sheet and its pages as models: the sheet chooses the pages by the object's class,
// each page reads its object on its first show and writes it back on Apply. The windows sit over these.

#include "ui/PropertySheetModel.h"

#include "fw/Collections.h"
#include "fw/String.h"
#include "vexel/3dColor.h"

#include <memory>
#include <vector>

class C3dObject;
class C3dObjectCone;
class C3dObjectCube;
class C3dObjectTool;
class C3dObjectClone;
class C3dObjectCylinder;
class C3dObjectSphere;
class C3dObjectTorus;
class C3dObjectWire;
class C3dWorld;

namespace dravik {

// What the pages ask of the program around them.
class CEditPageHost {
public:
    virtual ~CEditPageHost() = default;
    virtual void ShowMessage(const CString& text) = 0;
    // Redraws every view of the active document and marks it modified.
    virtual void RefreshViews() {}
    virtual void RebuildTree(C3dObject*) {}
};

enum class DefinitionPage {
    None,
    Clone,
    Cone,
    Cube,
    Node,
    Part,
    Tool,
    Wire,
    Cylinder,
    Sphere,
    SplineExtrude,
    SplineLathe,
    Torus,
    Mesh,
};

// The first class the object is a kind of, in the sheet's order.
DefinitionPage DefinitionPageFor(const C3dObject* object);
// The object the origin, rotation and colour pages edit: a clone's original, else the object itself.
C3dObject* CommonPagesObject(C3dObject* object);
// "Edit Attributes of object" and the name up to its first line break in double quotation marks.
CString ObjectSheetCaption(const C3dObject* object);

// The rename step of every definition page. Refused (message, text back to the old name): a name used
// anywhere in the tree or one the world file cannot keep. Accepted: the attachments follow.
bool ApplyRename(C3dWorld* world, C3dObject* object, CString& nameText, CEditPageHost& host);
// The same checks without renaming.
bool CanRename(C3dWorld* world, C3dObject* object, const CString& nameText, CEditPageHost& host);

// A text the engine reads as a plain number; anything else makes the value parametric.
bool IsPlainNumber(const CString& text);

class C3dPageObjectData : public IPropertyPageProtocol {
public:
    C3dPageObjectData(C3dObject* object, C3dWorld* world) : Object(object), World(world) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    // An attached object takes its place from its attachment: the boxes are shown read-only.
    bool IsReadOnly() const;

    C3dObject* Object;
    C3dWorld* World;
    CString Text[3];
};

class C3dPageObjectData2 : public IPropertyPageProtocol {
public:
    C3dPageObjectData2(C3dObject* object, C3dWorld* world) : Object(object), World(world) {}
    ~C3dPageObjectData2() override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    bool IsReadOnly() const;

    C3dObject* Object;
    C3dWorld* World;
    CString Text[3];
    double PreviousRotation[3] = {0, 0, 0};
    CObArray SavedEngineAxes;
};

class C3dPageColorMatl : public IPropertyPageProtocol {
public:
    // An object's colour, or (background) the world's.
    C3dPageColorMatl(C3dObject* object, C3dWorld* world, bool background)
        : Object(object), World(world), Background(background) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    void MoveSlider(int component, int position);
    int SliderPosition(int component) const;
    // Takes a typed component: the first ten characters, a number or nothing changes.
    void TypeComponent(int component, const CString& text);
    CString ComponentText(int component) const;
    void SelectListColor(const C3dColor* listed);

    C3dObject* Object;
    C3dWorld* World;
    bool Background;
    C3dColor Color;
    CEditPageHost* Host = nullptr;

private:
    float& Component(int i);
    float Component(int i) const;
};

// Definition pages: name first, then the dimension texts.
class C3dPageCone : public IPropertyPageProtocol {
public:
    C3dPageCone(C3dObjectCone* object, C3dWorld* world, CEditPageHost& host)
        : Object(object), World(world), Host(host) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    C3dObjectCone* Object;
    C3dWorld* World;
    CEditPageHost& Host;
    CString NameText, BaseRadiusText, HeightText, SegmentsText;
    int Solid = 1, Smooth = 1;
    bool DimensionsEdited = false, NameEdited = false;
};

class C3dPageCube : public IPropertyPageProtocol {
public:
    C3dPageCube(C3dObjectCube* object, C3dWorld* world, CEditPageHost& host)
        : Object(object), World(world), Host(host) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    C3dObjectCube* Object;
    C3dWorld* World;
    CEditPageHost& Host;
    CString NameText, WidthText, DepthText, HeightText;
    bool DimensionsEdited = false, NameEdited = false;
};

// Nodes, parts and other objects that only carry a name.
class C3dPageName : public IPropertyPageProtocol {
public:
    C3dPageName(C3dObject* object, C3dWorld* world, CEditPageHost& host) : Object(object), World(world), Host(host) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    C3dObject* Object;
    C3dWorld* World;
    CEditPageHost& Host;
    CString NameText;
    bool NameEdited = false;
};

class C3dPageTool : public IPropertyPageProtocol {
public:
    C3dPageTool(C3dObjectTool* object, C3dWorld* world, CEditPageHost& host)
        : Object(object), World(world), Host(host) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    C3dObjectTool* Object;
    C3dWorld* World;
    CEditPageHost& Host;
    CString NameText, MaxRotSpeedText;
    bool NameEdited = false;
};

// The cylinder, sphere and torus pages: a name and dimension texts, each field a text and its value
// (a double or, for segment counts, an integer truncated from the text).
class CDimensionPage : public IPropertyPageProtocol {
public:
    struct Field {
        CString* expr;
        double* value;
        int* count;
    };
    CDimensionPage(C3dObject* object, C3dWorld* world, CEditPageHost& host) : Object(object), World(world), Host(host) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    C3dObject* Object;
    C3dWorld* World;
    CEditPageHost& Host;
    CString NameText;
    // The texts in the order they are tested and converted.
    std::vector<CString> Texts;
    bool DimensionsEdited = false, NameEdited = false;

protected:
    std::vector<Field> m_fields;
};

class C3dPageCylinder : public CDimensionPage {
public:
    C3dPageCylinder(C3dObjectCylinder* object, C3dWorld* world, CEditPageHost& host);
};
class C3dPageSphere : public CDimensionPage {
public:
    C3dPageSphere(C3dObjectSphere* object, C3dWorld* world, CEditPageHost& host);
};
class C3dPageTorus : public CDimensionPage {
public:
    C3dPageTorus(C3dObjectTorus* object, C3dWorld* world, CEditPageHost& host);
};

// A wire's radius; its height follows its two end points and is shown only.
class C3dPageWire : public IPropertyPageProtocol {
public:
    C3dPageWire(C3dObjectWire* object, C3dWorld* world, CEditPageHost& host) : Object(object), World(world), Host(host) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    C3dObjectWire* Object;
    C3dWorld* World;
    CEditPageHost& Host;
    CString NameText, RadiusText, HeightText;
    bool DimensionsEdited = false, NameEdited = false;
};

class C3dPageClone : public IPropertyPageProtocol {
public:
    C3dPageClone(C3dObjectClone* object, C3dWorld* world, CEditPageHost& host) : Object(object), World(world), Host(host) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    C3dObjectClone* Object;
    C3dWorld* World;
    CEditPageHost& Host;
    CString NameText;
    int UseColorMatl = 1, UseRotation = 1, UseScale = 1, UseTranslation = 1;
    bool NameEdited = false;
};

// "Stl Details": the name, and where the mesh came from (shown only).
class C3dPageStl : public IPropertyPageProtocol {
public:
    C3dPageStl(C3dObject* object, C3dWorld* world, CEditPageHost& host) : Object(object), World(world), Host(host) {}
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    C3dObject* Object;
    C3dWorld* World;
    CEditPageHost& Host;
    CString NameText, PathText, UnitText;
    bool NameEdited = false;
};

// The object sheet: definition page, "Origin", "Rotation" and (not for a node) "Color / Transparency".
class C3dObjectPropSheet {
public:
    C3dObjectPropSheet(C3dObject* object, C3dWorld* world, CEditPageHost& host, bool profileEditorOpen = false);

    CPropertySheetModel& Model() { return m_model; }
    DefinitionPage Definition() const { return m_definition; }
    // While a profile editor is open only OK shows, reading "Done".
    bool DoneOnly() const { return m_doneOnly; }
    template <class Page> Page* Find() const {
        for (const auto& p : m_pages)
            if (auto* page = dynamic_cast<Page*>(p.get())) return page;
        return nullptr;
    }

    C3dObject* Object = nullptr;

private:
    CPropertySheetModel m_model;
    std::vector<std::unique_ptr<IPropertyPageProtocol>> m_pages;
    DefinitionPage m_definition = DefinitionPage::None;
    bool m_doneOnly = false;
};

} // namespace dravik
