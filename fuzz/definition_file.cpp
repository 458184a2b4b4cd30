// Colour and material definition files, and the line codec their lines pass through.
#include "FuzzSupport.h"
#include "vexel/3dColor.h"
#include "vexel/3dMaterial.h"
#include "zel/defcodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.mtl", data, size);
    {
        C3dMaterialList materials;
        materials.LoadMaterials(path.c_str());
    }
    {
        C3dColorList colours;
        colours.LoadColors(path.c_str());
    }
    // Every line decoded on its own, in place and as a string.
    DefinitionLineReadState inPlace, asString;
    const char* text = reinterpret_cast<const char*>(data);
    for (size_t start = 0; start < size;) {
        size_t end = start;
        while (end < size && text[end] != '\n')
            ++end;
        std::string line(text + start, end - start);
        std::string copy = line;
        UnscrambleDefinitionLine(line.data(), line.size(), inPlace);
        UnscrambleDefinitionLine(copy, asString);
        start = end + 1;
    }
    return 0;
}
