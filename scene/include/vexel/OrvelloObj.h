// Reader of the maker's text model file: a list of components, each a box, cylinder or cone with a
// colour, an owner component, an orientation, optional motion axes and a placement point. Every
// component becomes a primitive object in the world under its owner; a component with motion axes
// carries a machine axis; all components are placed once the file has been read.
#pragma once

#include "fw/String.h"

class C3dObject;
class C3dWorld;
namespace fw {
class LineReader;
}

class COrvelloObj {
public:
    // Components one file may hold.
    static constexpr int kMaxComponents = 256;
    static constexpr int kMaxLine = 1023;
    static constexpr int kMaxName = 131;
    static constexpr int kMaxAxisName = 111;

    COrvelloObj();
    virtual ~COrvelloObj();

    // 0 when the file cannot be opened, else 1 (a damaged file is reported and what it held up to
    // the damage is kept).
    int ReadModelFile(C3dWorld* world, const char* path);
    // The next line into m_Line without its line end; 0 at the end of the file (m_Line unchanged).
    int ReadLine();
    // The object of the current record, named, sized and coloured; not yet in the world.
    C3dObject* CreateBox(C3dWorld* world);
    C3dObject* CreateCylinder(C3dWorld* world);
    C3dObject* CreateCone(C3dWorld* world);
    // Under owner (the top level when null), in the world's unit, rebuilt.
    void AddToWorld(C3dObject* object, C3dObject* owner, C3dWorld* world);
    // The object of the first stored component with this id, or null.
    C3dObject* FindOwner(long ownerId);
    // Rotations relative to the parent, origins in world coordinates, in stored order.
    void PlaceComponents();

    // ---- reader state ----------------------------------------------------------------------------
    int m_ComponentCount = 0;
    long m_Ids[kMaxComponents] = {};
    C3dObject* m_Objects[kMaxComponents] = {};
    double m_Origins[kMaxComponents][3] = {};
    double m_Rotations[kMaxComponents][3] = {};

    // ---- current record values (a record a component lacks keeps the last values read) -----------
    CString m_Line;
    int m_ModelType = 0;
    int m_Number = 0;
    int m_ShapeKind = 0;
    long m_ComponentId = 0;
    int m_ShapeValue3 = 0;
    long m_ShapeValue4 = 0;
    CString m_ObjectName;
    int m_Units = 0;
    float m_Color[3] = {0, 0, 0};
    double m_Position[3] = {0, 0, 0};
    int m_Type = 0;
    int m_Level = 0;
    long m_Owner = 0;
    int m_Children = 0;
    int m_Orientations = 0;
    double m_Rotation[3] = {0, 0, 0};
    int m_MotionAxes = 0;
    char m_AxisLetter = 0;
    char m_AxisKind = 0;
    double m_AxisValues[9] = {}; // direction x, y, z, then the six further reals
    int m_AxisReverse = 0;
    int m_AxisValue13 = 0;
    CString m_AxisName;
    int m_Points = 0;
    double m_Align[6] = {};
    double m_Dimension[3] = {0, 0, 0};
    // Factor of the current component's sizes and placement into the world's unit.
    double m_ScaleFactor = 1;

private:
    // Reads n lines; false when the file ended first.
    bool SkipLines(int n);
    void ReadShape();
    // false for a unit code other than 0 (MM) and 1 (INCH)
    bool ReadUnits(C3dWorld* world);
    // True when the line is an axis record (its values then replace the current ones).
    bool ReadAxis();
    void ReadAlign();
    void ReadDimension();
    void AttachAxis(C3dObject* object, C3dWorld* world);

    fw::LineReader* m_Reader = nullptr; // the file being read
    bool m_Ended = false;
};
