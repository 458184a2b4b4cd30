/*
 * Moves values between dialog controls and variables, and checks them on the way back. UpdateData
 * runs the caller's exchange function once in the chosen direction; its DDX calls transfer values
 * and its DDV calls check them. A failed check goes through Fail, whose exception ends the pass
 * and makes UpdateData restore the variables already written. A DDV call belongs right after the
 * DDX call of its control, since messages and limits apply to the last control prepared.
 */
#include "ui/DataExchange.h"

#include "fw/NumText.h"
#include "fw/Reporter.h"
#include "fw/StringTable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

CDataExchange::CDataExchange(IDataExchangeControls& controls, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_controls(controls) {}

void CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = false;
}

void CDataExchange::PrepareEditCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = true;
}

// Never returns. The message comes first and the focus second, so the field has the focus once the
// box is closed. An id of 0 means no control was prepared, and an empty message shows no box.
void CDataExchange::Fail(const CString& message) {
    if (!message.IsEmpty()) AfxMessageBox(message, MB_ICONEXCLAMATION);
    if (m_idLastControl != 0) m_controls.FocusField(m_idLastControl);
    throw CDataExchangeFailure();
}

void CDataExchange::Undo() {
    // Newest first matters when one variable was written twice: after 1, 2, 3 the steps restore 2
    // and then 1. Clearing the list makes a second Undo do nothing.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
        (*it)();
    m_undo.clear();
}

bool UpdateData(IDataExchangeControls& controls, const std::function<void(CDataExchange*)>& doDataExchange,
                bool saveAndValidate) {
    CDataExchange dx(controls, saveAndValidate);
    try {
        doDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        // Variables stored before the failing field get their old values back, so the caller sees
        // either a complete save or none. Only CDataExchangeFailure is handled here; other
        // exceptions go on to the caller.
        dx.Undo();
        return false;
    }
    return true;
}

CString DataExchangeMessage(unsigned id, const CString& first, const CString& second) {
    CString text = fw::StringTable::Instance().Load(id);
    // "%1 to %2" with 1 and 10 gives "1 to 10". The first text is inserted before %2 is searched
    // for, so it must not contain "%2" itself.
    text.Replace("%1", first);
    text.Replace("%2", second);
    return text;
}

namespace {

// Whole-text integer in the C locale: blanks around it allowed, nothing else.
bool ParseLong(const char* text, long long minVal, long long maxVal, long long& value) {
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == '\0') return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Anything left after the trailing blanks rejects the text: " 42 " gives 42, while "42x" and
    // "4 2" fail. The range test also stops numbers that fit long long but not the target, such as
    // 3000000000 for an int. On failure value is left unchanged.
    if (*end != '\0' || v < minVal || v > maxVal) return false;
    value = v;
    return true;
}

CString IntText(long long v) {
    CString s;
    s.Format("%lld", v);
    return s;
}

} // namespace

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        // Remember comes before the write in every DDX function, while the variable still has the
        // value that Undo must restore. Text has no parse step, so a too long string is stored
        // first and taken back if DDV_MaxChars fails.
        pDX->Remember(value);
        value = pDX->Controls().GetText(id);
    } else {
        pDX->Controls().SetText(id, value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        // Parsing goes into a local, and Fail throws, so the lines after the check run only with a
        // valid number.
        long long v = 0;
        if (!ParseLong(pDX->Controls().GetText(id), INT_MIN, INT_MAX, v))
            pDX->Fail(DataExchangeMessage(AFX_IDP_PARSE_INT));
        pDX->Remember(value);
        value = static_cast<int>(v);
    } else {
        pDX->Controls().SetText(id, IntText(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, long& value) {
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseLong(pDX->Controls().GetText(id), LONG_MIN, LONG_MAX, v))
            pDX->Fail(DataExchangeMessage(AFX_IDP_PARSE_INT));
        pDX->Remember(value);
        value = static_cast<long>(v);
    } else {
        pDX->Controls().SetText(id, IntText(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, unsigned& value) {
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // The lower limit 0 refuses "-1", which would otherwise wrap to a huge unsigned value in
        // the cast.
        if (!ParseLong(pDX->Controls().GetText(id), 0, UINT_MAX, v))
            pDX->Fail(DataExchangeMessage(AFX_IDP_PARSE_UINT));
        pDX->Remember(value);
        value = static_cast<unsigned>(v);
    } else {
        // IntText takes a long long, so 4294967295 is shown as such and not as a negative number.
        pDX->Controls().SetText(id, IntText(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, float& value) {
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        float v = 0;
        if (!fw::ParseFloat(pDX->Controls().GetText(id), v))
            pDX->Fail(DataExchangeMessage(AFX_IDP_PARSE_REAL));
        pDX->Remember(value);
        value = v;
    } else {
        pDX->Controls().SetText(id, fw::FloatToText(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!fw::ParseDouble(pDX->Controls().GetText(id), v))
            pDX->Fail(DataExchangeMessage(AFX_IDP_PARSE_REAL));
        pDX->Remember(value);
        value = v;
    } else {
        pDX->Controls().SetText(id, fw::DoubleToText(value));
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        pDX->Remember(value);
        value = pDX->Controls().GetCheck(id);
    } else {
        pDX->Controls().SetCheck(id, value);
    }
}

// The whole group is addressed by the id of its first button, which also receives the focus on
// failure.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
    pDX->PrepareCtrl(firstId);
    if (pDX->m_bSaveAndValidate) {
        pDX->Remember(value);
        value = pDX->Controls().GetRadio(firstId);
    } else {
        pDX->Controls().SetRadio(firstId, value);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        pDX->Remember(index);
        index = pDX->Controls().GetCurSel(id);
    } else {
        pDX->Controls().SetCurSel(id, index);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    // List boxes share the combo box path, so GetCurSel and SetCurSel of the controls must serve
    // both kinds.
    DDX_CBIndex(pDX, id, index);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count) {
    if (pDX->m_bSaveAndValidate) {
        // A text of exactly count characters passes. When loading, the other branch sets the limit
        // on the control prepared last, so the matching DDX call must come first.
        if (value.GetLength() > count)
            pDX->Fail(DataExchangeMessage(AFX_IDP_PARSE_STRING_SIZE, IntText(count)));
    } else {
        // The edit refuses longer input from the start.
        pDX->Controls().SetMaxLength(pDX->LastControl(), count);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    DDV_MinMaxLong(pDX, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    // Both limits are allowed values. Nothing is checked while loading, so an out-of-range
    // variable is shown and refused only when saved.
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        pDX->Fail(DataExchangeMessage(AFX_IDP_PARSE_INT_RANGE, IntText(minVal), IntText(maxVal)));
}

// Kept apart from the long check because a large unsigned value does not fit a 32-bit long.
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        pDX->Fail(DataExchangeMessage(AFX_IDP_PARSE_INT_RANGE, IntText(minVal), IntText(maxVal)));
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        pDX->Fail(
            DataExchangeMessage(AFX_IDP_PARSE_REAL_RANGE, fw::FloatToText(minVal), fw::FloatToText(maxVal)));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        pDX->Fail(DataExchangeMessage(AFX_IDP_PARSE_REAL_RANGE, fw::DoubleToText(minVal),
                                      fw::DoubleToText(maxVal)));
}
