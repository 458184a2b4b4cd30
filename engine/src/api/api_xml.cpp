// extern "C" wrappers of the XML reader. Names and values are handed out as new engine texts that
// belong to the caller: the importers keep some after the reader is reset and release others with
// ZelAPI_POST_Free, and one upper-cases element names in place.
#include "api/guard.h"
#include "base/heap.h"
#include "xml/xmlreader.h"
#include "zelapi.h"

using namespace zel;
using zel::xml::XmlStore;

namespace {

// Null stays null, so a caller can tell a missing text from an empty one. TextDup may throw, so
// call this only inside a Guard body.
char* handOut(const char* text) {
    return text ? TextDup(text) : nullptr;
}

} // namespace

extern "C" {

// Answers 1 only for Load::Ok. The document goes into the XmlStore that belongs to ctx, so a
// document loaded under one context is not looked up under another.
int ZelAPI_LoadXmlFile(const char* path, const char* name, GlVar ctx) {
    if (!path || !name || !IsContext(ctx)) return BadArgument(__func__, 0);
    CurrentContextScope scope(ctx);
    return Guard(__func__, 0, [&] {
        // A file that is no XML answers 0 quietly: callers use this as the XML test of a file.
        switch (Part<XmlStore>(ctx).load(path, name)) {
        case XmlStore::Load::Ok:
            return 1;
        // The one load result that raises a message here, since the file is refused for its size
        // and not for its content; the answer is still 0.
        case XmlStore::Load::TooLarge:
            Raise(ctx, kMsgFileDamaged, {path});
            return 0;
        default:
            return 0;
        }
    });
}

// Resets the store of this context only. Texts already handed out by the name and value getters
// are separate copies and stay valid.
void ZelAPI_XmlInitialise(GlVar ctx) {
    if (!IsContext(ctx)) return BadArgument(__func__);
    CurrentContextScope scope(ctx);
    GuardVoid(__func__, [&] { Part<XmlStore>(ctx).reset(); });
}

ZelXmlNode* ZelAPI_Get_Xml_Hold_By_Name(const char* name, GlVar ctx) {
    if (!name || !IsContext(ctx)) return BadArgument(__func__, static_cast<ZelXmlNode*>(nullptr));
    CurrentContextScope scope(ctx);
    return Guard(__func__, static_cast<ZelXmlNode*>(nullptr),
                 [&] { return Part<XmlStore>(ctx).document(name); });
}

// This and the node functions below take no context: they call static XmlStore functions on the
// node alone. An exception is therefore reported to whichever context is current at that moment.
ZelXmlNode* ZelAPI_Get_Xml_Hold_Tag(ZelXmlNode* doc) {
    if (!doc) return BadArgument(__func__, static_cast<ZelXmlNode*>(nullptr));
    return Guard(__func__, static_cast<ZelXmlNode*>(nullptr), [&] { return XmlStore::root(doc); });
}

ZelXmlNode* ZelAPI_Get_Xml_Tag_By_Name(ZelXmlNode* el, const char* name) {
    if (!el || !name) return BadArgument(__func__, static_cast<ZelXmlNode*>(nullptr));
    return Guard(__func__, static_cast<ZelXmlNode*>(nullptr), [&] { return XmlStore::byName(el, name); });
}

// Only a null element is refused here; the index goes to XmlStore::child as given, negative or too
// large included.
ZelXmlNode* ZelAPI_Get_Xml_Tag_Child(ZelXmlNode* el, int index) {
    if (!el) return BadArgument(__func__, static_cast<ZelXmlNode*>(nullptr));
    return Guard(__func__, static_cast<ZelXmlNode*>(nullptr), [&] { return XmlStore::child(el, index); });
}

ZelXmlNode* ZelAPI_Get_Xml_Next_Tag(ZelXmlNode* el) {
    if (!el) return BadArgument(__func__, static_cast<ZelXmlNode*>(nullptr));
    return Guard(__func__, static_cast<ZelXmlNode*>(nullptr), [&] { return XmlStore::next(el); });
}

ZelXmlNode* ZelAPI_Get_Xml_Parent_Tag(ZelXmlNode* el) {
    if (!el) return BadArgument(__func__, static_cast<ZelXmlNode*>(nullptr));
    return Guard(__func__, static_cast<ZelXmlNode*>(nullptr), [&] { return XmlStore::parent(el); });
}

// An attribute comes back as a ZelXmlNode too, to be passed to ZelAPI_Get_Xml_Attrib_Name and
// ZelAPI_Get_Xml_Attrib_Val for its texts.
ZelXmlNode* ZelAPI_Get_Xml_Tag_Attrib(ZelXmlNode* el, int index) {
    if (!el) return BadArgument(__func__, static_cast<ZelXmlNode*>(nullptr));
    return Guard(__func__, static_cast<ZelXmlNode*>(nullptr), [&] { return XmlStore::attribute(el, index); });
}

// An answer of 0 is ambiguous: no children, a null element or a caught exception.
int ZelAPI_Get_Xml_Child_Amount(ZelXmlNode* el) {
    if (!el) return BadArgument(__func__, 0);
    return Guard(__func__, 0, [&] { return XmlStore::childCount(el); });
}

int ZelAPI_Get_Xml_Attrib_Amount(ZelXmlNode* el) {
    if (!el) return BadArgument(__func__, 0);
    return Guard(__func__, 0, [&] { return XmlStore::attributeCount(el); });
}

// Each call makes a new copy, so calling it twice for one element leaves two texts to release.
char* ZelAPI_Get_Xml_Tag_Name(ZelXmlNode* el) {
    if (!el) return BadArgument(__func__, static_cast<char*>(nullptr));
    return Guard(__func__, static_cast<char*>(nullptr), [&] { return handOut(XmlStore::name(el)); });
}

// Runs the same XmlStore::name call as ZelAPI_Get_Xml_Tag_Name, so a change to that function
// affects elements and attributes alike.
char* ZelAPI_Get_Xml_Attrib_Name(ZelXmlNode* node) {
    if (!node) return BadArgument(__func__, static_cast<char*>(nullptr));
    return Guard(__func__, static_cast<char*>(nullptr), [&] { return handOut(XmlStore::name(node)); });
}

char* ZelAPI_Get_Xml_Attrib_Val(ZelXmlNode* node) {
    if (!node) return BadArgument(__func__, static_cast<char*>(nullptr));
    return Guard(__func__, static_cast<char*>(nullptr), [&] { return handOut(XmlStore::value(node)); });
}

// Null can mean a null element, an element for which XmlStore::value gives null, or a failed copy;
// only the first and last raise a message here.
char* ZelAPI_Get_Xml_Tag_Val(ZelXmlNode* el) {
    if (!el) return BadArgument(__func__, static_cast<char*>(nullptr));
    return Guard(__func__, static_cast<char*>(nullptr), [&] { return handOut(XmlStore::value(el)); });
}

} // extern "C"
