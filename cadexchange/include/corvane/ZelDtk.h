// Corvane: the CAD exchange library. Reads STEP assemblies into one binary STL file per body and
// reports every product node to its caller; builds and writes STEP bodies; builds meshes; samples
// wire curves; hands bodies out as triangle lists.
//
// The library opens no window: every message goes to the message hook (ZelDtkSetMessageHook), which
// a program binds to its message reporter. Unbound, messages go to stderr.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#if defined(ZELDTK_BUILDING)
#define ZELDTK_API __attribute__((visibility("default")))
#else
#define ZELDTK_API
#endif

// One product node of a STEP assembly. Passed by value to the library, to every callback and back:
// the record a callback returns is the context of that node's children; siblings share the record
// that came in.
struct StepCallbackData_s {
    void* world = nullptr;  // the caller's world; never used by the library
    void* parent = nullptr; // the caller's parent object; null for the top level
    int32_t units = 1;      // unit of the coordinates in stlPath: 1 MM, 2 INCH
    std::string folder;     // the folder of this read's STL files (made by the library for the call)
    std::string stlPath;    // the body's STL file; empty when it could not be written
    std::string name;       // component name and node index suffix ("_0", "_1_0", ...)
    int32_t color[4] = {255, 255, 255, 255}; // red, green, blue, alpha, 0 to 255
    uint8_t assemblyNode = 0;                // 1: an assembly node without geometry
};

using ZelDtkStepCallback = StepCallbackData_s (*)(StepCallbackData_s record);

// Results of ZelDtkReadStep.
enum ZelDtkStepStatus : int {
    ZELDTK_STEP_OK = 0,
    ZELDTK_STEP_READER = 1,       // the STEP reader could not be enabled
    ZELDTK_STEP_KIT = 2,          // the kit could not be started
    ZELDTK_STEP_FOLDER = 3,       // no folder for the STL files could be made
    ZELDTK_STEP_FILE = 4,         // the file could not be opened or holds no assembly tree
    ZELDTK_STEP_TESSELLATION = 5, // a body could not be tessellated (it was skipped)
    ZELDTK_STEP_STL = 6,          // an STL file could not be written (its node came with no stlPath)
};

// Message hook. kind 0: a message box (text, caption); kind 1: a printed line (caption null).
enum ZelDtkMessageKind : int { ZELDTK_MESSAGE_BOX = 0, ZELDTK_MESSAGE_LINE = 1 };
using ZelDtkMessageHook = void (*)(int kind, const char* text, const char* caption);
// Binds the hook (null: stderr) and returns the one bound before (null for stderr).
ZELDTK_API ZelDtkMessageHook ZelDtkSetMessageHook(ZelDtkMessageHook hook);

// Reads the STEP file at path. The STL files go into a folder made for this call under
// $XDG_CACHE_HOME/zelcorp83/ (mode 0700, a fresh name each call), named in every record's `folder`;
// the caller reads each file in its callback and removes the folder (ZelDtkRemoveStepFolder) after
// the call. Coordinates are millimetres (`units` 1) unless a record says otherwise.
// Answers 0 when the file was read, else the first failure (ZelDtkStepStatus).
ZELDTK_API int ZelDtkReadStep(const char* path, ZelDtkStepCallback callback, StepCallbackData_s record);
// Removes a folder that ZelDtkReadStep made; any other path is left alone. True when it is gone.
ZELDTK_API bool ZelDtkRemoveStepFolder(const char* folder);

// Kit start and stop. ZelDtkInitialize answers false on success, true when the kit could not be
// started; it also creates an empty global mesh. ZelDtkDone always answers false.
ZELDTK_API bool ZelDtkInitialize();
ZELDTK_API bool ZelDtkDone();

// Global mesh: a vertex is point x, y, z and normal x, y, z. A face is a fan of vertex indices with
// a colour (red bits 0-7, green 8-15, blue 16-23). Both answer false; ZelDtkSetFace answers true
// when it refuses a face (an index at or above the vertex count, a bad count).
ZELDTK_API bool ZelDtkSetVertex(const double* values);
ZELDTK_API bool ZelDtkSetFace(const uint32_t* indices, int32_t count, uint32_t color);
// CGR files cannot be written by this library: reports so and answers true (no file written).
ZELDTK_API bool ZelDtkWriteCGR(const char* path, uint32_t ignored);
// Writes nothing and answers false.
ZELDTK_API bool ZelDtkWritePDF(const char* path, uint32_t ignored);

// B-rep builder: every call answers the handle of a new entity of the body (null on a bad handle).
// Points and directions are three doubles; colours as for ZelDtkSetFace; booleans one byte.
ZELDTK_API void* ZelDtkAddTopoBody();
ZELDTK_API void* ZelDtkAddTopoLump(void* body, void* ignored);
ZELDTK_API void* ZelDtkAddTopoVolume(void* body, void* lump);
ZELDTK_API void* ZelDtkAddTopoShell(void* body, void* volume);
ZELDTK_API void* ZelDtkAddTopoFace(void* body, void* shell, const double* origin, const double* normal,
                                   const double* uDirection, const double* vDirection, uint32_t color);
ZELDTK_API void* ZelDtkAddTopoCylinder(void* body, void* shell, double radius, const double* origin,
                                       const double* axis, const double* xDirection, const double* yDirection,
                                       uint32_t color);
ZELDTK_API void* ZelDtkAddTopoLoop(void* body, void* face, void* ignored, uint8_t outer);
ZELDTK_API void* ZelDtkAddTopoVertex(void* body, const double* point);
ZELDTK_API void* ZelDtkAddTopoEdge(void* body, void* vertex1, void* vertex2);
ZELDTK_API void* ZelDtkAddTopoEdgeArc(void* body, void* vertex1, void* vertex2, const double* centre,
                                      const double* normal, const double* xDirection, double radius);
ZELDTK_API void* ZelDtkAddTopoCoEdge(void* body, void* loop, void* edge, void* vertex1, void* vertex2,
                                     uint8_t sense);
ZELDTK_API void* ZelDtkAddTopoCoEdgeArc(void* body, void* loop, void* edge, void* vertex1, void* vertex2,
                                        const double* centre, const double* normal, const double* xDirection,
                                        double radius, uint8_t sense);
// Writes the body as a STEP file: unitFlag 2 declares inches, any other value millimetres (the
// numbers are written as given). Answers true when the file could not be written, false otherwise.
ZELDTK_API bool ZelDtkWriteStep(const char* path, void* body, uint32_t unitFlag);

// Samples the wire curves of a STEP file, joined end to end, into count points with tangents:
// six doubles each (x, y, z, dx, dy, dz) into samples (6 * count doubles). units 1: millimetres,
// other values inches. True when count < 2 or when every sample was written.
extern "C" ZELDTK_API bool ZelDtkReadStepNURB(const char* path, int32_t units, int32_t count,
                                              double* samples);

// Hands every mesh of a STEP file to the callback as nine doubles per triangle, converted to the
// unit code (1 inch, 2 foot, 4 metre, other millimetre). format 0 (STEP) only. False when the format
// is refused or the kit cannot start; true once the file was read (also when it could not be opened).
using ZelDtkTriangleCallback = void (*)(void* user, std::vector<double> triangles);
ZELDTK_API bool ZelDtkAnyFormat2MachineWorks(const char* path, int32_t format, void* user, int32_t units,
                                             ZelDtkTriangleCallback callback);
