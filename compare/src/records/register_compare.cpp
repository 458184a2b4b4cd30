#include "record_compares.h"
#include "record_rows.h"

namespace tamrel {

void CompareRegisterDefinitions(ZelRegister* lib1, ZelRegister* lib2, ZelStream* report) {
    if (!lib1 && !lib2) return;
    ResetCounters({1, 2, 3, 4});
    ReportTable basic("Register Definition Table: Basic Tab Differences");
    AddColumns(basic, {{"Name", 20},
                       {"lib1/lib2", 4},
                       {"UnitsOut", 5},
                       {"UnitsIn", 4},
                       {"InitialValue", 5},
                       {"Digits", 5},
                       {"Dec Checked", 3},
                       {"Lead", 1},
                       {"Trail", 1},
                       {"Sign Checked", 3},
                       {"Modal Checked", 3},
                       {"Incr Checked", 3},
                       {"Incr.Name", 20}});
    ReportTable advanced("Register Definition Table: Advanced Tab Differences");
    AddColumns(advanced, {{"Name", 20},
                          {"lib1/lib2", 4},
                          {"Minimum", 15},
                          {"LimitMin Checked", 4},
                          {"Maximum", 15},
                          {"LimitMax Checked", 4},
                          {"DecChar", 15},
                          {"DecInt", 6},
                          {"Before", 15},
                          {"After", 15},
                          {"Space Checked", 4},
                          {"Table", 15},
                          {"Zero", 3},
                          {"Formula", 15}});
    ReportTable grammar("Grammar Definition Table: Register Grammar Tab Differences");
    AddColumns(grammar, {{"Symbol", 20},
                         {"lib1/lib2", 4},
                         {"Sort", 14},
                         {"Motion", 4},
                         {"Macro", 15},
                         {"Instruction", 15},
                         {"Variable", 50},
                         {"Update", 4},
                         {"String", 4},
                         {"Type", 13},
                         {"Empty", 5},
                         {"Empty Value", 5},
                         {"Case Sensitive", 4}});
    ReportTable existence("Register Table Existence Differences");
    AddColumns(existence, {{"Name", 20}, {"Exists in lib1", 4}, {"Exists in lib2", 4}});

    auto exists = [&](const ZelRegister* r, bool onlyLib1) {
        AddExistenceRow(existence, TextCell(r->name), onlyLib1, 3, 1);
    };
    if (!lib1 || !lib2) {
        for (ZelRegister* r = ListHead(lib1 ? lib1 : lib2); r; r = r->next)
            if (!r->hidden) exists(r, lib1 != nullptr);
    } else {
        ZelRegister* first1 = ListHead(lib1);
        ZelRegister* first2 = ListHead(lib2);
        auto find = [](ZelRegister* first, const char* name) -> ZelRegister* {
            for (ZelRegister* r = first; r; r = r->next)
                if (TextsEqual(r->name, name)) return r;
            return nullptr;
        };
        for (ZelRegister* r1 = first1; r1; r1 = r1->next) {
            if (r1->hidden) continue;
            ZelRegister* r2 = find(first2, r1->name);
            if (!r2) {
                exists(r1, true);
                continue;
            }
            FieldFlags flags(34, false);
            if (!CompareRecordFields(r1, r2, flags, 1, 0, 0, false, false)) continue;
            if (AnyFlag(flags, 0, 10)) WriteRecordRows(r1, r2, flags, 1, basic, false, 0, {}, 0, 0);
            if (AnyFlag(flags, 11, 22)) WriteRecordRows(r1, r2, flags, 2, advanced, false, 0, {}, 0, 0);
            if (AnyFlag(flags, 23, 33)) WriteRecordRows(r1, r2, flags, 3, grammar, false, 0, {}, 0, 0);
        }
        for (ZelRegister* r2 = first2; r2; r2 = r2->next)
            if (!r2->hidden && !find(first1, r2->name)) exists(r2, false);
    }
    basic.PrintIfRows(report, 2);
    advanced.PrintIfRows(report, 3);
    grammar.PrintIfRows(report, 4);
    existence.PrintIfRows(report, 1);
}

void CompareRegisters(const CategoryArgs& args) {
    const CompareRunState& s = RunState();
    ZelRegister* r1 = s.lib1 && s.lib1->prj ? s.lib1->prj->registers : nullptr;
    ZelRegister* r2 = s.lib2 && s.lib2->prj ? s.lib2->prj->registers : nullptr;
    CompareRegisterDefinitions(r1, r2, args.report);
}

namespace {
const CategoryRegistrar kRegisters(CategoryStep::Registers, CompareRegisters);
}

} // namespace tamrel
