// XML files through the engine's XML reader, walked as the machine importers walk them.
#include "FuzzSupport.h"
#include "zelapi.h"

namespace {
// Visits every element and attribute below the node, to a bounded depth.
void Walk(ZelXmlNode* node, int depth) {
    if (!node || depth > 64) return;
    ZelAPI_Get_Xml_Tag_Name(node);
    ZelAPI_Get_Xml_Tag_Val(node);
    const int attributes = ZelAPI_Get_Xml_Attrib_Amount(node);
    for (int i = 0; i < attributes; ++i) {
        ZelXmlNode* a = ZelAPI_Get_Xml_Tag_Attrib(node, i);
        ZelAPI_Get_Xml_Attrib_Name(a);
        ZelAPI_Get_Xml_Attrib_Val(a);
    }
    const int children = ZelAPI_Get_Xml_Child_Amount(node);
    for (int i = 0; i < children; ++i)
        Walk(ZelAPI_Get_Xml_Tag_Child(node, i), depth + 1);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.xml", data, size);
    GlVar ctx = ZelAPI_CreatGlobalVar();
    ZelAPI_XmlInitialise(ctx);
    if (ZelAPI_LoadXmlFile(path.c_str(), "Start", ctx)) {
        ZelXmlNode* doc = ZelAPI_Get_Xml_Hold_By_Name("Start", ctx);
        Walk(ZelAPI_Get_Xml_Hold_Tag(doc), 0);
    }
    ZelAPI_DeleteGlobalVar(ctx);
    return 0;
}
