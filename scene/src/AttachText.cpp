#include "AttachText.h"

#include <cstring>

namespace vexel::attach {

void WriteText(CArchive& ar, const char* key, const CString& value) {
    WriteDefinitionLine(ar, "%s\t%s < %s >\r\n", DefinitionIndent.GetString(), key, value.GetString());
}

void ReadText(CArchive& ar, CString& value) {
    ReadDefinitionValue(ar, value, "the file ends inside a block", nullptr);
}

void WriteExprs(CArchive& ar, const char* key, const CString exprs[3]) {
    static const char* const axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        WriteDefinitionLine(ar, "%s\t%s_%s_Expr < %s >\r\n", DefinitionIndent.GetString(), key, axes[i],
                            exprs[i].GetString());
}

void ReadExprs(CArchive& ar, int version, CString exprs[3]) {
    if (version < kFirstExpressionVersion) return;
    for (int i = 0; i < 3; ++i)
        ReadText(ar, exprs[i]);
}

bool ReadOpener(CArchive& ar, CString& line) {
    if (!ReadDefinitionLine(ar, line)) {
        DefinitionReadFailure(ar, "the file ends inside a block");
        return false;
    }
    return true;
}

void ReadClosing(CArchive& ar) {
    CString& line = CDefinitionFile::Of(ar).KeyLine();
    if (!ReadDefinitionLine(ar, line)) DefinitionReadFailure(ar, "the file ends inside a block");
}

void WriteMissingPart(CArchive& ar) {
    WriteDefinitionLine(ar, "%s\tNone\r\n", DefinitionIndent.GetString());
}

char* AfterPrefix(char* key, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return key && std::strncmp(key, prefix, n) == 0 ? key + n : nullptr;
}

} // namespace vexel::attach
