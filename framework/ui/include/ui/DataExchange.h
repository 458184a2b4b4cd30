#pragma once
// Dialog data exchange: members of a plain dialog class <-> controls found by id, both ways.
// Numbers are C-locale text; a field that does not hold a valid value stops the exchange
// with the framework's message, the focus goes back to that field and every member that
// the pass had already written gets its old value back.

#include "fw/String.h"

#include <functional>
#include <memory>
#include <vector>

// Control access by id; a wx binding and a table for headless tests implement it.
class IDataExchangeControls {
public:
    virtual ~IDataExchangeControls() = default;
    virtual CString GetText(int id) = 0;
    virtual void SetText(int id, const CString& text) = 0;
    virtual int GetCheck(int id) = 0;
    virtual void SetCheck(int id, int state) = 0;
    // Index of the checked button of the group that starts at `firstId`, -1 for none.
    virtual int GetRadio(int firstId) = 0;
    virtual void SetRadio(int firstId, int index) = 0;
    // Selection of a combo or list box, -1 for none.
    virtual int GetCurSel(int id) = 0;
    virtual void SetCurSel(int id, int index) = 0;
    virtual void SetMaxLength(int id, int count) = 0;
    // Puts the focus on the field (selecting an edit's text) after a failed exchange.
    virtual void FocusField(int id) = 0;
};

// Thrown by Fail() to end a pass at the first bad field; caught by UpdateData.
struct CDataExchangeFailure {};

class CDataExchange {
public:
    CDataExchange(IDataExchangeControls& controls, bool saveAndValidate);

    IDataExchangeControls& Controls() { return m_controls; }

    // The field that a following DDV_ check refers to.
    void PrepareCtrl(int id);
    void PrepareEditCtrl(int id);
    int LastControl() const { return m_idLastControl; }

    // Shows `message` (the framework's exclamation box), focuses the prepared field, throws.
    [[noreturn]] void Fail(const CString& message);

    // Remembers how to put a member back when the pass fails.
    template <class T> void Remember(T& member) {
        m_undo.push_back([&member, old = member] { member = old; });
    }
    void Undo();

    const bool m_bSaveAndValidate;

private:
    IDataExchangeControls& m_controls;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
    std::vector<std::function<void()>> m_undo;
};

// Runs one pass. Save: controls -> members, false at the first bad field (members unchanged).
// Load: members -> controls, always true.
bool UpdateData(IDataExchangeControls& controls, const std::function<void(CDataExchange*)>& doDataExchange,
                bool saveAndValidate);

// The framework's text `id` (AFX_IDP_PARSE_*) with "%1" and "%2" replaced.
CString DataExchangeMessage(unsigned id, const CString& first = CString(), const CString& second = CString());

void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
