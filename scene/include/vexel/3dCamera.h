// The view camera: eye, look-at point and up vector, the rotation that places the eye about the look-at
// point, and the projection. The projection and modelview matrices are computed here with the formulas
// of GLU (perspective, orthographic, look-at, unproject) and kept in OpenGL's column order; they are
// loaded into the fixed-function stacks when a rendering context is current.
#pragma once

#include "fw/Archive.h"
#include "fw/Object.h"
#include "fw/String.h"

class C3dBoundingBox;

enum WindowCorner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

class C3dCamera : public CObject {
    DECLARE_DYNAMIC(C3dCamera)
public:
    C3dCamera();
    ~C3dCamera() override;

    // Copies every member into other (other keeps its own display list).
    void Copy(C3dCamera* other);

    void GetEyePos(double* x, double* y, double* z) const;
    void GetLookAtPos(double* x, double* y, double* z) const;
    void GetUpVector(double* x, double* y, double* z) const;
    double GetFocalLength() const { return m_dFocalLength; }
    void SetEyePos(double x, double y, double z);
    void SetLookAtPos(double x, double y, double z);
    void SetUpVector(double x, double y, double z);
    void SetFocalLength(double length, int moveEye);
    void SetRotationAboutLookAt(double x, double y, double z);
    void SetRotationAboutEye(double x, double y, double z);
    void GetRotationAboutLookAt(double* x, double* y, double* z);
    void GetRotationAboutEye(double* x, double* y, double* z);
    void ComputeEyePos();
    void ComputeLookAtPos();
    void CalculateFocalLength();
    void CalculateYawPitchRoll();
    void CalculateUpVector();
    void SetRotationMatrixAboutLookAt(const double* m);
    void GetRotationMatrixAboutLookAt(double* m) const;
    // Stores the transpose of m and leaves m transposed.
    void SetRotationMatrixAboutEye(double* m);
    void GetRotationMatrixAboutEye(double* m) const;
    void GetRotationMatrix(double* m) const;
    void GetInvRotationMatrix(double* m) const;

    void ResetView(int width, int height);
    // The look-at transform; the caller has loaded the identity modelview matrix.
    void PositionCamera();
    void SetNearClipPlane(double d);
    void SetFarClipPlane(double d);
    void ExtractFrustum();
    int IsPointInFrustum(double x, double y, double z) const;
    double GetSimulatedZDepth(double distance) const;
    // y is measured downwards from the top of the viewport.
    void GetWorldCoord(int x, int y, double distance, double* out) const;
    void GetCornerCoord(int corner, int dx, int dy, double* out) const;

    void FitBounds(C3dBoundingBox* box);
    void FitDepthBounds(C3dBoundingBox* box);

    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    CString m_strName = "Camera";
    int m_bResetView = 1;
    unsigned int m_nDisplayList = 0;
    int m_bPerspective = 0;
    int m_nViewType = 0;
    int m_nWidth = 0, m_nHeight = 0;
    double m_dFieldOfViewY = 45;
    double m_dAspect = 1;
    double m_dLeft = -1, m_dRight = 1, m_dBottom = -1, m_dTop = 1;
    double m_dNear = 1, m_dFar = 100;
    int m_nViewport[4] = {0, 0, 0, 0};
    double m_dEye[3] = {0, 0, 0};
    double m_dLookAt[3] = {0, 0, 0};
    double m_dUp[3] = {0, 0, 1};
    double m_dFocalLength = 15;
    double m_dPitch = 0, m_dRoll = 0, m_dYaw = 0;
    double m_dModelview[16] = {};
    double m_dProjection[16] = {};
    double m_dFrustum[6][4] = {};
    double m_dRotation[16];
    unsigned int m_nViewID = 0;

private:
    void LoadProjection();
    void DerivePitchYaw(bool exactPoles, double& pitch, double& yaw);
    // Distances of the fit (step 4 of zoom all); false when the box gives nothing to fit.
    void FitDistances(double t, double right, double left, double top, double bottom, double X, double Z,
                      double& a, double& b, double* offset) const;
};
