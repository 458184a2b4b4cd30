/*
 * Turns the settings models into dialogs without a hand-written window for each. A form function
 * pairs a caption with a function that lists the fields, and the fields point straight at the
 * model's members. The binder builds controls from that list and copies values both ways, while
 * the dialog view opens the model, runs the modal loop and asks the model to confirm. Ribbon
 * commands keep their model and form in a program-wide map, with the lathe dialog rebuilt at each
 * opening, and wizard pages get fresh ones. The order is fixed: open the model, build, fill the
 * controls, apply the enable rules, then show.
 */
#include "settings/app/SettingsView.h"
#include "settings/app/ToolDefSheetView.h"

#include "settings/BlockNum.h"
#include "settings/Comments.h"
#include "settings/Coolant.h"
#include "settings/Transitions.h"
#include "settings/Units.h"
#include "settings/WorkPlane.h"
#include "settings/WorkPlaneStyles.h"
#include "settings/CutterComp.h"
#include "settings/CycleDef.h"
#include "settings/FeedrateTab.h"
#include "settings/InitFini.h"
#include "settings/PartNo.h"
#include "settings/Spindle.h"
#include "settings/ThreadCycle.h"
#include "settings/ToolChange.h"
#include "settings/TurretIndex.h"

#include "core/Services.h"
#include "core/StudioState.h"

#include "ui/Commands.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <cstring>
#include <map>

namespace quintar::settings {
namespace {

// A function-local static is created at its first use, so the shell may set the source at any
// point of start-up. It stays empty until then, and callers test it before calling.
std::function<wxWindow*()>& MachineViewSource() {
    static std::function<wxWindow*()> source;
    return source;
}

std::function<void(wxWindow*)>& RegisterFormatOpener() {
    static std::function<void(wxWindow*)> opener;
    return opener;
}

// While this is empty, RelayTooltipMessages falls back to the toolkit's own tooltip.
ToolTipInstaller& ToolTips() {
    static ToolTipInstaller installer;
    return installer;
}

// Returns a reference to the pointer so that Run can both set it and put the former value back. It
// is null while no settings dialog is up.
CSettingsDialogView*& Active() {
    static CSettingsDialogView* view = nullptr;
    return view;
}

wxString W(const std::string& s) {
    return wxString::FromUTF8(s.c_str());
}

// The UTF-8 buffer is a temporary, so its text is copied into the string within the same
// expression.
std::string S(const wxString& s) {
    return std::string(s.utf8_str().data());
}

// Keeps the positions, so the index selected in a list is also the index into the register
// choices.
std::vector<std::string> Names(const std::vector<RegisterChoice>& choices) {
    std::vector<std::string> out;
    for (const RegisterChoice& c : choices)
        out.push_back(c.text);
    return out;
}

// The field keeps the address of the mode's code, so the vector that holds the modes must not grow
// or shrink while the form is in use. The upper flag makes the binder store the typed code in
// capitals.
FormField Code(int id, const char* label, ModeField& f, const char* group) {
    FormField x{id, FormField::Text, label, &f.code};
    x.tip = ModeToolText(group, f.member);
    x.upper = true;
    return x;
}

// The common base of the field makers below: it binds no member yet and only sets the tooltip from
// the variable and the macro it is stored in.
FormField Var(int id, FormField::Kind kind, const char* label, const char* variable,
              const char* macro = "INIT/*") {
    FormField x{id, kind, label};
    x.tip = VariableToolText(variable, macro);
    return x;
}

// Used for numbers, check boxes, radio groups and lists alike, because each of these keeps its
// state in an int: the value, 0 or 1, or the position of the choice.
FormField IntField(int id, FormField::Kind kind, const char* label, int* member, const char* variable) {
    FormField x = Var(id, kind, label, variable);
    x.i = member;
    return x;
}

FormField DoubleField(int id, const char* label, double* member, const char* variable) {
    FormField x = Var(id, FormField::Double, label, variable);
    x.d = member;
    return x;
}

FormField TextField(int id, FormField::Kind kind, const char* label, std::string* member,
                    const char* variable, const char* macro = "INIT/*") {
    FormField x = Var(id, kind, label, variable, macro);
    x.s = member;
    return x;
}

// The member receives the position of the chosen button, counted from 0. A negative value on
// opening means that nothing is chosen yet, and the binder keeps it so until a click.
FormField Radio(int id, const char* label, int* member, std::vector<std::string> options,
                const char* variable) {
    FormField x = IntField(id, FormField::Radio, label, member, variable);
    x.options = std::move(options);
    return x;
}

// The names are copied when the field is made, so a changed register list shows up only after the
// form's field function has run again, as RefillLists does.
FormField Registers(int id, const char* label, int* index, const std::vector<RegisterChoice>& choices,
                    const char* variable) {
    FormField x = IntField(id, FormField::Choice, label, index, variable);
    x.options = Names(choices);
    return x;
}

// The limit takes effect on text controls only; Build ignores it for other kinds.
FormField Limited(FormField f, int length) {
    f.maxLength = length;
    return f;
}

// A register list that also takes a typed name into text.
FormField Typed(FormField f, std::string* text) {
    // Makes Build create a combo box instead of a plain list. A name that is in no entry is kept
    // in text, and the index becomes -1.
    f.editable = true;
    f.s = text;
    return f;
}

// Neighbouring fields with the same group name share one box, so the fields of a group have to
// stand together in the list.
FormField InGroup(FormField f, const char* group) {
    f.group = group;
    return f;
}

// The rule runs whenever ApplyEnableRules does and reads the model, not the controls. With hide
// set, the control disappears instead of turning grey.
FormField When(FormField f, std::function<bool()> rule, bool hide = false) {
    f.enabled = std::move(rule);
    f.hideInstead = hide;
    return f;
}

// The position is the stored value: 0 for a separate block, 1 for the next motion block.
const std::vector<std::string> kBlockRadio = {"Output codes on a separate block",
                                              "Output codes on the next motion block"};

// The returned function captures the model by reference, as in the forms below, so the model must
// outlive the form. It builds the list anew on each call and looks at the emulator mode at that
// moment; in emulator mode the choice of output block is left out.
SettingsForm CoolantForm(CCoolant& m) {
    return {"Coolant",
            [&m] {
                std::vector<FormField> f = {Code(1139, "Coolant off :", m.Code("OFF"), "COOLNT"),
                                            Code(1137, "Mist coolant :", m.Code("MIST"), "COOLNT"),
                                            Code(1138, "Flood coolant :", m.Code("FLOOD"), "COOLNT"),
                                            Code(1328, "Thru coolant :", m.Code("THRU"), "COOLNT"),
                                            Code(1487, "Air coolant :", m.Code("AIR"), "COOLNT")};
                if (!Studio().emulatorMode)
                    f.push_back(Radio(1140, "", &m.outputMode,
                                      {"Output code on a separate block", "Output on the next motion block"},
                                      "GLOBAL.COOLANT_BLOCK"));
                return f;
            },
            {}};
}

// The last function runs just before the model confirms, when the chosen register index has been
// copied in, so the model can react to the final choice.
SettingsForm SpindleForm(CSpindle& m) {
    return {
        "Spindle",
        [&m] {
            std::vector<FormField> f = {
                Code(1144, "Clockwise rotation:", m.Code("CLW"), "SPINDLE"),
                Code(1145, "Counter-clockwise rotation:", m.Code("CCLW"), "SPINDLE"),
                Code(1146, "Spindle off:", m.Code("OFF"), "SPINDLE"),
                Registers(1148, "Spindle register :", &m.registerIndex, m.registers, "SYSTEM.SPINDLE_NAME"),
                DoubleField(1147, "Default value (rpm):", &m.defaultSpeed, "GLOBAL.SPINDLE_RPM")};
            if (!Studio().emulatorMode)
                f.push_back(Radio(1149, "", &m.outputMode, kBlockRadio, "GLOBAL.SPINDLE_BLOCK"));
            // The speed codes are offered for turning machines, and in emulator mode for any
            // machine. They belong to two mode groups, SPEED and MACHINE, which is why the group
            // name differs between neighbours.
            if (m.turning || Studio().emulatorMode) {
                f.push_back(Code(1694, "RPM Code : ", m.Code("RPM"), "SPEED"));
                f.push_back(Code(1695, "SFM Code :", m.Code("SFM"), "SPEED"));
                f.push_back(Code(1696, "MAXRPM Code :", m.Code("MAXRPM"), "MACHINE"));
            }
            return f;
        },
        [&m] { m.OnRegisterChanged(); }};
}

// The prefix and suffix are cut off at 16 characters while typing. The remaining fields are plain
// switches that store 0 or 1.
SettingsForm CommentsForm(CComments& m) {
    return {
        "Comment Block",
        [&m] {
            return std::vector<FormField>{
                Limited(
                    TextField(1133, FormField::Text, "Prefix string:", &m.prefix, "GLOBAL.COMMENT_PREFIX"),
                    16),
                Limited(
                    TextField(1134, FormField::Text, "Suffix string:", &m.suffix, "GLOBAL.COMMENT_SUFFIX"),
                    16),
                IntField(1223, FormField::Check, "Output comment blocks", &m.onOff, "GLOBAL.COMMENT_ONOFF"),
                IntField(1131, FormField::Check, "Output empty line before comment", &m.blank1,
                         "GLOBAL.COMMENT_BLANK1"),
                IntField(1132, FormField::Check, "Output empty line after comment", &m.blank2,
                         "GLOBAL.COMMENT_BLANK2"),
                IntField(1130, FormField::Check, "Output with block number", &m.withSeqno,
                         "GLOBAL.COMMENT_WSEQNO"),
                IntField(1135, FormField::Check, "Set block numbers on after comment block", &m.resetSeqno,
                         "GLOBAL.COMMENT_RSEQNO"),
                IntField(1136, FormField::Check, "Convert to uppercase", &m.upperCase,
                         "GLOBAL.COMMENT_UPERCASE")};
        },
        {}};
}

SettingsForm BlockNumForm(CBlockNum& m) {
    return {"Block Number",
            [&m] {
                FormField reg = Registers(1122, "Register Used", &m.registerIndex, m.registers, "");
                reg.tip = VariableToolText("SEQNO(,,,,,,,,,,,name)", "INIT_CFG/*");
                FormField start = DoubleField(1123, "Start value", &m.start, "");
                start.tip = VariableToolText("SEQNO(START=#,,,,,,,,,)", "INIT_CFG/*");
                FormField incr = DoubleField(1124, "Increment value", &m.increment, "");
                incr.tip = VariableToolText("SEQNO(,,,,,INCR=#,,,,,,)\nSYSTEM.SEQNO_INCR", "INIT_CFG/*");
                FormField max = DoubleField(1125, "Maximum value", &m.maximum, "");
                max.tip = VariableToolText("REGISTER.name.MAXIMUM", "INIT_CFG/*");
                FormField step = IntField(1126, FormField::Int, "Block step", &m.blockStep, "");
                step.tip = VariableToolText("SEQNO(,,,,SPACE=#,,,,,)", "INIT_CFG/*");
                FormField on = Radio(1128, "Block numbers", &m.onOff, {"OFF", "ON"}, "");
                on.tip = VariableToolText("SEQNO(,,,,ON,,,,,)\nSYSTEM.SEQNO_ON=1", "INIT_CFG/*");
                FormField space =
                    IntField(1613, FormField::Check, "Output space after block number", &m.addSpace, "");
                space.tip = VariableToolText("SEQNO(,,,,ADDSPACE=#,,,,,)", "INIT_CFG/*");
                return std::vector<FormField>{reg, start, incr, max, step, on, space};
            },
            {},
            {},
            true,
            true,
            [&m] { m.RefreshRegisters(); }};
}

// The caption is fixed here from the model's mode, so the mode has to be set before the form is
// made. MakeEntry keeps to that order.
SettingsForm StartupForm(CInitFini& m) {
    return {StartupModeOf(m.Mode()).title,
            [&m] {
                FormField text{1151, FormField::Multiline, "", &m.text};
                // The tooltip control adds its description line ("Search for string" ...).
                text.tip = m.ToolText();
                return std::vector<FormField>{text};
            },
            {}};
}

// Four fields share one rule that depends on the handling choice. A click on a radio button copies
// the new choice into the model before the rules run, so the fields open or close at once.
SettingsForm PartNoForm(CPartnoDlg& m) {
    return {"Part Number",
            [&m] {
                return std::vector<FormField>{
                    InGroup(Radio(1543, "", &m.handling,
                                  {"Ignore Part Number processing", "Read from APT/CL PARTNO statement ",
                                   "Read from APT/CL, if exists; else prompt user", "Prompt user at runtime"},
                                  "GLOBAL.PARTNO_GET"),
                            "Part Number Options "),
                    When(TextField(1329, FormField::Text, "Prefix string for output with Part number",
                                   &m.prefix, "GLOBAL.PARTNO_FUNC"),
                         [&m] { return m.FieldsEnabled(); }),
                    When(Registers(1332, "Part number register", &m.registerIndex, m.registers,
                                   "GLOBAL.PARTNO_REG"),
                         [&m] { return m.FieldsEnabled(); }),
                    When(IntField(1328, FormField::Int, "Default Part number value", &m.defaultNumber,
                                  "GLOBAL.PARTNO_PROG"),
                         [&m] { return m.FieldsEnabled(); }),
                    When(IntField(1544, FormField::Check, "Sequence numbers off with part number",
                                  &m.seqnoOff, "GLOBAL.PARTNO_SEQNO"),
                         [&m] { return m.FieldsEnabled(); })};
            },
            {},
            {},
            false};
}

// The register chooser is hidden, not greyed, when the model does not want it. The three thread
// codes are taken by position from the model's list, which must therefore hold at least three
// entries in the order constant, increasing, decreasing.
SettingsForm LatheForm(CThreadCycle& m) {
    return {
        "Lathe Parameters",
        [&m] {
            return std::vector<FormField>{
                InGroup(Code(1684, "Constant Lead", m.codes[0], "THREAD"), "Threading"),
                InGroup(Code(1685, "Increasing Lead", m.codes[1], "THREAD"), "Threading"),
                InGroup(Code(1686, "Decreasing Lead", m.codes[2], "THREAD"), "Threading"),
                InGroup(When(Registers(1689, "Register for Threading", &m.registerIndex, m.registers,
                                       "GLOBAL.THREAD_REG"),
                             [&m] { return m.RegisterChooserShown(); }, true),
                        "Threading"),
                InGroup(Radio(1681, "", &m.inputPlane, {"APT/CL data input is X & Y", "APT/CL data input is X & Z"},
                              "COMPONENT.[SYSTEM.CUT_PART_COMPONENT].REFERENCE.DIRECTION.HORIZONTAL\n"
                              "COMPONENT.[SYSTEM.CUT_PART_COMPONENT].REFERENCE.DIRECTION.INTO"),
                        "General"),
                InGroup(Radio(1682, "", &m.leadType, {"Thread lead as threads/inch", "Thread lead as actual lead"},
                              "GLOBAL.THREAD_LEAD_TYPE"),
                        "General"),
                InGroup(IntField(1683, FormField::Check, "Output G76 type threading cycle", &m.g76,
                                 "GLOBAL.THREAD_G76"),
                        "General"),
                InGroup(IntField(1688, FormField::Check, "Use I/K registers for threading", &m.useIK,
                                 "GLOBAL.THREAD_USEIK"),
                        "General")};
        },
        [&m] { m.OnRegisterChanged(); }};
}

// One form serves both modes. They share the codes and registers and differ in the fields at the
// end: the emulator asks about shared index numbers, the post about the output block, the off code
// and the diameter value.
SettingsForm CutterCompForm(CCutterComp& m) {
    return {
        "Cutter Compensation",
        [&m] {
            // The compensation register may be typed as well as chosen, so the field carries both
            // an index and a text.
            FormField comp = Typed(Registers(1164, "Compensation register name:", &m.compIndex, m.registers,
                                             "GLOBAL.CUTCOM_REG"),
                                   &m.compText);
            // The emulator keeps its register (or table name) in the reverse post's start-up macro.
            if (Studio().emulatorMode) comp.tip = VariableToolText("GLOBAL.CUTCOM_CE_REG", "INIT_REVPOST/*");
            std::vector<FormField> f = {
                Code(1161, "Cutter compensation left code:", m.codes[0], "CUTCOM"),
                Code(1162, "Cutter compensation right code:", m.codes[1], "CUTCOM"),
                Code(1167, "Cutter compensation 3d code:", m.codes[2], "CUTCOM"),
                Code(1163, "Cutter compensation off code:", m.codes[3], "CUTCOM"),
                comp,
                Registers(1168, "Normal X Register", &m.normalIndex[0], m.registers, "SYSTEM.CUTCOM_X_NAME"),
                Registers(1169, "Normal Y Register", &m.normalIndex[1], m.registers, "SYSTEM.CUTCOM_Y_NAME"),
                Registers(1170, "Normal Z Register", &m.normalIndex[2], m.registers, "SYSTEM.CUTCOM_Z_NAME")};
            if (Studio().emulatorMode) {
                f.push_back(IntField(1924, FormField::Check,
                                     "Controller uses same index number for different  tools", &m.sameIndex,
                                     "GLOBAL.CUTCOM_CHECK"));
            } else {
                f.push_back(Radio(1165, "", &m.codeOutput, kBlockRadio, "GLOBAL.CUTCOM_BLOCK"));
                f.push_back(IntField(1927, FormField::Check,
                                     "Output cutter compensation off on the next motion block",
                                     &m.offNextMove, "GLOBAL.CUTCOM_OFF_CHECK"));
                FormField diam =
                    IntField(1928, FormField::Check, "Diameter compensation value same as tool number",
                             &m.diamValue, "GLOBAL.CUTCOM_DIAMVALUE");
                f.push_back(diam);
            }
            return f;
        },
        [&m] {
            // When the index points at a listed register, its name replaces the text; with an
            // index of -1 the typed name stays as it is.
            if (m.compIndex >= 0 && m.compIndex < static_cast<int>(m.registers.size()))
                m.compText = m.registers[static_cast<size_t>(m.compIndex)].text;
        }};
}

// The field order decides the layout, because the binder opens a new group box each time the group
// name changes. Two fields depend on the model having found their variables, so the model must be
// open before the list is built.
SettingsForm CyclesForm(CCycleDef1& m) {
    return {"Cycles",
            [&m] {
                // Matched with the model's codes by position. The loop below runs over the codes,
                // so the model may hold at most 14 of them.
                const int ids[14] = {1198, 1199, 1200, 1202, 1203, 1204, 1205,
                                     1206, 1210, 1211, 1489, 1490, 1492, 1494};
                std::vector<FormField> f;
                for (size_t i = 0; i < m.codes.size(); ++i)
                    f.push_back(When(Code(ids[i], m.codes[i].member, m.codes[i], "CYCLE"),
                                     [&m] { return m.CodesEnabled(); }));
                auto grouped = [](FormField x, const char* group) {
                    x.group = group;
                    return x;
                };
                f.push_back(grouped(Radio(1196, "", &m.cycleOff,
                                          {"Output cycle off on a separate block",
                                           "Output cycle off on the next motion block"},
                                          "GLOBAL.CYCLE_BLOCK"),
                                    "Cycle off output"));
                // The three arrays run in step and r indexes them together with regIndex: r = 3 is
                // control 1217, "Register for dwell" and GLOBAL.CYCLE_REG4.
                const int regIds[5] = {1201, 1207, 1216, 1217, 1495};
                const char* labels[5] = {"Register for total depth", "Register for deep increment",
                                         "Register for clearance plane", "Register for dwell",
                                         "Register for deep retract"};
                const char* vars[5] = {"GLOBAL.CYCLE_REG1", "GLOBAL.CYCLE_REG2", "GLOBAL.CYCLE_REG3",
                                       "GLOBAL.CYCLE_REG4", "GLOBAL.CYCLE_REG5"};
                // Called only while this list is being built, so capturing the local arrays by
                // reference is enough. The finished field holds copies of the texts and a pointer
                // into the model.
                auto reg = [&](int r, const char* group) {
                    return grouped(Registers(regIds[r], labels[r], &m.regIndex[static_cast<size_t>(r)], m.registers,
                                             vars[r]),
                                   group);
                };
                const std::vector<std::string> formats = {"Absolute", "Incremental",
                                                          "Absolute or Incremental", "Inverted sign (+/-)"};
                FormField d =
                    IntField(1209, FormField::Choice, "Format", &m.depthFormat, "GLOBAL.CYCLE_DFORM");
                d.options = formats;
                FormField c =
                    IntField(1208, FormField::Choice, "Format", &m.clearanceFormat, "GLOBAL.CYCLE_CFORM");
                c.options = formats;
                // The template's group boxes, in its order.
                f.push_back(reg(0, "Depth Format"));
                f.push_back(reg(1, "Depth Format"));
                // The fifth register stands here, before the clearance plane, so that it lands in
                // the open "Depth Format" box. Added at the end, it would start a second box with
                // the same title.
                f.push_back(reg(4, "Depth Format"));
                f.push_back(grouped(d, "Depth Format"));
                f.push_back(reg(2, "Clearance Plane Format"));
                f.push_back(grouped(c, "Clearance Plane Format"));
                f.push_back(reg(3, "Other Codes"));
                f.push_back(grouped(TextField(1220, FormField::Text, "Cycle block codes", &m.otherCodes,
                                              "GLOBAL.CYCLE_OTHER"),
                                    "Other Codes"));
                // The check box is shown only when the model reports the variable as defined. The
                // same holds for the position switch below.
                if (m.simDefined)
                    f.push_back(
                        IntField(1483, FormField::Check, "Simulated Cycle", &m.simulated, "GLOBAL.SIMCYCLE"));
                if (m.posDefined)
                    f.push_back(IntField(1530, FormField::Check, "Position Before Cycle", &m.positionFirst,
                                         "GLOBAL.POSCYCLE"));
                return f;
            },
            {}};
}

// Page 0 is the dialog's own area above the tabs; 1 and up select a tab in the order of the form's
// page captions.
FormField OnPage(FormField f, int page) {
    f.page = page;
    return f;
}

// The default feedrate, register and output choice stand above the tabs; the other fields are
// spread over three pages for feed per minute, per revolution and inverse time. Some control
// numbers repeat: 1798 is the inch minimum on the first tab and the only minimum on the second.
// That works because the binder pairs fields and controls by position and recognises an event by
// its window, not by its number.
SettingsForm FeedForm(CFeedrateTab& m) {
    SettingsForm form{
        "Feedrate",
        [&m] {
            auto& a = m.minute;
            auto& b = m.revolution;
            auto& c = m.inverse;
            FormField formula = TextField(1789, FormField::Text, "Inverse time formula", &c.formula,
                                          "SYSTEM.INV_TIME_FORMULA");
            std::vector<FormField> f{
                DoubleField(1265, "Default feedrate value :", &m.defaultFeed, "GLOBAL.FEED_PROG"),
                Registers(1266, "Register for feedrate value:", &m.registerIndex, m.registers,
                          "SYSTEM.FEEDRATE_NAME"),
                Radio(1263, "", &m.codeOutput, kBlockRadio, "GLOBAL.FEED_BLOCK"),
                OnPage(Code(1268, "Function code", a.code, "FEED"), 1),
                OnPage(DoubleField(1273, "Register format (mm)", &a.mmFormat, "GLOBAL.FEED_MM_MIN"), 1),
                OnPage(DoubleField(1276, "Register format (inch)", &a.inchFormat, "GLOBAL.FEED_INCH_MIN"), 1),
                OnPage(DoubleField(1796, "Minimum feed/min. (mm)", &a.mmMin, "GLOBAL.FEED_MM_MINIMUM"), 1),
                OnPage(DoubleField(1797, "Maximum feed/min. (mm)", &a.mmMax, "GLOBAL.FEED_MM_MAXIMUM"), 1),
                OnPage(DoubleField(1798, "Minimum feed/min. (inch)", &a.inchMin, "GLOBAL.FEED_INCH_MINIMUM"),
                       1),
                OnPage(DoubleField(1799, "Maximum feed/min. (inch)", &a.inchMax, "GLOBAL.FEED_INCH_MAXIMUM"),
                       1),
                OnPage(IntField(2003, FormField::Check, "Per minute feedrate is modal", &a.modal,
                                "GLOBAL.FEED_MODAL"),
                       1),
                OnPage(Code(1269, "Function code", b.code, "FEED"), 2),
                OnPage(DoubleField(1274, "Register format (mm)", &b.mmFormat, "GLOBAL.FEED_MM_REV"), 2),
                OnPage(DoubleField(1277, "Register format (inch)", &b.inchFormat, "GLOBAL.FEED_INCH_REV"), 2),
                OnPage(DoubleField(1798, "Minimum feed per rev.", &b.min, "GLOBAL.FEED_REV_MINIMUM"), 2),
                OnPage(DoubleField(1799, "Maximum feed per rev.", &b.max, "GLOBAL.FEED_REV_MAXIMUM"), 2),
                OnPage(IntField(2003, FormField::Check, "Per revolution feedrate is modal", &b.modal,
                                "GLOBAL.FEED_REV_MODAL"),
                       2),
                OnPage(Code(1271, "Function code", c.code, "FEED"), 3),
                OnPage(DoubleField(1787, "Minimum feed per min.", &c.min, "GLOBAL.FEED_INV_MINIMUM"), 3),
                OnPage(DoubleField(1275, "Register format", &c.format, "GLOBAL.FEED_INV_TIME"), 3),
                OnPage(DoubleField(1788, "Maximum feed per min.", &c.max, "GLOBAL.FEED_INV_MAXIMUM"), 3),
                OnPage(formula, 3),
                OnPage(IntField(1791, FormField::Check, "Linear and Rotary", &c.linRot,
                                "SYSTEM.LIN_ROT_INV_TIME"),
                       3),
                OnPage(IntField(1790, FormField::Check, "Rotary", &c.rot, "SYSTEM.ROT_INV_TIME"), 3),
                OnPage(IntField(1793, FormField::Check, "Linear", &c.lin, "SYSTEM.LIN_INV_TIME"), 3),
                OnPage(IntField(1786, FormField::Check,
                                "Cancel inverse time mode for rapid positioning motion", &c.rapidCancel,
                                "SYSTEM.RAPID_INV_TIME"),
                       3),
                OnPage(IntField(1792, FormField::Check, "Simulate Inverse time feedrate mode", &c.simulate,
                                "GLOBAL.FEED_INV_TIME_SIMULATE"),
                       3),
                OnPage(IntField(2003, FormField::Check, "Inverse time feedrate is modal", &c.modal,
                                "GLOBAL.FEED_INV_MODAL"),
                       3)};
            // Each tab's fields stand in its template's group box.
            static const char* const groups[4] = {"", "Feed per minute", "Feed per revolution", "Inverse time"};
            // The page number doubles as the index into groups, so a field put on another tab
            // moves to that tab's box without further change. Page 0 fields keep their empty
            // group.
            for (FormField& x : f)
                if (x.page > 0 && x.page < 4) x.group = groups[x.page];
            return f;
        },
        [&m] { m.OnRegisterChanged(); }};
    // The number and order of these captions must match the page numbers given above. A field
    // whose page has no caption would be placed in the dialog's own area.
    form.pages = {LoadStudioString(34038).GetString(), LoadStudioString(34039).GetString(),
                  LoadStudioString(34040).GetString()};
    return form;
}

// The code, registers and change time are common to both modes. The post adds the switches and the
// four text blocks; the emulator adds a single switch on shared index numbers.
SettingsForm ToolChangeForm(CToolChange& m) {
    return {
        "Tool Change",
        [&m] {
            FormField code{1168, FormField::Text, "Auto tool change function:", &m.code};
            code.tip = ModeToolText("MACHINE", "TOOLCHG");
            code.upper = true;
            std::vector<FormField> f = {
                code,
                Registers(1172, "Tool number register :", &m.toolIndex, m.registers, "GLOBAL.TOOLCHG_TREG"),
                Typed(Registers(1171, "Length compensation register :", &m.lengthIndex, m.registers,
                                "GLOBAL.TOOLCHG_LREG"),
                      &m.lengthText),
                DoubleField(1411, "Time (mins) to change tools :", &m.changeTime, "GLOBAL.TOOLCHG_TIME")};
            if (!Studio().emulatorMode) {
                const std::string search = std::string(LoadStudioString(63).GetString());
                // The tip names the marker that encloses the block in the macro: n = 2 gives
                // "Menu_2-generated code start". Blocks 0 and 2 belong to the first tool, 1 and 3
                // to the others, so the calls below run 0, 2, 1, 3 to keep the two texts of a box
                // together.
                auto block = [&](int id, const char* label, std::string* text, int n) {
                    FormField x{id, FormField::Multiline, label, text};
                    x.tip = VariableToolText(
                        (search + "\"Menu_" + std::to_string(n) + "-generated code start\"").c_str(),
                        "LOADTL/*");
                    x.group = n == 0 || n == 2 ? "First Tool" : "Other Tools";
                    return x;
                };
                f.push_back(IntField(1169, FormField::Check, "Cancel coolant before tool change", &m.coolOff,
                                     "GLOBAL.TOOLCHG_COOLOFF"));
                f.push_back(IntField(1170, FormField::Check, "Cancel spindle before tool change", &m.spinOff,
                                     "GLOBAL.TOOLCHG_SPINOFF"));
                f.push_back(Radio(1175, "", &m.outputMode, kBlockRadio, "GLOBAL.TOOLCHG_BLOCK"));
                f.push_back(block(1328, "Output before tool change :", &m.firstBefore, 0));
                // The text after the change is open only while the model's rule allows it. The
                // rule is checked again after each click on a switch or list, not while text is
                // typed.
                f.push_back(When(block(1329, "Output after tool change :", &m.firstAfter, 2),
                                 [&m] { return m.AfterTextsEnabled(); }));
                f.push_back(block(1330, "Output before tool change :", &m.otherBefore, 1));
                f.push_back(When(block(1331, "Output after tool change :", &m.otherAfter, 3),
                                 [&m] { return m.AfterTextsEnabled(); }));
                f.push_back(IntField(1486, FormField::Check, "Enable tool pre-selection", &m.preselection,
                                     "GLOBAL.TOOL_PRESELECTION"));
                f.push_back(IntField(1487, FormField::Check, "Reload 1st tool at the end", &m.reloadFirst,
                                     "GLOBAL.TOOLCHG_REFIRST"));
                f.push_back(IntField(1173, FormField::Check, "Auto coolant after tool change", &m.coolOn,
                                     "GLOBAL.TOOLCHG_COOLON"));
                f.push_back(IntField(1489, FormField::Check, "Ignore same tool", &m.ignoreSame,
                                     "GLOBAL.TOOLCHG_IGNORE_SAME"));
                f.push_back(IntField(1488, FormField::Check, "Tool Number Incremental Start:", &m.incremental,
                                     "GLOBAL.TOOLCHG_SEQUENCE"));
                // The start number has no label of its own and stands right after the switch that
                // introduces it. Its rule comes from the model.
                f.push_back(
                    When(IntField(1542, FormField::Int, "", &m.firstNumber, "GLOBAL.TOOLCHG_SEQUENCE_START"),
                         [&m] { return m.FirstNumberEnabled(); }));
                f.push_back(IntField(2002, FormField::Check, "Length register value same as tool no.",
                                     &m.lengthSameAsTool, "GLOBAL.TOOLCHG_COMPVALUE"));
                f.push_back(IntField(2003, FormField::Check, "Output tool list at start of program",
                                     &m.toolList, "GLOBAL.TOOLCHG_TOOLLIST"));
                f.push_back(TextField(1593, FormField::Text, "Force Register Output after Tool Change",
                                      &m.forceRegisters, "GLOBAL.TOOLCHG_FORCE_OUTREG"));
            } else {
                f.push_back(IntField(1925, FormField::Check,
                                     "Controller may use same index number for different  tools",
                                     &m.sameIndex, "GLOBAL.LOADTL_CHECK"));
            }
            return f;
        },
        [&m] {
            // A length register picked from the list sets the text to its name. A typed name has
            // index -1 and passes through unchanged.
            if (m.lengthIndex >= 0 && m.lengthIndex < static_cast<int>(m.registers.size()))
                m.lengthText = m.registers[static_cast<size_t>(m.lengthIndex)].text;
        }};
}

// The turret counterpart of the tool change form. Its fields name the same GLOBAL.TOOLCHG_*
// variables, such as GLOBAL.TOOLCHG_TREG for the index register, so the two dialogs describe the
// same stored settings and a change to one form usually concerns the other.
SettingsForm TurretForm(CTurretIndex& m) {
    return {
        "Turret Index",
        [&m] {
            const bool emu = Studio().emulatorMode != 0;
            FormField clw{1687, FormField::Text, "Turret index CLW function:", &m.clw};
            clw.tip = ModeToolText("TURRET", "INDEX_CLW");
            clw.upper = true;
            FormField cclw{1688, FormField::Text, "Turret index CCLW function:", &m.cclw};
            cclw.tip = ModeToolText("TURRET", "INDEX_CCLW");
            cclw.upper = true;
            // The label is put together from the string table and differs between the modes: three
            // strings for the emulator, two otherwise. The strings must be registered by then,
            // which EnsureStrings takes care of before a form is built.
            const std::string offsetLabel =
                emu ? std::string(LoadStudioString(163).GetString()) + " " + LoadStudioString(33345).GetString() +
                          " " + LoadStudioString(33325).GetString() + " "
                    : std::string(LoadStudioString(163).GetString()) + " " + LoadStudioString(33408).GetString() +
                          " ";
            FormField offset = Registers(1171, offsetLabel.c_str(), &m.offsetIndex, m.registers,
                                         emu ? "GLOBAL.TOOLCHG_CE_LREG" : "GLOBAL.TOOLCHG_LREG");
            if (emu) offset.tip = VariableToolText("GLOBAL.TOOLCHG_CE_LREG", "INIT_REVPOST/*");
            offset = Typed(offset, &m.offsetText);
            std::vector<FormField> f = {
                clw,
                cclw,
                Registers(1172, "Turret index register :", &m.turretIndex, m.registers, "GLOBAL.TOOLCHG_TREG"),
                offset,
                DoubleField(1411, "Time (mins) to index turret :", &m.indexTime, "GLOBAL.TOOLCHG_TIME")};
            if (!emu) {
                const std::string search = std::string(LoadStudioString(63).GetString());
                auto block = [&](int id, const char* label, std::string* text, int n) {
                    FormField x{id, FormField::Multiline, label, text};
                    x.tip = VariableToolText(
                        (search + "\"Menu_" + std::to_string(n) + "-generated code start\"").c_str(), "TURRET/*");
                    x.group = n == 0 || n == 2 ? "First Index" : "Other Index";
                    return x;
                };
                f.push_back(IntField(1169, FormField::Check, "Cancel coolant before turret index", &m.coolOff,
                                     "GLOBAL.TOOLCHG_COOLOFF"));
                f.push_back(IntField(1170, FormField::Check, "Cancel spindle before turret index", &m.spinOff,
                                     "GLOBAL.TOOLCHG_SPINOFF"));
                f.push_back(Radio(1175, "", &m.outputMode, kBlockRadio, "GLOBAL.TOOLCHG_BLOCK"));
                f.push_back(IntField(1173, FormField::Check, "Auto coolant after turret index", &m.coolOn,
                                     "GLOBAL.TOOLCHG_COOLON"));
                f.push_back(block(1328, "Output before turret index :", &m.firstBefore, 0));
                f.push_back(When(block(1329, "Output after turret index :", &m.firstAfter, 2),
                                 [&m] { return m.AfterTextsEnabled(); }));
                f.push_back(block(1330, "Output before turret index :", &m.otherBefore, 1));
                f.push_back(When(block(1331, "Output after turret index :", &m.otherAfter, 3),
                                 [&m] { return m.AfterTextsEnabled(); }));
                f.push_back(TextField(1593, FormField::Text, "Force Register Output after Turret Index",
                                      &m.forceRegisters, "GLOBAL.TOOLCHG_FORCE_OUTREG"));
                f.push_back(IntField(1488, FormField::Check, "Turret Number Incremental Start:", &m.incremental,
                                     "GLOBAL.TOOLCHG_SEQUENCE"));
                f.push_back(
                    When(IntField(1542, FormField::Int, "", &m.firstNumber, "GLOBAL.TOOLCHG_SEQUENCE_START"),
                         [&m] { return m.FirstNumberEnabled(); }));
            } else {
                FormField same = IntField(1925, FormField::Check,
                                          "Controller use same index number for difference  tool", &m.sameIndex,
                                          "GLOBAL.LOADTL_CHECK");
                same.tip = VariableToolText("GLOBAL.LOADTL_CHECK", "INIT_REVPOST/*");
                f.push_back(same);
            }
            return f;
        },
        [&m] {
            if (m.offsetIndex >= 0 && m.offsetIndex < static_cast<int>(m.registers.size()))
                m.offsetText = m.registers[static_cast<size_t>(m.offsetIndex)].text;
        }};
}

// Input and output units are two separate choices with the same positions: 0 for metric and 1 for
// inch.
SettingsForm UnitsForm(Unitsdlg& m) {
    return {"Input/Output Units",
            [&m] {
                return std::vector<FormField>{
                    Code(1328, "Metric Units :", m.Metric(), "UNITS"),
                    Code(1571, "English Units :", m.English(), "UNITS"),
                    InGroup(Radio(1456, "Input :", &m.inputUnits, {"Metric (MM)", "English (INCH)"}, "UNITS"),
                            "Units type"),
                    InGroup(Radio(1154, "Output :", &m.outputUnits, {"Metric (MM)", "English (INCH)"}, "UNITS"),
                            "Units type")};
            },
            {}};
}

// The two lists take their entries from the model's fixed arrays, so the stored number is the
// position in those arrays.
SettingsForm TransitionsForm(CTransitions& m) {
    return {"Transitions",
            [&m] {
                std::vector<FormField> f = {
                    IntField(1644, FormField::Check, "Safe position before any head rotation", &m.headRotation,
                             "GLOBAL.CFG_SAFETY_HEAD_ROT"),
                    IntField(1645, FormField::Check, "Safe position before any table rotation", &m.tableRotation,
                             "GLOBAL.CFG_SAFETY_TABLE_ROT"),
                    IntField(1646, FormField::Check, "Safe position at the start of each operation",
                             &m.eachOperation, "GLOBAL.CFG_SAFETY_OP"),
                    IntField(1647, FormField::Check, "Tool change point is a safe position", &m.toolChange,
                             "GLOBAL.CFG_SAFETY_TLCHNG"),
                    IntField(1648, FormField::Check, "Working plane function includes safety retract",
                             &m.workPlaneSafe, "GLOBAL.CFG_SAFETY_WPL_SAFE")};
                FormField three = IntField(1695, FormField::Choice, "3-axis operations", &m.transition3Axis,
                                           "GLOBAL.CFG_TRANSITION_WPLANE");
                three.options.assign(std::begin(CTransitions::k3AxisChoices), std::end(CTransitions::k3AxisChoices));
                FormField five = IntField(1696, FormField::Choice, "5-axis operations", &m.transition5Axis,
                                          "GLOBAL.CFG_TRANSITION_5AXIS");
                five.options.assign(std::begin(CTransitions::k5AxisChoices), std::end(CTransitions::k5AxisChoices));
                f.push_back(three);
                f.push_back(five);
                // The template's two group boxes.
                for (FormField& x : f)
                    x.group = x.kind == FormField::Check ? "Safety retract"
                                                         : "Transition management: generate transition before";
                return f;
            },
            {}};
}

// The pointers into rows stay valid because rows is a plain array inside the model. The fifteen
// axis fields share one rule and open only while the rotation choice is "Axis", that is 2.
SettingsForm WorkPlaneForm(CWorkPlane& m) {
    return {"Work Plane",
            [&m] {
                const char* tip = "INIT/*";
                std::vector<FormField> f = {
                    IntField(1644, FormField::Check, "Active", &m.active, "GLOBAL.WPLANE_AVAILABLE"),
                    Code(1645, "WPLANE.ON :", m.On(), "WPLANE"),
                    Code(1646, "WPLANE.OFF :", m.Off(), "WPLANE"),
                    Radio(1649, "", &m.toolDirection, {"Tool direction", "IJK vector"}, tip),
                    Radio(1651, "", &m.rotation, {"Machine", "Plane of rotation define by new vector", "Axis"}, tip)};
                // One line per axis; the columns are the register, vector, minimum, maximum and
                // step controls.
                const int ids[3][6] = {{1654, 1655, 1656, 1653, 1666, 0},
                                       {1658, 1657, 1659, 1660, 1667, 0},
                                       {1662, 1661, 1663, 1664, 1668, 0}};
                for (int k = 0; k < 3; ++k) {
                    WorkPlaneAxisRow& r = m.rows[k];
                    const std::string n = std::to_string(k + 1);
                    // Captures the model and not the row, so the same rule can be copied into each
                    // field of the three rows.
                    auto axisRow = [&m] { return m.AxisRowsEnabled(); };
                    f.push_back(When(Registers(ids[k][0], ("Axis " + n + " :").c_str(), &r.reg, m.registers, tip), axisRow));
                    f.push_back(When(TextField(ids[k][1], FormField::Text, "Vector :", &r.vector, tip), axisRow));
                    f.push_back(When(DoubleField(ids[k][2], "Minimum :", &r.minimum, tip), axisRow));
                    f.push_back(When(DoubleField(ids[k][3], "Maximum :", &r.maximum, tip), axisRow));
                    f.push_back(When(DoubleField(ids[k][4], "Step :", &r.step, tip), axisRow));
                }
                // Each tuple becomes a check box that writes 0 or 1 straight into its member.
                for (auto [id, label, member] :
                     {std::tuple{1648, "Change", &m.change}, std::tuple{1647, "Once", &m.once},
                      std::tuple{1665, "Macro", &m.macro}, std::tuple{1697, "Independent rotary axes", &m.independent},
                      std::tuple{1838, "Cycle", &m.cycle}, std::tuple{1834, "Linear", &m.linear},
                      std::tuple{1836, "Rapid", &m.rapid}, std::tuple{1698, "Reverse Matrix", &m.reverse}})
                    f.push_back(IntField(id, FormField::Check, label, member, tip));
                f.push_back(IntField(1641, FormField::Check, "Use RTCP mode", &m.rtcp, "GLOBAL.WPLANE_RTCP"));
                return f;
            },
            {}};
}

// Here one choice rewrites others: a new style brings another function list, and a new function
// brings other orders, values and enable flags. The lists therefore carry a changed handler. The
// binder copies the controls into the model, runs the handler, refills the lists and shows the
// model again, so the handlers need no knowledge of the controls.
SettingsForm WorkPlaneStylesForm(CWorkPlaneNew& m) {
    return {"Work Plane",
            [&m] {
                // Adds the handler to an ordinary list field. The options are copied from the
                // model when the field is made, so m.functions and m.orders must be current when
                // the field function runs.
                auto choice = [](int id, const char* label, int* member, std::vector<std::string> options,
                                 const char* variable, std::function<void()> changed) {
                    FormField f = IntField(id, FormField::Choice, label, member, variable);
                    f.options = std::move(options);
                    f.changed = std::move(changed);
                    return f;
                };
                std::vector<FormField> f = {
                    IntField(1644, FormField::Check, "Working Plane Available", &m.available, "GLOBAL.WPLANE_ONOFF"),
                    Code(1645, "ON :", m.On(), "WPLANE"),
                    Code(1646, "OFF :", m.Off(), "WPLANE"),
                    choice(1669, "Style :", &m.style, CWorkPlaneNew::StyleNames(), "GLOBAL.WPLANE_STYLE",
                           [&m] { m.OnStyleChanged(); }),
                    choice(1670, "Function :", &m.function, m.functions, "GLOBAL.WPLANE_FUNCTION",
                           [&m] { m.OnFunctionChanged(); }),
                    When(choice(1671, "Rotation definition :", &m.rotationDefinition,
                                CWorkPlaneNew::RotationDefinitions(), "GLOBAL.WPLANE_ROTDEF",
                                [&m] { m.OnRotationDefinitionChanged(); }),
                         [&m] { return m.rotationDefinitionEnabled; }),
                    When(choice(1672, "Rotation direction :", &m.rotationDirection, m.orders,
                                "GLOBAL.WPLANE_AXISNAME", [&m] { m.OnRotationDirectionChanged(); }),
                         [&m] { return m.orderShown && m.orderEnabled; })};
                const int vectorIds[3][3] = {{1673, 1675, 1676}, {1677, 1678, 1679}, {1680, 1681, 1682}};
                static const char* const xyz[3] = {"X", "Y", "Z"};
                for (int k = 0; k < 3; ++k)
                    for (int c = 0; c < 3; ++c) {
                        const std::string label = "Vector " + std::to_string(k + 1) + " " + xyz[c] + " :";
                        const std::string variable =
                            "GLOBAL.WPLANE_AXIS[" + std::to_string(k + 1) + "," + std::to_string(c + 1) + "]";
                        // Filled by position: the two null pointers are the unused text and int
                        // targets, and the last one is the double that the control edits. For k =
                        // 0 and c = 2 this is "Vector 1 Z :", vectors[0][2] and
                        // GLOBAL.WPLANE_AXIS[1,3].
                        FormField x{vectorIds[k][c], FormField::Double, label, nullptr, nullptr, &m.vectors[k][c]};
                        x.tip = VariableToolText(variable.c_str());
                        f.push_back(When(x, [&m] { return m.vectorsEditable; }));
                    }
                const int valueIds[3][4] = {{1683, 1684, 1685, 1699}, {1686, 1687, 1688, 1700}, {1689, 1690, 1691, 1701}};
                for (int k = 0; k < 3; ++k) {
                    const std::string n = std::to_string(k + 1);
                    // Called only within this pass of the loop, so the reference to n is still
                    // valid. The rule it attaches is called much later and captures nothing but
                    // the model.
                    auto numberField = [&](int id, const char* what, double* member, const char* variable) {
                        FormField x{id, FormField::Double, "Rotation " + n + " " + what + " :", nullptr, nullptr, member};
                        x.tip = VariableToolText(("GLOBAL.WPLANE_AXIS_" + std::string(variable) + "[" + n + "]").c_str());
                        return When(x, [&m] { return m.valuesEnabled; });
                    };
                    f.push_back(numberField(valueIds[k][0], "minimum", &m.minimum[k], "MIN"));
                    f.push_back(numberField(valueIds[k][1], "maximum", &m.maximum[k], "MAX"));
                    f.push_back(numberField(valueIds[k][2], "increment", &m.increment[k], "INCR"));
                    FormField name{valueIds[k][3], FormField::Text, "Rotation " + n + " name :", &m.names[k]};
                    name.tip = VariableToolText(("GLOBAL.WPLANE_AXIS_NAME[" + n + "]").c_str());
                    f.push_back(When(name, [&m] { return m.namesEnabled; }));
                }
                FormField frame = IntField(1692, FormField::Choice, "Frame transformation :", &m.frame,
                                           "GLOBAL.WPLANE_FRAME_ROT_INDEPENDENT");
                frame.options = {"Dependent (Floating Frame)", "Independent (Static Frame)"};
                f.push_back(When(frame, [&m] { return m.frameEnabled; }));
                // The order must be that of optionEnabled, which ApplyFunctionOptions fills: head
                // only, axis movement, RTCP.
                const struct {
                    int id;
                    const char* label;
                    int* member;
                    const char* variable;
                } options[] = {{2043, "Apply only on Head Rotation", &m.onlyHead, "GLOBAL.WPLANE_ONLYHEAD"},
                               {2044, "WPL Function Moves Rotary Axes", &m.moveAxes, "GLOBAL.WPLANE_MOVE_AXIS"},
                               {2045, "WPL Function Uses RTCP", &m.rtcp, "GLOBAL.WPLANE_RTCP"}};
                // The rule captures k by value because it runs long after this loop has ended; the
                // model is captured by reference so that the current flag is read.
                for (int k = 0; k < 3; ++k)
                    f.push_back(When(IntField(options[k].id, FormField::Check, options[k].label, options[k].member,
                                              options[k].variable),
                                     [&m, k] { return m.optionEnabled[k]; }));
                f.push_back(IntField(2046, FormField::Check, "Output even if NULL", &m.nullOut, "GLOBAL.WPLANE_NULL_OUT"));
                f.push_back(IntField(2047, FormField::Check, "Use \"axial\" rotary axis position (C)",
                                     &m.nullWithTableRotation, "GLOBAL.WPLANE_NULL_WITH_TABLE_ROT"));
                return f;
            },
            {}};
}

// A dialog and how to show it.
struct Entry {
    // The form's functions and field pointers refer to the model. It lives on the heap, so its
    // address stays the same when the entry is moved into the map, and the references remain good.
    std::unique_ptr<SettingsDialog> model;
    SettingsForm form;
};

// The static initialiser runs once, so the strings are registered a single time however often
// forms are made.
void EnsureStrings() {
    static const bool registered = (RegisterSettingsStrings(), true);
    (void)registered;
}

// Makes the model and its form for a command. An unknown command gives an entry without a model,
// which callers must test for. A new dialog needs a case here and, to be reachable from the
// ribbon, a place in kCommands.
Entry MakeEntry(int command, int startupMode = 0) {
    EnsureStrings();
    Entry e;
    switch (command) {
    case CCoolant::kCommand: {
        // The entry takes ownership before the form is built, so the model is released even if
        // building the form throws. The other cases follow the same pattern.
        auto* m = new CCoolant;
        e.model.reset(m);
        e.form = CoolantForm(*m);
        break;
    }
    case CSpindle::kCommand: {
        auto* m = new CSpindle;
        e.model.reset(m);
        e.form = SpindleForm(*m);
        break;
    }
    case CComments::kCommand: {
        auto* m = new CComments;
        e.model.reset(m);
        e.form = CommentsForm(*m);
        break;
    }
    case CBlockNum::kCommand: {
        auto* m = new CBlockNum;
        e.model.reset(m);
        e.form = BlockNumForm(*m);
        break;
    }
    // Four commands share one class and differ by mode. The mode has to be set before StartupForm,
    // which reads the caption and tooltip from it.
    case 32779:
    case 32780:
    case 34107:
    case 34108: {
        auto* m = new CInitFini;
        m->SetMode(startupMode);
        e.model.reset(m);
        e.form = StartupForm(*m);
        break;
    }
    case CPartnoDlg::kCommand: {
        auto* m = new CPartnoDlg;
        e.model.reset(m);
        e.form = PartNoForm(*m);
        break;
    }
    case CThreadCycle::kCommand: {
        auto* m = new CThreadCycle;
        e.model.reset(m);
        e.form = LatheForm(*m);
        break;
    }
    case CCutterComp::kCommand: {
        auto* m = new CCutterComp;
        e.model.reset(m);
        e.form = CutterCompForm(*m);
        break;
    }
    case CCycleDef1::kCommand: {
        auto* m = new CCycleDef1;
        e.model.reset(m);
        e.form = CyclesForm(*m);
        break;
    }
    case CFeedrateTab::kCommand: {
        auto* m = new CFeedrateTab;
        e.model.reset(m);
        e.form = FeedForm(*m);
        break;
    }
    case CToolChange::kCommand: {
        auto* m = new CToolChange;
        e.model.reset(m);
        e.form = ToolChangeForm(*m);
        break;
    }
    case CTurretIndex::kCommand: {
        auto* m = new CTurretIndex;
        e.model.reset(m);
        e.form = TurretForm(*m);
        break;
    }
    case Unitsdlg::kCommand: {
        auto* m = new Unitsdlg;
        e.model.reset(m);
        e.form = UnitsForm(*m);
        break;
    }
    case CWorkPlane::kCommand: {
        auto* m = new CWorkPlane;
        e.model.reset(m);
        e.form = WorkPlaneForm(*m);
        break;
    }
    case CWorkPlaneNew::kCommand: {
        auto* m = new CWorkPlaneNew;
        e.model.reset(m);
        e.form = WorkPlaneStylesForm(*m);
        break;
    }
    case CTransitions::kCommand: {
        auto* m = new CTransitions;
        e.model.reset(m);
        e.form = TransitionsForm(*m);
        break;
    }
    default:
        break;
    }
    return e;
}

// 32779 is mode 0 and needs no case of its own. The same 0 comes back for commands without a mode,
// where MakeEntry does not look at it.
int StartupModeOfCommand(int command) {
    switch (command) {
    case 32780:
        return 1;
    case 34107:
        return 2;
    case 34108:
        return 3;
    default:
        return 0;
    }
}

// The entries live until the program ends. A std::map does not move its elements on insertion, so
// a dialog that is open keeps valid references when another one is added.
std::map<int, Entry>& ProgramDialogs() {
    static std::map<int, Entry> dialogs;
    return dialogs;
}

// The commands bound to the frame and reported by SettingsCommandIds. Each number should have a
// case in MakeEntry, since OpenSettingsCommand does nothing for one it cannot make.
const int kCommands[] = {32779, 32780, 34107, 34108, 32859, 32784, 32785,
                         32787, 32792, 32782, 32808, 32811, 32781, 32902, 32901, 32862, 34237, 32919, 34235};

} // namespace

// For a caller that owns the model itself. The form refers to the model, so the caller must keep
// the model alive for as long as the form is used.
SettingsForm MakeToolChangeForm(CToolChange& model) {
    EnsureStrings();
    return ToolChangeForm(model);
}

SettingsForm MakeTurretForm(CTurretIndex& model) {
    EnsureStrings();
    return TurretForm(model);
}

std::vector<int> SettingsCommandIds() { return {std::begin(kCommands), std::end(kCommands)}; }

// The form is taken by value and moved in, so the view has its own copy while the model is shared
// by reference. The binder must be given m_form and not the parameter, which is empty after the
// move. No controls exist yet; they are made in Run once the model is open.
CSettingsDialogView::CSettingsDialogView(wxWindow* parent, SettingsDialog& model, SettingsForm form,
                                         NewPostWizardState& wizard)
    : m_model(model), m_form(std::move(form)), m_wizard(wizard), m_binder(this, m_form, model.TemplateId()) {
    EnsureStrings();
    CreateFromTemplate(parent, W(m_form.caption), CSize(260, 200), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
}

// Creates the controls for the current field list. From here on m_fields, m_controls and
// m_untouchedRadio run in step: index n means the same field in all three, and the copying
// functions depend on it.
void CSettingsFormBinder::Build(wxSizer* top) {
    m_fields = m_form.fields();
    m_controls.assign(m_fields.size(), {});
    m_untouchedRadio.assign(m_fields.size(), false);
    // Remembers the radio groups whose value was negative on opening, so that FromControls does
    // not store a button the toolkit chose by itself.
    for (size_t n = 0; n < m_fields.size(); ++n)
        m_untouchedRadio[n] = m_fields[n].kind == FormField::Radio && m_fields[n].i && *m_fields[n].i < 0;
    // One scrolled area for the dialog's own fields and one per tab page.
    // Each area is a column of label grids and group boxes; a group box shows its multi-line texts
    // side by side, label above text, and its other fields in a grid below them.
    struct Area {
        wxScrolledWindow* scroll = nullptr;
        wxBoxSizer* column = nullptr;
        wxFlexGridSizer* grid = nullptr;
        std::string group;
        wxStaticBox* box = nullptr;
        wxBoxSizer* texts = nullptr;
        wxFlexGridSizer* boxGrid = nullptr;
    };
    std::vector<Area> areas;
    // Two columns, labels and controls; only the second takes up extra width.
    auto newGrid = [] {
        auto* grid = new wxFlexGridSizer(2, 4, 8);
        grid->AddGrowableCol(1, 1);
        return grid;
    };
    // Returns the window and not a reference to the area, because a later push_back may move the
    // elements of the vector.
    auto area = [&](wxWindow* parent) {
        Area a;
        a.scroll = new wxScrolledWindow(parent, wxID_ANY);
        a.column = new wxBoxSizer(wxVERTICAL);
        a.grid = newGrid();
        a.column->Add(a.grid, 0, wxEXPAND);
        a.scroll->SetSizer(a.column);
        a.scroll->SetScrollRate(0, 10);
        areas.push_back(a);
        return a.scroll;
    };
    // The first area holds the dialog's own fields. It stretches only when there are no tabs;
    // otherwise the notebook takes the spare height.
    top->Add(area(m_host), m_form.pages.empty() ? 1 : 0, wxEXPAND | wxALL, 8);
    if (!m_form.pages.empty()) {
        auto* tabs = new wxNotebook(m_host, wxID_ANY);
        // The areas are added in caption order, so areas[1] is the first tab, which matches page 1
        // of a field.
        for (const std::string& label : m_form.pages)
            tabs->AddPage(area(tabs), W(label));
        top->Add(tabs, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    }
    for (size_t n = 0; n < m_fields.size(); ++n) {
        const FormField& f = m_fields[n];
        // A page number beyond the tabs falls back to the dialog's own area, so the field is still
        // shown.
        const size_t at =
            f.page > 0 && static_cast<size_t>(f.page) < areas.size() ? static_cast<size_t>(f.page) : 0;
        Area& a = areas[at];
        // The comparison is with the previous field of the same area only. A group name that
        // returns after another one therefore opens a new box, and an ungrouped field after a box
        // starts a fresh grid below it, which keeps the screen order equal to the list order.
        if (f.group != a.group) {
            a.group = f.group;
            if (f.group.empty()) {
                a.grid = newGrid();
                a.column->Add(a.grid, 0, wxEXPAND | wxTOP, 6);
            } else {
                auto* boxSizer = new wxStaticBoxSizer(wxVERTICAL, a.scroll, W(f.group));
                a.box = boxSizer->GetStaticBox();
                a.texts = new wxBoxSizer(wxHORIZONTAL);
                a.boxGrid = newGrid();
                boxSizer->Add(a.texts, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
                boxSizer->Add(a.boxGrid, 0, wxEXPAND | wxALL, 6);
                a.column->Add(boxSizer, 0, wxEXPAND | wxTOP, 6);
            }
        }
        // Controls inside a group have the static box as their parent; the others belong to the
        // scrolled window.
        wxWindow* scroll = f.group.empty() ? static_cast<wxWindow*>(a.scroll) : a.box;
        wxFlexGridSizer* grid = f.group.empty() ? a.grid : a.boxGrid;
        wxWindow* control = nullptr;
        // These texts stand side by side in the box and bypass the grid. The tooltip and the
        // control are recorded here because the continue skips the common steps at the end of the
        // loop.
        if (!f.group.empty() && f.kind == FormField::Multiline) {
            auto* cell = new wxBoxSizer(wxVERTICAL);
            cell->Add(new wxStaticText(scroll, wxID_ANY, W(f.label)));
            control = new wxTextCtrl(scroll, f.id, wxEmptyString, wxDefaultPosition, wxSize(-1, 90),
                                     wxTE_MULTILINE | wxHSCROLL);
            cell->Add(control, 1, wxEXPAND | wxTOP, 3);
            a.texts->Add(cell, 1, wxEXPAND | wxALL, 3);
            if (!f.tip.empty()) RelayTooltipMessages(m_templateId, control, f.tip);
            m_controls[n].push_back(control);
            continue;
        }
        switch (f.kind) {
        case FormField::Text:
        case FormField::Int:
        case FormField::Double:
            grid->Add(new wxStaticText(scroll, wxID_ANY, W(f.label)), 0, wxALIGN_CENTER_VERTICAL);
            control = new wxTextCtrl(scroll, f.id);
            grid->Add(control, 1, wxEXPAND);
            break;
        case FormField::Multiline:
            grid->Add(new wxStaticText(scroll, wxID_ANY, W(f.label)), 0, wxALIGN_TOP);
            control = new wxTextCtrl(scroll, f.id, wxEmptyString, wxDefaultPosition, wxSize(-1, 70),
                                     wxTE_MULTILINE | wxHSCROLL);
            grid->Add(control, 1, wxEXPAND);
            break;
        case FormField::Check:
            // The label is part of the check box, so the label column gets an empty cell to keep
            // the two columns aligned.
            grid->AddSpacer(1);
            control = new wxCheckBox(scroll, f.id, W(f.label));
            grid->Add(control);
            break;
        case FormField::Radio: {
            grid->Add(new wxStaticText(scroll, wxID_ANY, W(f.label)), 0, wxALIGN_TOP);
            auto* column = new wxBoxSizer(wxVERTICAL);
            // Each button needs its own number, so they are spaced by 10000: the four part number
            // choices get 1543, 11543, 21543 and 31543. The group flag on the first button
            // separates it from the radio group before. The buttons are recorded here, and control
            // stays null, so the common steps below are passed over.
            for (size_t r = 0; r < f.options.size(); ++r) {
                auto* radio = new wxRadioButton(scroll, f.id + static_cast<int>(r) * 10000, W(f.options[r]),
                                                wxDefaultPosition, wxDefaultSize, r == 0 ? wxRB_GROUP : 0);
                RelayTooltipMessages(m_templateId, radio, f.tip);
                column->Add(radio);
                m_controls[n].push_back(radio);
            }
            grid->Add(column);
            break;
        }
        case FormField::Choice: {
            grid->Add(new wxStaticText(scroll, wxID_ANY, W(f.label)), 0, wxALIGN_CENTER_VERTICAL);
            if (f.editable) {
                // A list that also takes a typed name.
                auto* combo = new wxComboBox(scroll, f.id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                             nullptr, wxCB_DROPDOWN);
                for (const std::string& o : f.options)
                    combo->Append(W(o));
                control = combo;
            } else {
                auto* choice = new wxChoice(scroll, f.id);
                for (const std::string& o : f.options)
                    choice->Append(W(o));
                control = choice;
            }
            grid->Add(control, 1, wxEXPAND);
            break;
        }
        // A label has no control to read or fill. Its list in m_controls stays empty, which is
        // what the other functions test for.
        case FormField::Label:
            grid->Add(new wxStaticText(scroll, wxID_ANY, W(f.label)));
            grid->AddSpacer(1);
            break;
        }
        if (control) {
            if (!f.tip.empty()) RelayTooltipMessages(m_templateId, control, f.tip);
            // The cast finds text controls only, so a limit on another kind of field has no
            // effect.
            if (f.maxLength > 0)
                if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
                    edit->SetMaxLength(static_cast<unsigned long>(f.maxLength));
            m_controls[n].push_back(control);
        }
    }
    // A switch or list changed: the enable rules see the new value at once.
    auto changed = [this](wxCommandEvent& e) {
        // Looks for the window that sent the event, which also ends the "no choice yet" state of a
        // radio group. The handler is copied out because RefillLists replaces m_fields, and the
        // original with it.
        std::function<void()> handler;
        for (size_t n = 0; n < m_controls.size(); ++n)
            for (wxWindow* w : m_controls[n])
                if (w == e.GetEventObject()) {
                    m_untouchedRadio[n] = false;
                    if (m_fields[n].changed) handler = m_fields[n].changed;
                }
        // With a handler, the typed texts are read as well, because ToControls rewrites them from
        // the model afterwards and would otherwise undo unsaved typing. Without one, only switches
        // and lists are read and the texts stay in their controls untouched.
        if (handler) {
            FromControls(true, true);
            handler();
            RefillLists();
            ToControls();
        } else {
            FromControls(true);
        }
        // Runs last, since the rules look at the model and the handler may just have changed it.
        ApplyEnableRules();
        e.Skip();
    };
    // The controls sit inside the scrolled windows, and command events travel up to them, so one
    // binding per area covers all of its fields.
    for (Area& a : areas) {
        a.scroll->Bind(wxEVT_CHECKBOX, changed);
        a.scroll->Bind(wxEVT_RADIOBUTTON, changed);
        a.scroll->Bind(wxEVT_CHOICE, changed);
        a.scroll->Bind(wxEVT_COMBOBOX, changed);
    }
    for (Area& a : areas)
        a.scroll->FitInside();
    // What the form needs to show without scrolling: the dialog's own fields and the largest tab.
    m_formSize = areas[0].column->CalcMin();
    wxSize largestTab(0, 0);
    for (size_t k = 1; k < areas.size(); ++k)
        largestTab.IncTo(areas[k].column->CalcMin());
    // Adds room around the notebook: own fields of 300 by 200 and a largest tab of 400 by 350 ask
    // for 420 by 600.
    if (areas.size() > 1) {
        m_formSize.x = std::max(m_formSize.x, largestTab.x + 20);
        m_formSize.y += largestTab.y + 50;
    }
    // Above tab pages the dialog's own fields keep their full height.
    if (!m_form.pages.empty()) areas[0].scroll->SetMinSize(wxSize(-1, areas[0].column->CalcMin().y + 4));

}

// Runs the field function again, which renews the pointers, rules and options. It must return the
// same fields in the same order as at Build, because the controls are not made again and are still
// matched by index.
void CSettingsFormBinder::RefillLists() {
    // Registers may be gone or new: the lists are filled again from the model.
    m_fields = m_form.fields();
    for (size_t n = 0; n < m_fields.size() && n < m_controls.size(); ++n) {
        if (m_fields[n].kind != FormField::Choice || m_controls[n].empty()) continue;
        // Plain lists and combo boxes share this base, so one path fills both. The first control
        // is enough, since a list field has just one.
        auto* choice = dynamic_cast<wxItemContainer*>(m_controls[n][0]);
        if (!choice) continue;
        choice->Clear();
        for (const std::string& o : m_fields[n].options)
            choice->Append(W(o));
        // An index the new list no longer reaches shows as no selection; the model's value itself
        // is not changed here.
        const int index = m_fields[n].i ? *m_fields[n].i : -1;
        choice->SetSelection(index >= 0 && index < static_cast<int>(choice->GetCount()) ? index
                                                                                        : wxNOT_FOUND);
    }
}

// Copies the model into the controls. Text goes in with ChangeValue, which sends no change event,
// so filling the form does not look like typing. A missing target shows as empty text or 0.
void CSettingsFormBinder::ToControls() {
    for (size_t n = 0; n < m_fields.size(); ++n) {
        const FormField& f = m_fields[n];
        if (m_controls[n].empty()) continue;
        wxWindow* control = m_controls[n].front();
        switch (f.kind) {
        case FormField::Text:
        case FormField::Multiline: {
            auto* t = static_cast<wxTextCtrl*>(control);
            std::string text = f.s ? *f.s : std::string();
            if (f.kind == FormField::Multiline) {
                // The model keeps line ends as CR LF while the control works with LF alone. The
                // CRs are taken out here and put back in FromControls, so that a round trip does
                // not double them.
                std::string plain;
                for (char c : text)
                    if (c != '\r') plain += c;
                text = plain;
            }
            t->ChangeValue(W(text));
            break;
        }
        case FormField::Int:
            static_cast<wxTextCtrl*>(control)->ChangeValue(std::to_string(f.i ? *f.i : 0));
            break;
        case FormField::Double: {
            char buf[64];
            // Up to six significant digits without trailing zeros: 360 shows as 360 and 0.25 as
            // 0.25.
            std::snprintf(buf, sizeof buf, "%g", f.d ? *f.d : 0.0);
            static_cast<wxTextCtrl*>(control)->ChangeValue(buf);
            break;
        }
        case FormField::Check:
            static_cast<wxCheckBox*>(control)->SetValue(f.i && *f.i);
            break;
        case FormField::Radio:
            // A value that matches no position, such as -1, sets none of the buttons.
            for (size_t r = 0; r < m_controls[n].size(); ++r)
                static_cast<wxRadioButton*>(m_controls[n][r])->SetValue(f.i && *f.i == static_cast<int>(r));
            break;
        case FormField::Choice: {
            auto* c = dynamic_cast<wxItemContainer*>(control);
            const int index = f.i ? *f.i : -1;
            const bool listed = index >= 0 && index < static_cast<int>(c->GetCount());
            // A typed name has no entry to select, so its text is shown directly. Listed entries
            // and plain lists go by index.
            if (auto* combo = dynamic_cast<wxComboBox*>(control); combo && !listed)
                combo->ChangeValue(W(f.s ? *f.s : std::string()));
            else
                c->SetSelection(listed ? index : wxNOT_FOUND);
            break;
        }
        case FormField::Label:
            break;
        }
    }
}

// Copies the controls into the model in one of three ways. The default is for confirming: a field
// that is not a number is reported, gets the focus and ends the copy with false, while the fields
// before it are already stored. Quiet reads only switches and lists, for the enable rules. Quiet
// and lenient together also take the texts and pass over bad numbers without a message, leaving
// the model's old value.
bool CSettingsFormBinder::FromControls(bool quiet, bool lenient) {
    for (size_t n = 0; n < m_fields.size(); ++n) {
        const FormField& f = m_fields[n];
        if (m_controls[n].empty()) continue;
        wxWindow* control = m_controls[n].front();
        switch (f.kind) {
        case FormField::Text:
        case FormField::Multiline: {
            if (quiet && !lenient) break;
            std::string text = S(static_cast<wxTextCtrl*>(control)->GetValue());
            // Done on the copy and not in the control, so the capitals are seen only when the
            // field is filled again.
            if (f.upper)
                for (char& c : text)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (f.kind == FormField::Multiline) {
                std::string crlf;
                // Restores the CR LF line ends of the model: "A\nB" becomes "A\r\nB".
                for (char c : text)
                    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                text = crlf;
            }
            if (f.s) *f.s = text;
            break;
        }
        case FormField::Int:
        case FormField::Double: {
            if (quiet && !lenient) break;
            const std::string text = S(static_cast<wxTextCtrl*>(control)->GetValue());
            // A half-typed number must not interrupt a list change, so the old value stays and no
            // message appears.
            if (lenient && ZelAPI_POST_InReal(text.c_str()) != 0) break;
            if (ZelAPI_POST_InReal(text.c_str()) != 0) {
                AppMessageBox((f.label + " Please enter a number.").c_str(), nullptr, 0, 48);
                control->SetFocus();
                return false;
            }
            // An Int field accepts a real number and drops the fraction: 2.7 is stored as 2.
            if (f.i) *f.i = static_cast<int>(ZelAPI_POST_GetRel(text.c_str()));
            if (f.d) *f.d = ZelAPI_POST_GetRel(text.c_str());
            break;
        }
        case FormField::Check:
            if (f.i) *f.i = static_cast<wxCheckBox*>(control)->GetValue() ? 1 : 0;
            break;
        case FormField::Radio:
            // The toolkit always shows one button of a group chosen: a group that opened without a
            // choice keeps none until it is clicked.
            if (m_untouchedRadio[n]) break;
            for (size_t r = 0; r < m_controls[n].size(); ++r)
                if (static_cast<wxRadioButton*>(m_controls[n][r])->GetValue() && f.i)
                    *f.i = static_cast<int>(r);
            break;
        case FormField::Choice:
            if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
                // The entry whose text was typed or chosen; -1 and the text for a name of no entry.
                const std::string text = S(combo->GetValue());
                // The list is searched by text because the name may have been typed. The
                // comparison is exact, and the last matching entry wins.
                int index = -1;
                for (size_t k = 0; k < f.options.size(); ++k)
                    if (f.options[k] == text) index = static_cast<int>(k);
                if (f.i) *f.i = index;
                if (f.s) *f.s = text;
            } else if (f.i) {
                *f.i = static_cast<wxChoice*>(control)->GetSelection();
            }
            break;
        case FormField::Label:
            break;
        }
    }
    // Skipped in quiet mode, since those calls happen while the user is still editing. By now the
    // fields are in the model, so the form can settle dependent values before Confirm.
    if (!quiet && m_form.beforeConfirm) m_form.beforeConfirm();
    return true;
}

// Rules read the model, so the controls have to be copied in first, with FromControls after a
// click. Fields without a rule are left alone. A radio group has several windows and all of them
// are switched together.
void CSettingsFormBinder::ApplyEnableRules() {
    for (size_t n = 0; n < m_fields.size(); ++n) {
        if (!m_fields[n].enabled) continue;
        const bool on = m_fields[n].enabled();
        for (wxWindow* w : m_controls[n]) {
            if (m_fields[n].hideInstead)
                w->Show(on);
            else
                w->Enable(on);
        }
    }
    // Hidden or newly shown controls change the space needed, so the dialog is laid out again.
    m_host->Layout();
}

// Puts the form's controls on top and the navigation buttons below, then sizes and places the
// dialog. The model must be open, because the field list depends on what was read.
void CSettingsDialogView::Build() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_binder.Build(top);
    // The captions and the visible buttons depend on whether the wizard is active and whether this
    // is its last step.
    const NavButtons nav = NavigationButtons(Studio().wizardActive != 0, m_model.LastWizardStep());
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* back = new wxButton(this, kBackId, "Back");
    auto* next = new wxButton(this, kNextId, W(nav.nextCaption));
    auto* close = new wxButton(this, kCloseId, W(nav.closeCaption));
    back->Show(nav.backShown);
    next->Show(nav.nextShown);
    buttons->AddStretchSpacer();
    for (wxButton* b : {back, next, close}) {
        buttons->Add(b, 0, wxLEFT, 6);
        b->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { Press(e.GetId()); });
    }
    // The button exists only for forms that ask for the format command, and it is created hidden,
    // so it takes no place in the button row.
    if (m_form.formatCommand) {
        auto* format = new wxButton(this, kFormatId, "Format...");
        format->Hide();
        format->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // Without an installed editor the command does nothing. Otherwise the switches and
            // lists are stored first, so that refilling the lists afterwards shows the user's
            // latest selection. The form's own update has to precede the refill, which reads the
            // model.
            if (!RegisterFormatOpener()) return;
            m_binder.FromControls(true);
            RegisterFormatOpener()(this);
            if (!m_form.afterFormat) return;
            m_form.afterFormat();
            m_binder.RefillLists();
        });
    }
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(top);
    // As large as the form asks, within the screen's reach; a long form scrolls.
    const wxSize best = m_binder.FormSize();
    // At least 560 wide and between 240 and 720 high: a form of 400 by 900 gives 560 by 720, one
    // of 600 by 300 gives 660 by 410.
    SetSize(wxSize(std::max(best.x + 60, 560), std::min(std::max(best.y + 110, 240), 720)));
    // The dialog moves to the machine view's corner only when a source is set, it returns a window
    // and that window is on screen. In other cases it keeps its default position.
    if (MachineViewSource())
        if (wxWindow* view = MachineViewSource()())
            if (view->IsShownOnScreen()) Move(view->ClientToScreen(wxPoint(0, 0)));
}

// The wizard functions are asked first and decide whether the press cancels or confirms. A cancel
// closes without reading the controls. Otherwise the values are copied and checked and the model
// writes them; if either step fails, the dialog stays open with the entries in place.
void CSettingsDialogView::Press(int button) {
    NavAction action = NavAction::Confirm;
    if (button == kBackId) action = WizardDialogBack(m_wizard);
    if (button == kNextId) action = WizardDialogNext(m_wizard);
    if (button == kCloseId) action = WizardDialogClose(m_wizard);
    if (action == NavAction::Cancel) {
        EndModal(wxID_CANCEL);
        return;
    }
    if (!m_binder.FromControls()) return;
    if (!m_model.Confirm()) return; // a refused write was reported: the dialog stays
    EndModal(wxID_OK);
}

// Leaving with Escape has its own wizard call, so the wizard can tell it from the buttons. The
// controls are not read, so the last typed texts do not reach the model.
void CSettingsDialogView::OnCancel() {
    WizardDialogEscape(m_wizard);
    EndModal(wxID_CANCEL);
}

// The steps depend on each other: Build needs the opened model, ToControls needs the controls, and
// the rules come after both. A model that cannot open gives wxID_CANCEL and no window.
int CSettingsDialogView::Run() {
    if (!m_model.Open()) return wxID_CANCEL;
    Build();
    m_binder.ToControls();
    if (m_form.rulesAtOpening) m_binder.ApplyEnableRules();
    // The former view is put back after the modal loop, so a settings dialog opened from within
    // another one leaves the outer one active again.
    CSettingsDialogView* outer = Active();
    Active() = this;
    const int result = ShowModal();
    Active() = outer;
    return result;
}

void SetToolTipInstaller(ToolTipInstaller installer) {
    ToolTips() = std::move(installer);
}

// A null control is ignored. The template number goes along because the same control number can
// occur in several dialogs.
void RelayTooltipMessages(int templateId, wxWindow* control, const std::string& text) {
    if (!control) return;
    if (ToolTips())
        ToolTips()(templateId, control, text);
    else
        control->SetToolTip(W(text));
}

void SetMachineViewSource(std::function<wxWindow*()> source) {
    MachineViewSource() = std::move(source);
}

// Null both when no source is set and when the source has no view to offer, so callers need a
// single test.
wxWindow* MachineViewWindow() {
    return MachineViewSource() ? MachineViewSource()() : nullptr;
}

void SetRegisterFormatOpener(std::function<void(wxWindow*)> opener) {
    RegisterFormatOpener() = std::move(opener);
}

// The innermost open settings dialog, or null when none is open.
CSettingsDialogView* ActiveSettingsView() {
    return Active();
}

// Makes the dialog at its first use and finds it in the map afterwards; the model is still opened
// again on each run. The result says only whether the command is a settings dialog: it is true
// even when the user cancels.
bool OpenSettingsCommand(wxWindow* parent, int command) {
    std::map<int, Entry>& dialogs = ProgramDialogs();
    // The lathe parameters dialog is built for each opening; the others live as long as the program.
    if (command == CThreadCycle::kCommand) dialogs.erase(command);
    auto it = dialogs.find(command);
    if (it == dialogs.end()) {
        Entry e = MakeEntry(command, StartupModeOfCommand(command));
        if (!e.model) return false;
        it = dialogs.emplace(command, std::move(e)).first;
    }
    // The view gets a copy of the form, but the copied functions still refer to the model in the
    // map.
    CSettingsDialogView view(parent, *it->second.model, it->second.form, WizardState());
    view.Run();
    return true;
}

// The handlers keep the frame pointer as parent of the dialogs, so the frame must stay alive while
// the commands are bound.
void BindSettingsCommands(wxWindow* frame) {
    // The second cycles dialog is an empty placeholder with OK and Cancel.
    BindCommand(frame, static_cast<UINT>(CCycleDef80::kCommand), [frame] {
        CDialogBase dialog;
        dialog.CreateFromTemplate(frame, "Dialog", CSize(186, 95));
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer();
        buttons->Add(new wxButton(&dialog, wxID_OK, "OK"));
        buttons->Add(new wxButton(&dialog, wxID_CANCEL, "Cancel"), 0, wxLEFT, 6);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->AddStretchSpacer();
        top->Add(buttons, 0, wxEXPAND | wxALL, 7);
        dialog.SetSizer(top);
        dialog.DoModal();
    });
    // The command is captured by value, which gives each handler its own number.
    for (int command : kCommands)
        BindCommand(frame, static_cast<UINT>(command),
                    [frame, command] { OpenSettingsCommand(frame, command); });
}

// Runs one page on a new model, apart from the one the ribbon keeps in the map. The answer is the
// state the navigation buttons left in wizard.result, not the result of the modal loop, and -1
// means that the page belongs to someone else.
int RunWizardStepDialog(wxWindow* parent, const WizardPage& page, NewPostWizardState& wizard) {
    const int step = page.step;
    if (!page.pageClass) return -1;
    // Indexed by the wizard step, with 0 for steps that have no dialog here: step 9 opens 32784
    // and step 19 gives -1.
    static const int kStepCommands[21] = {0,     0,     32862,     0,     0,     0,     32779,
                                          32859, 34107, 32784, 32785, 32781, 32811, 32808,
                                          32782, 34108, 32780, 32787, 32792, 0,     0};
    // The page class is checked before the step number, because a turret page has to open the
    // turret dialog whatever its step is. The range test keeps the table access within its 21
    // entries.
    const int command = std::strcmp(page.pageClass, "CTurretIndex") == 0 ? CTurretIndex::kCommand
                        : step >= 0 && step <= 20                      ? kStepCommands[step]
                                                                       : 0;
    if (!command) return -1;
    // Declared before the view, so the model is destroyed after the dialog that refers to it.
    Entry e = MakeEntry(command, StartupModeOfCommand(command));
    if (!e.model) return -1;
    CSettingsDialogView view(parent, *e.model, e.form, wizard);
    view.Run();
    return wizard.result;
}

} // namespace quintar::settings
