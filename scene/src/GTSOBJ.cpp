#include "vexel/GTSOBJ.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "LibraryMessages.h"
#include "fw/FileSystem.h"
#include "fw/LineReader.h"
#include "fw/NumText.h"
#include "fw/Reporter.h"
#include "vexel/3dObjectMesh.h"
#include "vexel/3dPoint.h"
#include "vexel/3dTriangle.h"
#include "vexel/3dTriangleGroup.h"

namespace {
// The file name after the last separator ('\' or '/'), cut at its first '.' when that stands after
// its first character; the folder is what precedes the separator.
void SplitFileTitle(const CString& path, CString& title, CString& directory) {
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    CString name = slash >= 0 ? path.Mid(slash + 1) : path;
    directory = slash >= 0 ? path.Left(slash) : CString();
    const int dot = name.Find('.');
    if (dot > 0) name = name.Left(dot);
    title = name;
}

// Size of an ordinary file; false for a missing file, a folder, a device or a pipe.
bool OrdinaryFileSize(const char* path, long long& size) {
    struct stat st {};
    if (!path || ::stat(fw::ResolveExistingPath(path).GetString(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<long long>(st.st_size);
    return true;
}

class GtsLines {
public:
    explicit GtsLines(const char* path) : m_path(path) {}
    fw::LineReader reader;

    // The next line; false (and the damage reported) when the file ends or cannot be read.
    bool Next(CString& line, const char* what) {
        if (reader.ReadLine(line)) return true;
        Damaged(reader.Failed() ? "the file cannot be read" : what, reader.LineNumber() + 1);
        return false;
    }
    // The damage of the line just read.
    void DamagedHere(const char* why) const { Damaged(why, reader.LineNumber()); }
    void Damaged(const char* why, int lineNumber) const {
        CString text;
        text.Format("The GTS file '%s' is damaged (line %d: %s).", m_path, lineNumber, why);
        ShowLibraryError(text);
    }

private:
    const char* m_path;
};
} // namespace

CGTSOBJ::CGTSOBJ() = default;
CGTSOBJ::~CGTSOBJ() = default;

C3dObjectMesh* CGTSOBJ::ReadOBJFile(C3dWorld*, const char* path, int, int) {
    long long fileSize = 0;
    GtsLines lines(path);
    if (!OrdinaryFileSize(path, fileSize) || !lines.reader.Open(path)) {
        ShowLibraryError("Could not open GTS file.");
        return nullptr;
    }
    auto mesh = std::make_unique<C3dObjectMesh>();
    SplitFileTitle(path, m_FileTitle, m_Directory);
    mesh->Name = m_FileTitle;

    CString line;
    if (lines.reader.ReadLine(line)) {
        int nv = 0, ne = 0, nf = 0;
        if (fw::ScanC(line, "%d %d %d", &nv, &ne, &nf) != 3 || nv < 0 || ne < 0 || nf < 0) {
            lines.DamagedHere("the counts line does not hold three counts");
            return nullptr;
        }
        // The shortest lines are "0 0 0" for a vertex and "1 2" for an edge or a face, each with its
        // line break (the last one may lack it): counts beyond that are not in the file.
        const long long rest = fileSize - (line.GetLength() + 1);
        if (6LL * nv + 4LL * ne + 4LL * nf - 1 > rest) {
            lines.DamagedHere("the counts promise more lines than the rest of the file holds");
            return nullptr;
        }
        C3dTriangleGroup* group = mesh->CreateGroup("default", 1);
        group->m_iName = kGroupNoNumber;
        auto vertices = std::make_unique<C3dPointArray>();
        auto triangles = std::make_unique<C3dTriangleArray>();
        if ((nv > 0 && !vertices->Create(nv)) || (nf > 0 && !triangles->Create(nf))) return nullptr;

        for (int i = 0; i < nv; ++i) {
            double x = 0, y = 0, z = 0;
            if (!lines.Next(line, "the file ends inside the vertices")) return nullptr;
            if (fw::ScanC(line, "%lf %lf %lf", &x, &y, &z) != 3) {
                lines.DamagedHere("a vertex line does not hold three numbers");
                return nullptr;
            }
            vertices->GetPoint(i)->SetOrigin(x, y, z, 1);
        }

        std::vector<int> first(static_cast<size_t>(ne) + 1, 0), second(static_cast<size_t>(ne) + 1, 0);
        for (int i = 1; i <= ne; ++i) {
            if (!lines.Next(line, "the file ends inside the edges")) return nullptr;
            int a = 0, b = 0;
            if (fw::ScanC(line, "%d %d", &a, &b) != 2 || a < 1 || a > nv || b < 1 || b > nv) {
                lines.DamagedHere("an edge does not name two of the vertices");
                return nullptr;
            }
            first[i] = a;
            second[i] = b;
        }

        for (int f = 0; f < nf; ++f) {
            if (!lines.Next(line, "the file ends inside the faces")) return nullptr;
            int e1 = 0, e2 = 0;
            if (fw::ScanC(line, "%d %d", &e1, &e2) != 2 || e1 < 1 || e1 > ne || e2 < 1 || e2 > ne) {
                lines.DamagedHere("a face does not name two of the edges");
                return nullptr;
            }
            // The face's third corner is the end of its second edge that the first edge lacks; the
            // first edge gives the orientation.
            const int a = first[e1], b = second[e1], p = first[e2], q = second[e2];
            const int c = (p == a || p == b) ? q : p;
            triangles->m_TriangleData[f].SetVerticeIndices(a - 1, b - 1, c - 1);
        }
        if (nf > 0) group->AddTriangleIndices(0, static_cast<unsigned>(nf - 1));
        delete mesh->Vertices;
        mesh->Vertices = vertices.release();
        delete mesh->m_Triangles;
        mesh->m_Triangles = triangles.release();

        CString summary;
        summary.Format("%s--%d,%d,%d", m_FileTitle.GetString(), nv, ne, nf);
        AppMessageBox(summary, "GTS Import", MB_OK, MB_ICONWARNING);
        if (nv > 500000) mesh->RenderMode = RenderImmediateModeMode;
    } else if (lines.reader.Failed()) {
        lines.DamagedHere("the file cannot be read");
        return nullptr;
    }
    lines.reader.Close();
    mesh->ResetInitFlags(kInitNormals | kInitTextureCoords);
    mesh->BuildObject();
    return mesh.release();
}
