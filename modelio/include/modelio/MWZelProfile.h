// Profiles of the swept shapes: an ordered list of line and arc segments in the profile plane with a
// cursor over it, the extrude profile (with its depth range) and the revolution profile, and their
// profile files.
//
// Profile file (text, C-locale numbers, "\r\n" or "\n", blanks or tabs between fields, blank lines
// and lines starting with "#" skipped; one text format serves every source of a profile):
//
//   ZEL PROFILE 1
//   UNIT <1 MM | 2 INCH>        optional: the unit of the coordinates
//   DEPTH <z low> <z high>      optional, extrude profiles only
//   LINE <x> <y>                a line to the point
//   CLW <cx> <cy> <x> <y>       a clockwise arc about the centre to the point
//   CCLW <cx> <cy> <x> <y>      a counter-clockwise arc
//   END
//
// An arc starts at the end of the segment before it (a first segment that is an arc runs a full turn
// about its centre). Its points run at equal angle steps of at most 10 degrees to its end point; the
// distance from the centre goes evenly from the start's to the end's.
#pragma once

#include <string>
#include <vector>

// One segment: type 1 line (point 0 the end point), 2 clockwise arc or 3 counter-clockwise arc
// (point 0 the centre, point 1 the marker with z +1 counter-clockwise / -1 clockwise, point 2 the end).
struct CMWZelSegment {
    int m_IOenumType = 1;
    double m_Points[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const double* End() const { return m_IOenumType == 1 ? m_Points[0] : m_Points[2]; }
};

class CMWZelSegmentArray {
public:
    virtual ~CMWZelSegmentArray() = default;

    // ---- building ----------------------------------------------------------------------------------
    void AddPoint(double x, double y, double z);
    // kind 2 clockwise, 3 counter-clockwise; any other kind is taken as counter-clockwise.
    void AddArc(double cx, double cy, double cz, double ex, double ey, double ez, int kind);
    void RemoveAll();

    // ---- cursor ------------------------------------------------------------------------------------
    void SetStart() { m_cursor = 0; }
    // The current segment's type; false past the last segment.
    bool GetType(int& type) const;
    // Moves on; the new current segment, null after the last.
    const CMWZelSegment* GetNext();
    // The current line's end point; false when the current segment is no line.
    bool GetLine(double& x, double& y, double& z) const;
    // k = 0: the number n of points of the current arc (0 when it is no arc); k = 1 .. n: point k
    // (point n is the end point), returning k; 0 for any other k.
    int GetArcStep(double& x, double& y, double& z, int k) const;

    int GetCount() const { return static_cast<int>(m_segments.size()); }
    const CMWZelSegment* GetAt(int i) const;

protected:
    // Reads a profile file into the segments (coordinates turned into unit: 1 MM, 2 INCH, 0 keep;
    // fileUnit the unit of a file without a UNIT line, 0 = unit). Nothing changes on failure.
    bool ReadProfileFile(const char* path, int unit, int fileUnit, bool depth, double* zLow, double* zHigh);
    bool WriteProfileFile(const char* path, bool depth, double zLow, double zHigh) const;
    void CopySegments(CMWZelSegmentArray* target) const;

private:
    // Start point of segment i: the end of the one before, or its own end for the first.
    void StartOf(int i, double out[3]) const;

    std::vector<CMWZelSegment> m_segments;
    int m_cursor = 0;
};

class CMWZelExtrude : public CMWZelSegmentArray {
public:
    void SetZValues(double z1, double z2)
    {
        m_z1 = z1;
        m_z2 = z2;
    }
    void GetZValues(double& z1, double& z2) const
    {
        z1 = m_z1;
        z2 = m_z2;
    }
    // Each true on success; a failure leaves the profile as it was.
    bool ResadFile(const char* path, int unit);
    bool ReadVericut(void* element, const char* name, int unit, int fileUnit);
    bool ReadMachineWorksExt(void* element, const char* name);
    bool WriteFile(const char* path, double zLow, double zHigh) const;
    void Copy(CMWZelExtrude* target) const;

private:
    double m_z1 = 0, m_z2 = 0;
};

class CMWZelSweep : public CMWZelSegmentArray {
public:
    bool ResadFile(const char* path, int unit);
    bool ReadVericut(void* element, const char* name, int unit, int fileUnit);
    bool ReadMachineWorksRot(void* element, const char* name);
    bool WriteFile(const char* path) const;
    void Copy(CMWZelSweep* target) const;
};
