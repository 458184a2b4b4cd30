// The library context: one process-wide CVexel holding the display settings that every view and world
// shares, the OpenGL 3.3 check of the first view, the OpenGL capabilities and extension entry points,
// the data-file search and the settings copy of the display settings.
//
// The one instance is reached as `Vexel` (a function-local static behind it, so it is built on first
// use whatever the order of static initialisation). Palettes have no meaning on true-colour X displays
// and are not kept.
#pragma once

#include "fw/Object.h"
#include "fw/String.h"
#include "vexel/3dColor.h"
#include "vexel/3dFlare.h"

class CGLViewCanvas;
struct CGLPixelFormat;

// Progress report of long library operations: text, total, current, total, done.
typedef void (*ProgressCallback)(const char* text, int total, int current, int total2, int done);

// The flare element library and presets (m_FlareElements, m_LensFlares, m_LensReflexes) come from
// CLensFlareDefaults and are filled once by the constructor.
class CVexel : public CObject, public CLensFlareDefaults {
    DECLARE_DYNAMIC(CVexel)
public:
    CVexel();
    ~CVexel() override = default;
    CVexel(const CVexel&) = delete;
    CVexel& operator=(const CVexel&) = delete;

    // ---- window and rendering context --------------------------------------------------------------
    // The pixel format a view asks for (flags 0: draw-to-window, OpenGL, double buffer; colour bits -1:
    // the screen's; depth bits other than 16 or 32: the context's choice; buffer flags -1: the
    // context's wishes, else bit 0 accumulation, bit 1 alpha, bit 2 stencil). A view creates its
    // canvas with it.
    CGLPixelFormat ChoosePixelFormat(int flags = 0, int colourBits = -1, int depthBits = -1,
                                     int bufferFlags = -1, int screenBits = 24) const;
    // Runs the one-time OpenGL 3.3 check on the view's context (made with a 3.3 compatibility profile,
    // GLEW set up once). 1 when the view may draw (also when its context cannot be made yet: the check
    // stays pending), 0 for a null window, an OpenGL older than 3.3 or an OpenGL error after set-up.
    int SetWindowPixelFormat(CGLViewCanvas* window);
    // enable 1: makes the view's context current (running a pending check); 0 when that fails.
    // enable 0: leaves no context current; 1.
    int EnableRC(CGLViewCanvas* window, int enable);

    // The version test on a GL_VERSION text: 1 for 3.3 or later (major.minor compared as numbers);
    // otherwise the version message (while m_bShowErrors is set) and 0.
    int CheckVersionText(const char* versionText);

    void GetRenderingCapabilities();
    void InitExtensions();
    // The current context's extension list holds the name as a whole word.
    int IsExtensionSupported(const char* name);
    // The same test on a given list.
    static int IsExtensionInList(const char* extensions, const char* name);
    // Shows the reason of a failed system call under the caption (while m_bShowErrors is set).
    void DisplayError(const char* caption);

    // ---- data-file search and settings copy --------------------------------------------------------
    // Writable buffer holding m_strInstallDirectory.
    CString& GetInstallDirectory() { return m_strInstallDirectory; }
    // 1 when the file opens or was found elsewhere (path then holds the found path); 0, path unchanged.
    int ValidateFileName(CString& path);
    // Searches the subdirectories of directory (depth first, each before its own subdirectories, "."
    // and ".." never, each real folder once, kSearchDepth levels and kSearchEntries entries at most)
    // for name; 1 with name holding the found path.
    int SearchSubDirectory(const char* directory, CString& name);
    // Sets m_strInstallDirectory to the first folder that holds the library's data files
    // ("Luminance/Glow0.bw"): the program's folder, its "../share/zelcorp83", the user's and the
    // system's data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS, each with "zelcorp83"), then the current
    // folder; when none holds them it is left as it is. Returns 1 when one was found.
    int FindInstallDirectory();
    static constexpr int kSearchDepth = 4;
    static constexpr long kSearchEntries = 20000;
    void ReadEngineStateVariables();
    void WriteEngineStateVariables();

    // ---- members (read and changed directly by programs) -------------------------------------------
    CString m_strInstallDirectory;
    CString m_strSearchDirectory;
    // Folder of the model file being read (CVexelModelFolder), empty otherwise.
    CString m_strModelDirectory;
    int m_bShowErrors = 1;

    int m_bDisplayGrid = 0;
    int m_bAutoGridSize = 1;
    int m_bDisplayAxis = 1;
    int m_bCullBackFaces = 0;
    int m_bFrustumCulling = 0;
    int m_bLightModelLocalViewer = 1;
    int m_bTwoSidedLighting = 1;
    int m_bOutlinePolygons = 1;
    float m_fGridSize[3] = {20, 20, 20};
    float m_fGridSpacing[3] = {1, 1, 1};
    float m_fGridLineWidth = 1;
    float m_fCameraFocalLength = 15;
    float m_fPointSize = 0.5f;
    float m_fLineWidth = 0.5f;
    float m_fNormalScale = 0.25f;
    C3dColor m_AmbientColor;
    C3dColor m_BackgroundColor;
    C3dColor m_BoundingBoxColor;
    C3dColor m_GridColor;
    C3dColor m_PolygonOutlineColor;
    C3dColor m_PolygonHighlightColor;
    C3dColor m_PointColor;
    C3dColor m_PointHighlightColor;
    C3dColor m_LineColor;
    C3dColor m_XAxisColor;
    C3dColor m_YAxisColor;
    C3dColor m_ZAxisColor;
    C3dColor m_SAxisColor;
    C3dColor m_TAxisColor;
    C3dColor m_RAxisColor;
    C3dColor m_NormalsColor;
    int m_bEnableAccumBuffer = 0;
    int m_bEnableAlphaBuffer = 0;
    int m_bEnableStencilBuffer = 0;
    int m_bEnable32BitZBuffer = 1;
    int m_bEnableDoubleBuffer = 1;
    int m_bAntialiasPoints = 0;
    int m_bAntialiasLines = 0;
    int m_bVersionCheckPending = 1;
    int m_bTextureObjectSupported = 0;
    int m_nMaxTextureSize = 0;
    int m_nMaxTextureUnits = 1;
    int m_bShowToolPathLines = 1;
    int m_bShowToolPathArcs = 1;
    int m_bShowToolPathAttributeSet = 1;
    int m_bShowToolPathAttributeClear = 1;
    int m_bShowToolPathOther = 1;
    C3dColor m_ToolPathLineColor;
    C3dColor m_ToolPathArcColor;
    C3dColor m_ToolPathLineAttributeColor;
    C3dColor m_ToolPathArcAttributeColor;
    C3dColor m_ToolPathOtherColor;
    ProgressCallback m_pfnProgress = nullptr;

    // Texture-object and multitexture entry points; none while the extension is absent.
    void (*m_glBindTextureEXT)(unsigned target, unsigned texture) = nullptr;
    void (*m_glDeleteTexturesEXT)(int n, const unsigned* textures) = nullptr;
    void (*m_glGenTexturesEXT)(int n, unsigned* textures) = nullptr;
    void (*m_glActiveTextureARB)(unsigned texture) = nullptr;
    void (*m_glMultiTexCoord2fARB)(unsigned target, float s, float t) = nullptr;
    void (*m_glClientActiveTextureARB)(unsigned texture) = nullptr;
};

// The library context.
CVexel& GetVexel();
#define Vexel (GetVexel())

// While it lives, the data-file search also looks in the folder of this model file (and below it).
class CVexelModelFolder {
public:
    explicit CVexelModelFolder(const char* modelPath);
    ~CVexelModelFolder();
    CVexelModelFolder(const CVexelModelFolder&) = delete;
    CVexelModelFolder& operator=(const CVexelModelFolder&) = delete;

private:
    CString m_saved;
};

// Start-up entry of a program that links the library (the machine builder calls it once).
extern "C" void InitVexelExtDLL();

// Major and minor number at the start of a GL_VERSION text ("4.5 (Compatibility Profile) Mesa ...",
// "OpenGL ES 3.2 ..."); false when there is none.
bool ParseGLVersion(const char* versionText, int& major, int& minor);
