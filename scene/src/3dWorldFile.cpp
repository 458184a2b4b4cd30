// The world file (.zelmdl): the whole machine model as definition-file text, written in one order and
// read back by position, with the version gates of older files.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "fw/File.h"
#include "fw/FileRequest.h"
#include "fw/Paths.h"
#include "fw/Reporter.h"
#include "vexel/3dCamera.h"
#include "vexel/3dObject.h"
#include "vexel/3dObjectEngin.h"
#include "vexel/3dObjectFile.h"
#include "vexel/3dObjectTrack.h"
#include "vexel/3dToolChain.h"
#include "vexel/3dWorld.h"
#include "vexel/DefinitionText.h"
#include "vexel/Vexel.h"

namespace {
// More axes, textures or maps than this in one file is damage, not a model.
constexpr int kMaxEntries = 1000000;

// Files a model names are opened only when they are ordinary files: a device or a pipe named by a
// model would block the reader or feed it without end.
bool IsOrdinaryFile(const CString& path) {
    // stat follows links, so a link to an ordinary file passes, while a missing path, a folder or
    // a link to a device gives false.
    struct stat st {};
    return ::stat(path.GetString(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file a model names, as written or else in the library's search folder; empty when no ordinary
// file is there.
CString LocateNamedFile(const CString& named) {
    // ValidateFileName may rewrite its argument, so it works on a copy, and the ordinary-file test
    // runs on the path it leaves behind. Callers treat an empty result as "skip this file", not as
    // damage.
    CString path = named;
    Vexel.ValidateFileName(path);
    return IsOrdinaryFile(path) ? path : CString();
}

// A plain prefix test that respects case: "Num Textures" matches "Num Textures < 3 >", but
// "CTexture" also matches "CTexture {", which is why ReadUntil can pass over openers.
bool StartsWith(const CString& line, const char* word) {
    return std::strncmp(line.GetString(), word, std::strlen(word)) == 0;
}

// The text between the first "<" and the first ">" after it, trimmed; false without such a pair.
bool BracketText(const CString& line, CString& out) {
    // With "< a >" open is 0 and close is 4, so Mid takes the 3 characters " a " and Trim leaves
    // "a". Without a pair, out keeps its old value.
    const int open = line.Find('<');
    if (open < 0) return false;
    const int close = line.Find('>', open + 1);
    if (close < 0) return false;
    out = line.Mid(open + 1, close - open - 1);
    out.Trim();
    return true;
}

// Reads lines (left-trimmed) until one begins with word; block openers are passed over when asked.
bool ReadUntil(CArchive& ar, const char* word, CString& line, bool passOpeners = false) {
    // Lines that do not match are consumed for good. After false the input is used up, so a caller
    // cannot go back and look for another word.
    while (ReadDefinitionLine(ar, line)) {
        if (!StartsWith(line, word)) continue;
        CString right = line;
        right.TrimRight();
        // A name line such as "CTexture < a.bmp >" is wanted here; "CTexture {" begins with the
        // same word but carries no name.
        if (passOpeners && right.Right(1) == "{") continue;
        return true;
    }
    return false;
}

// The number is that of the line the reader has reached, so call this before skipping a block if
// the warning is to point at the block's opening line.
void Warn(C3dWorld& world, CArchive& ar, const CString& what) {
    CString text;
    text.Format("line %d: %s", CDefinitionFile::Of(ar).LineNumber(), what.GetString());
    world.m_LoadWarnings.Add(text);
}

// A count line of a list; a negative or absurd count is damage.
bool ReadCount(CArchive& ar, const char* keyTemplate, int& count) {
    // Zeroed first, so a key that yields no value counts as an empty list and still returns true.
    // Only a negative count or one above kMaxEntries fails the file.
    count = 0;
    ReadDefinitionKey(ar, keyTemplate, &count);
    if (count < 0 || count > kMaxEntries) {
        DefinitionReadFailure(ar, "a count is out of range");
        count = 0;
        return false;
    }
    return true;
}

// ReadWorld takes most of this text by position, so a line added, dropped or moved here needs the
// same change there, behind a version gate for files already written.
void WriteWorld(C3dWorld& w, CArchive& ar, C3dCamera* camera) {
    const CString savedIndent = DefinitionIndent;
    DefinitionIndent = "";
    // The text 1.25 and the 125 handed to the Serialize calls below are one version in two forms.
    // Raise them together, since the gates in the reader compare the number taken from this line.
    WriteDefinitionLine(ar, "// Version: 1.25\r\n");
    WriteDefinitionLine(ar, "// Orvello World Definition File\r\n");
    WriteDefinitionLine(
        ar, "// A machine model of the scene library: camera, world, macros, axes and objects.\r\n");
    WriteDefinitionLine(ar, "#include   < %s >\t//Our Worlds Materials\r\n",
                        w.m_MaterialList.GetFileName().GetString());
    // The camera has to come before the world block, because ReadWorld looks for "C3dCamera {"
    // only until it meets "C3dWorld {".
    camera->Serialize(ar, 125);

    WriteDefinitionLine(ar, "C3dWorld {\r\n");
    WriteDefinitionLine(ar, "\tName         < %s >\r\n", w.m_Name.GetString());
    WriteDefinitionLine(ar, "\tUnit         < %d >\r\n", w.m_Unit);
    WriteDefinitionLine(ar, "\tGroup         < %d >\r\n", w.m_Group);
    WriteDefinitionLine(ar, "\tDisplayAxis  < %d >\r\n", w.m_DisplayAxis);
    WriteDefinitionLine(ar, "\tDisplayGrid  < %d >\r\n", w.m_DisplayGrid);
    WriteDefinitionLine(ar, "\tDisplayMode  < %d >\r\n", static_cast<int>(w.m_DisplayMode));
    // The value is fixed at 0 and the reader drops it, but the line keeps its place because the
    // keys are read in this order.
    WriteDefinitionLine(ar, "\tAnimateWorld < %d >\r\n", 0);
    WriteDefinitionLine(ar, "\tCull Faces   < %d >\r\n", w.m_CullFaces);
    WriteDefinitionLine(ar, "\tCull Frustum < %d >\r\n", w.m_CullFrustum);
    WriteDefinitionLine(ar, "\tLight Local  < %d >\r\n", w.m_LightLocal);
    WriteDefinitionLine(ar, "\t2Sided Light < %d >\r\n", w.m_TwoSidedLight);
    WriteDefinitionLine(ar, "\tEnable Fog   < %d >\r\n", w.m_EnableFog);
    w.m_Fog.Serialize(ar, 125);
    WriteDefinitionLine(ar, "\tNum Textures < %d >\r\n", w.m_TextureArray.GetCount());
    for (int i = 0; i < w.m_TextureArray.GetCount(); ++i) {
        CTexture* texture = w.m_TextureArray.GetAt(i);
        WriteDefinitionLine(ar, "\tCTexture     < %s >\r\n", texture->m_strFileName.GetString());
        // The deeper indent lasts until the end of this loop pass, so the next name line is
        // written at the old depth.
        CDefinitionIndent deeper;
        texture->Serialize(ar, 125);
    }
    // This label is for people; the reader passes over it to the next "C3dColor {". Both colour
    // blocks open alike, so only their order tells background from ambient.
    WriteDefinitionLine(ar, "\tBackground Color:\r\n");
    {
        CDefinitionIndent deeper;
        w.m_BackgroundColor.Serialize(ar, 125);
    }
    WriteDefinitionLine(ar, "\tAmbient Color:\r\n");
    {
        CDefinitionIndent deeper;
        w.m_AmbientColor.Serialize(ar, 125);
    }
    WriteDefinitionLine(ar, "%s\tNum Textures  < %d >\r\n", DefinitionIndent.GetString(),
                        w.m_BkgndTextureArray.GetCount());
    for (int i = 0; i < w.m_BkgndTextureArray.GetCount(); ++i) {
        CTextureMap* map = w.m_BkgndTextureArray.GetAt(i);
        CTexture* texture = map->GetTexture();
        WriteDefinitionLine(ar, "%s\tTexture Map   < %s >\r\n", DefinitionIndent.GetString(),
                            texture ? texture->m_strFileName.GetString() : "None");
        CDefinitionIndent deeper("\t\t");
        map->Serialize(ar, 125);
    }
    w.m_VariableArray.Serialize(ar, 125, &w);
    WriteDefinitionLine(ar, "}\r\n");

    // The empty lines before and after the macros are part of the format: ReadWorld consumes one
    // line for each, and without them it would swallow a line of real content.
    WriteDefinitionLine(ar, "\r\n");
    w.m_MacroArray.Serialize(ar, 125, &w);
    WriteDefinitionLine(ar, "\r\n");

    WriteDefinitionLine(ar, "Num Engines  < %d >\r\n", w.m_EngineList.GetCount());
    WriteDefinitionLine(ar, "\r\n");
    w.m_EngineList.Serialize(ar, 125, &w);

    // Each object block stores its place in the collision-pair list.
    if (w.m_PairCompArray.m_Objects.GetSize() == 0) w.m_PairCompArray.BuildDefault(&w, 0);
    // The list and its index must be ready before the loop below, since the objects are written
    // with their places in it.
    w.m_PairCompArray.BuildObjectList(&w);
    w.m_PairCompArray.ResetIndex();
    for (int i = 0; i < w.m_ObjectArray.GetCount(); ++i) {
        C3dObject* object = w.m_ObjectArray.GetAt(i);
        // An object that counts as referenced is written as a reference instead of a full block;
        // ReadTopLevel has a separate "C3dObjectFile {" branch for these.
        if (C3dObjectFile::IsReferenced(object, &w))
            C3dObjectFile::WriteReference(ar, 125, &w, object);
        else
            object->Serialize(ar, 125, &w);
    }
    // The chain section is left out when there are no chains. That is possible because
    // ReadTopLevel picks its branch by the opening line and does not expect a fixed sequence.
    if (w.m_ChainArray.GetSize() > 0) {
        WriteDefinitionLine(ar, "\r\n");
        WriteDefinitionLine(ar, "Num Chains < %d >\r\n", static_cast<int>(w.m_ChainArray.GetSize()));
        WriteDefinitionLine(ar, "\r\n");
        for (int i = 0; i < w.m_ChainArray.GetSize(); ++i)
            static_cast<C3dObjectChain*>(w.m_ChainArray[i])->Serialize(ar, 125, &w);
    }
    w.m_PairCompArray.Serialize(ar, 125, &w);
    w.m_MachFuncArray.Serialize(ar, 125, &w);
    w.m_HomePostinArray.Serialize(ar, 125, &w);
    DefinitionIndent = savedIndent;
}

// ---- reading --------------------------------------------------------------------------------------

void ReadAxes(C3dWorld& w, CArchive& ar, int version) {
    // Expects the reader to stand just before the axis count. A bad count has already been
    // recorded as a failure by ReadCount, which ReadWorld checks after this returns.
    int count = 0;
    if (!ReadCount(ar, "Num Engines  < %d >", count)) return;
    CDefinitionFile& file = CDefinitionFile::Of(ar);
    // The end test keeps a large count in a short file from running on: a count of 500000 stops as
    // soon as the input is used up.
    for (int i = 0; i < count && !file.AtEnd(); ++i) {
        CString line;
        // Empty lines between axis blocks do not use up a turn of the count; only the first line
        // with text does.
        do {
            if (!ReadDefinitionLine(ar, line)) {
                DefinitionReadFailure(ar, "the file ends before all axes were read");
                return;
            }
            line.Trim();
        } while (line.IsEmpty());
        C3dObjectEngin* axis = nullptr;
        // Above version 122 the opening line names the axis class. Up to 122 a block has a name
        // line and then a numeric type, and OldSerialize reads the rest.
        if (version > 122) {
            if (line == "C3dObjectEnginLinear {")
                axis = new C3dObjectEnginLinear;
            else if (line == "C3dObjectEnginRotary {")
                axis = new C3dObjectEnginRotary;
            else if (C3dObjectTrack* track = NewTrackForOpener(line)) {
                // The engine's track object is made from the block just read.
                track->Serialize(ar, version, &w);
                track->CreateTrack(&w);
                w.m_EngineList.Append(track);
                // The track is already in the list, so this jumps over the shared Append at the
                // end of the loop, where axis would still be null.
                continue;
            }
            if (!axis) {
                // A kind this library does not build: its block is passed over whole, so no axis is
                // added that was not read, and the file is kept from a save that would drop it.
                w.m_LoadIncomplete = 1;
                Warn(w, ar, "an axis block \"" + line + "\" was skipped");
                // Only a line that opens a block is followed by a skip; after any other line the
                // skip would eat into the next axis.
                if (IsDefinitionBlockOpener(line)) SkipDefinitionBlock(ar);
                continue;
            }
            axis->Serialize(ar, version, &w);
        } else {
            CString name;
            // The name stands on its own line before the type, so it is taken before the class is
            // known and then set on the new axis as both m_Name and m_RegName.
            if (ReadDefinitionLine(ar, line)) ExtractStrToLast(line, name);
            int type = 0;
            ReadDefinitionKey(ar, "Type < %d >", &type);
            // Only type 1 is linear. Any other number, and also a missing type, which stays 0,
            // gives a rotary axis.
            if (type == 1) {
                auto* linear = new C3dObjectEnginLinear;
                linear->m_Name = linear->m_RegName = name;
                linear->OldSerialize(ar, version, &w);
                axis = linear;
            } else {
                auto* rotary = new C3dObjectEnginRotary;
                rotary->m_Name = rotary->m_RegName = name;
                rotary->OldSerialize(ar, version, &w);
                axis = rotary;
            }
        }
        w.m_EngineList.Append(axis);
    }
}

// Reads to the end of the input and chooses by each opening line. Lines that match no branch and
// open no block are passed over without a warning.
void ReadTopLevel(C3dWorld& w, CArchive& ar, int version) {
    CString line;
    while (ReadDefinitionLine(ar, line)) {
        // EnterFileManually clears this flag when the user presses Cancel, which can happen deep
        // inside an object's Serialize. The stop takes effect here, at the next top-level line.
        if (!w.m_ContinueLoading) {
            // The user stopped the loading: what follows is not in the world.
            w.m_LoadIncomplete = 1;
            Warn(w, ar, "loading was stopped; the rest of the file was not read");
            return;
        }
        // IsLightClass both tests the line and makes the object: null means the line opens no
        // light, so the shape test gets its turn.
        if (C3dObject* light = C3dObject::IsLightClass(line)) {
            light->Serialize(ar, version, &w);
            w.AddObject(light, nullptr);
            continue;
        }
        if (C3dObject* object = C3dObject::IsShapeClass(line)) {
            // A shape is handed to the world before its block is read, the reverse of a light, so
            // its Serialize runs on an object the world already has. Keep this order.
            w.AddObject(object, nullptr);
            object->Serialize(ar, version, &w);
            object->InitializeCloneObjects(object);
            continue;
        }
        CString trimmed = line;
        trimmed.TrimRight();
        if (trimmed.IsEmpty()) continue;
        if (trimmed == "C3dObjectFile {") {
            // The reference object lives only for this branch. Whatever should outlast the reading
            // has to end up in the world passed to Serialize.
            C3dObjectFile reference;
            reference.Serialize(ar, version, &w, nullptr);
            continue;
        }
        if (trimmed == "C3dPairCompArray {") {
            w.m_PairCompArray.Serialize(ar, version, &w);
            continue;
        }
        if (trimmed == "C3dMachFuncArray {") {
            w.m_MachFuncArray.Serialize(ar, version, &w);
            continue;
        }
        if (trimmed == "C3dHomePostionArray {") {
            w.m_HomePostinArray.Serialize(ar, version, &w);
            continue;
        }
        // This has to stay below the branches for known blocks: a new kind of block tested after
        // it would be skipped and would mark the load incomplete.
        if (IsDefinitionBlockOpener(trimmed)) {
            // A kind this library does not hold: the block is passed over and named, the rest is read,
            // and the file is kept from a save that would drop it.
            w.m_LoadIncomplete = 1;
            Warn(w, ar, "a block \"" + trimmed + "\" was skipped");
            SkipDefinitionBlock(ar);
            continue;
        }
        if (StartsWith(trimmed, "Num Chains <")) {
            CString text;
            C3dWorld::ExtractStr(trimmed, text);
            // "Num Chains < 3 >" gives the text "3" and three passes; text that is not a number
            // gives 0 and no chains.
            const int chains = std::atoi(text);
            for (int i = 0; i < chains && !CDefinitionFile::Of(ar).AtEnd(); ++i) {
                auto* chain = new C3dObjectChain;
                // No opening line is consumed here before the call, unlike for objects, so the
                // chain's own Serialize has to deal with its whole block.
                chain->Serialize(ar, version, &w);
                chain->m_Created = true;
                w.m_ChainArray.Add(chain);
            }
        }
    }
}

void ReadWorld(C3dWorld& w, CArchive& ar, C3dCamera* camera) {
    CDefinitionFile& file = CDefinitionFile::Of(ar);
    CString line;
    bool found = false;
    // Lines ahead of the version line are passed over, and nothing is read into the world until it
    // is found, because later steps depend on the number.
    while (file.ReadLine(line))
        if (StartsWith(line, "// Version:")) {
            found = true;
            break;
        }
    if (!found) {
        file.Fail("the file has no version line");
        return;
    }
    // A file marked 1.25 is handled as 125, so the gates below compare whole numbers, such as
    // version > 116 for 1.17 and later.
    const int version = DefinitionFileVersion(line, 100);
    if (version == kBadDefinitionVersion) {
        file.Fail("the version number is out of range");
        return;
    }

    bool worldBlock = false;
    // The first pass still holds the version line, which matches no branch, and so moves on to the
    // next line. Materials and camera may come in either order, but must precede the world block.
    for (;;) {
        if (StartsWith(line, "#include")) {
            CString name;
            // "Default.mtl" is never looked up on disk. A materials file that cannot be found is
            // passed over, and the world keeps the materials it has.
            if (BracketText(line, name) && !name.IsEmpty() && name != "Default.mtl") {
                const CString path = LocateNamedFile(name);
                if (!path.IsEmpty()) w.m_MaterialList.LoadMaterials(path);
            }
        } else if (line == "C3dCamera {") {
            camera->Serialize(ar, version);
        } else if (line == "C3dWorld {") {
            worldBlock = true;
            break;
        }
        if (!ReadDefinitionLine(ar, line)) break;
    }
    if (!worldBlock) {
        file.Fail("the file has no \"C3dWorld {\" block");
        return;
    }

    // Names with blanks are read whole.
    if (ReadDefinitionLine(ar, line)) ExtractStrToLast(line, w.m_Name);
    // From here the keys are read in the order WriteWorld puts them. Group exists only in files
    // above version 120, so reading it from an older file would upset the lines after it.
    ReadDefinitionKey(ar, "Unit  < %d >", &w.m_Unit);
    if (version > 120) ReadDefinitionKey(ar, "Group  < %d >", &w.m_Group);
    // The mode goes through an int because the key is read as %d while the member is unsigned. It
    // is stored only when the key was read; animate merely takes up its line.
    int displayMode = static_cast<int>(w.m_DisplayMode), animate = 0;
    ReadDefinitionKey(ar, "DisplayAxis  < %d >", &w.m_DisplayAxis);
    ReadDefinitionKey(ar, "DisplayGrid  < %d >", &w.m_DisplayGrid);
    if (ReadDefinitionKey(ar, "DisplayMode  < %d >", &displayMode))
        w.m_DisplayMode = static_cast<unsigned int>(displayMode);
    ReadDefinitionKey(ar, "AnimateWorld < %d >", &animate);
    ReadDefinitionKey(ar, "Cull Faces   < %d >", &w.m_CullFaces);
    ReadDefinitionKey(ar, "Cull Frustum < %d >", &w.m_CullFrustum);
    ReadDefinitionKey(ar, "Light Local  < %d >", &w.m_LightLocal);
    ReadDefinitionKey(ar, "2Sided Light < %d >", &w.m_TwoSidedLight);
    ReadDefinitionKey(ar, "Enable Fog   < %d >", &w.m_EnableFog);
    w.m_Fog.Serialize(ar, version);

    int count = 0;
    // Searching for the count, instead of taking the next line, passes over anything left between
    // the fog settings and the textures.
    if (!ReadUntil(ar, "Num Textures", line)) {
        DefinitionReadFailure(ar, "the file ends before the textures");
        return;
    }
    // The count line is already in hand, so it is scanned directly; ReadCount would read a further
    // line. The range test is therefore repeated here.
    ScanDefinitionKey(line.GetString(), "Num Textures < %d >", &count);
    if (count < 0 || count > kMaxEntries) {
        DefinitionReadFailure(ar, "the number of textures is out of range");
        return;
    }
    for (int i = 0; i < count; ++i) {
        // When a texture cannot be loaded, its block stays unread. The next search passes over
        // those lines, and the opener too, because it ends in "{".
        if (!ReadUntil(ar, "CTexture", line, true)) break;
        CString name;
        if (!BracketText(line, name) || name == "None") continue;
        const CString path = LocateNamedFile(name);
        CTexture* texture = path.IsEmpty() ? nullptr : w.AddTexture(path);
        if (texture) texture->Serialize(ar, version);
    }
    if (!ReadUntil(ar, "C3dColor {", line)) {
        DefinitionReadFailure(ar, "the file ends before the background colour");
        return;
    }
    // The search above has consumed "C3dColor {", so Serialize starts inside the block. The first
    // block found is the background, the second the ambient colour.
    w.m_BackgroundColor.Serialize(ar, version);
    if (!ReadUntil(ar, "C3dColor {", line)) {
        DefinitionReadFailure(ar, "the file ends before the ambient colour");
        return;
    }
    w.m_AmbientColor.Serialize(ar, version);

    if (!ReadCount(ar, "Num Textures  < %d >", count)) return;
    for (int i = 0; i < count; ++i) {
        if (!ReadDefinitionLine(ar, line)) break;
        CString name;
        if (!StartsWith(line, "Texture Map") || !BracketText(line, name) || name == "None") continue;
        const CString path = LocateNamedFile(name);
        CTextureMap* map = path.IsEmpty() ? nullptr : w.AddBkgndTexture(path);
        if (map) {
            map->Serialize(ar, version);
            continue;
        }
        // The map's block follows whether or not its image loaded.
        CString next;
        // One line of lookahead: a block is skipped whole, while any other line belongs to
        // whatever comes next and is put back for it.
        if (ReadDefinitionLine(ar, next)) {
            if (next == "CTextureMap {")
                SkipDefinitionBlock(ar);
            else
                UnreadDefinitionLine(ar, next);
        }
    }
    // Files before version 115 have two more lines at this point. They are read and dropped so
    // that the variables start at the right line.
    if (version < 115) {
        ReadDefinitionLine(ar, line);
        ReadDefinitionLine(ar, line);
    }
    w.m_VariableArray.Serialize(ar, version, &w);
    // The macros have moved: version 110 has them here, inside the world block, version 125 after
    // its closing brace, and version 104 or older has none. The two gates never both hold.
    if (version > 104 && version < 117) w.m_MacroArray.Serialize(ar, version, &w);
    ReadDefinitionLine(ar, line); // "}"
    ReadDefinitionLine(ar, line); // the empty line
    if (version > 116) {
        w.m_MacroArray.Serialize(ar, version, &w);
        ReadDefinitionLine(ar, line);
    }
    if (file.AtEnd()) {
        file.Fail("the file ends before the axes");
        return;
    }
    ReadAxes(w, ar, version);
    // A damaged axis list ends the reading here, since the position in the file can no longer be
    // relied on for the objects.
    if (file.HasFailed()) return;
    ReadTopLevel(w, ar, version);
    // Set back after the objects, so that a Cancel during this load does not stop a later one on
    // the same world.
    w.m_ContinueLoading = 1;

    // The repairs run once all objects are in. Old assemblies go first, so that default pairs are
    // built from the objects that remain; clones are set up last.
    if (version < 125) w.RemoveOldAssem();
    // A file that brought no pairs gets the default ones, while pairs read from the file are kept
    // as they are.
    if (w.m_PairCompArray.m_Pairs.GetSize() == 0) w.m_PairCompArray.BuildDefault(&w, 0);
    if (version < 106) w.m_EngineList.SetIndex();
    w.InitializeCloneObjects();
}
} // namespace

void C3dWorld::Serialize(CArchive& ar, C3dCamera* camera) {
    // Without a camera nothing is read or written and no failure is recorded. SaveWorldFile and
    // ReadWorldFile turn a null camera away earlier, with an error text.
    if (!camera) return;
    if (ar.IsStoring())
        WriteWorld(*this, ar, camera);
    else
        ReadWorld(*this, ar, camera);
}

bool C3dWorld::SaveWorldFile(const char* path, C3dCamera* camera, CString* error) {
    auto fail = [error](const CString& why) {
        if (error) *error = why;
        return false;
    };
    if (!path || !*path || !camera) return fail("No file name was given.");
    // Only the path the world came from is barred. A world read incompletely from a.zelmdl may be
    // saved as b.zelmdl, but a.zelmdl stays barred afterwards, because saving changes neither
    // m_LoadIncomplete nor m_LoadedPath.
    if (m_LoadIncomplete && !m_LoadedPath.IsEmpty() && fw::IsSamePath(path, m_LoadedPath)) {
        CString text;
        text.Format(
            "The model was loaded incompletely from '%s'; saving it there would lose the part that was "
            "not read. Save it under another name.",
            path);
        return fail(text);
    }
    CFile file;
    CFileException e;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &e))
        return fail(fw::FileExceptionMessage(e, path));
    try {
        CArchive ar(&file, CArchive::store, 64 * 1024);
        Serialize(ar, camera);
        // The archive is closed first because it still holds buffered text, then the file. Both
        // closes stand inside the try, so a write that fails only at this point is still reported
        // as a failed save.
        ar.Close();
        file.Close();
    } catch (const CFileException& failure) {
        file.Abort();
        return fail(fw::FileExceptionMessage(failure, path));
    } catch (const CInvalidArgException& failure) {
        // A model the file cannot hold; the old file stays as it was.
        file.Abort();
        CString text;
        text.Format("The model could not be saved to '%s': %s", path, failure.what());
        return fail(text);
    }
    return true;
}

// Returns a world the caller owns, or null with the reason in error. On null the caller's camera
// is unchanged and warnings is not touched.
C3dWorld* C3dWorld::ReadWorldFile(const char* path, C3dCamera* camera, CString* error, CString* warnings) {
    auto fail = [error](const CString& why) -> C3dWorld* {
        if (error) *error = why;
        return nullptr;
    };
    if (!path || !*path || !camera) return fail("No file name was given.");
    CFile file;
    CFileException e;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &e))
        return fail(fw::FileExceptionMessage(e, path));
    CVexelModelFolder modelFolder(path);
    // Held by unique_ptr, so every early return and every exception below frees the half-read
    // world.
    auto world = std::make_unique<C3dWorld>();
    C3dCamera staged;
    // Copy writes into its argument. The staged camera starts with the caller's values, which
    // remain if the file has no camera block, and is copied back only after a good load.
    camera->Copy(&staged);
    try {
        CArchive ar(&file, CArchive::load, kDefinitionReadBufferSize);
        // The reading functions reach this object through CDefinitionFile::Of(ar), so it must
        // exist before Serialize is called and live until the failure has been checked.
        CDefinitionFile definition(ar);
        world->Serialize(ar, &staged);
        // Damage is recorded during reading and not thrown, so a normal return from Serialize does
        // not yet mean that the file was good.
        if (definition.HasFailed()) {
            CString text;
            text.Format("The model file '%s' is damaged (%s); it was not loaded.", path,
                        definition.Failure().GetString());
            return fail(text);
        }
    } catch (const CFileException& failure) {
        return fail(fw::FileExceptionMessage(failure, path));
    } catch (const CInvalidArgException& failure) {
        CString text;
        text.Format("The model file '%s' could not be loaded: %s", path, failure.what());
        return fail(text);
    }
    staged.Copy(camera);
    // SaveWorldFile compares against this path to protect a file that was read only in part.
    world->m_LoadedPath = path;
    if (warnings) {
        warnings->Empty();
        // Warnings are joined with a newline between them and none at the end; without any
        // warnings the string is left empty.
        for (int i = 0; i < world->m_LoadWarnings.GetSize(); ++i) {
            if (i) *warnings += "\n";
            *warnings += world->m_LoadWarnings[i];
        }
    }
    // Here error is set although a world is returned. Callers must judge success by the pointer,
    // not by whether error has text.
    if (world->m_LoadIncomplete && error) *error = "incomplete load";
    return world.release();
}

// Yes opens a file dialog, No gives up this one file, and Cancel stops the whole load. An empty
// result therefore does not say which happened; m_ContinueLoading does.
CString C3dWorld::EnterFileManually(CString path, int fileType, char* fileName) {
    CString title = path;
    // "C:\parts\base.stl" becomes folder "C:/parts" and title "base". Without a slash ReverseFind
    // gives -1, so the folder is empty and Mid(0) keeps the whole name.
    title.Replace('\\', '/');
    const int slash = title.ReverseFind('/');
    CString folder = slash >= 0 ? title.Left(slash) : CString();
    title = title.Mid(slash + 1);
    const int dot = title.ReverseFind('.');
    // The test is for more than 0, so a name that only begins with a dot, like ".stl", is not cut
    // down to nothing.
    if (dot > 0) title = title.Left(dot);
    if (fileName) {
        // The buffer must hold at least 256 bytes: strncpy fills 255, padding with zeros, and does
        // not end a longer name itself. It receives the title of the missing file, whatever is
        // picked later.
        std::strncpy(fileName, title.GetString(), 255);
        fileName[255] = '\0';
    }
    CString question;
    question.Format(
        "FilePath \"%s\" couldn't be found, enter manually?\nPress Cancel to stop loading machine.",
        path.GetString());
    const int answer = AfxMessageBox(question, MB_YESNOCANCEL);
    if (answer == IDCANCEL) {
        m_ContinueLoading = 0;
        return CString();
    }
    if (answer != IDYES) return CString();
    fw::FileRequest request;
    request.open = true;
    request.title = "File Import";
    request.flags |= OFN_ALLOWMULTISELECT;
    if (fileType == 1)
        request.filters.push_back({"STL Files (*.stl)", "*.stl"});
    else if (fileType == 11)
        request.filters.push_back({"Zel Sor Files (*.sor)", "*.sor"});
    else if (fileType == 12)
        request.filters.push_back({"Zel Extrude Files (*.xtr)", "*.xtr"});
    request.initialFolder = folder;
    request.initialName = title;
    // Closing the dialog without a choice gives up only this file; the load goes on.
    if (!fw::AskFile(request)) return CString();
    return request.GetPathName();
}
