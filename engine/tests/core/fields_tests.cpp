// Context fields that callers store and read back: the rules between setter and getter (copies,
// null answers, list heads, who frees what). Run under AddressSanitizer, a wrong free shows here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zelapi.h"

namespace {

std::vector<std::string>* g_errors = nullptr;
void RecordError(const char*, const char* message) { g_errors->push_back(message); }

class Fields : public testing::Test {
protected:
    void SetUp() override {
        g_errors = &errors_;
        ZelAPI_LoadErrorCallback(RecordError);
        ctx_ = ZelAPI_CreatGlobalVar();
        ASSERT_NE(ctx_, nullptr);
    }
    void TearDown() override {
        ZelAPI_DeleteGlobalVar(ctx_);  // leaves nothing behind (LeakSanitizer)
        ZelAPI_LoadErrorCallback(nullptr);
        g_errors = nullptr;
    }
    // A list built as the studio builds it: AddToList answers the entry it appended.
    static ZelStrNode* Build(std::initializer_list<const char*> lines) {
        ZelStrNode* last = nullptr;
        for (const char* l : lines) last = ZelAPI_POST_AddToList(last, l);
        return last;
    }
    static ZelStrNode* Head(ZelStrNode* any) {
        int n = 0;
        ZelStrNode* first = nullptr;
        ZelAPI_POST_cnttlist(&n, &first, any);
        return first;
    }
    std::vector<std::string> errors_;
    GlVar ctx_ = nullptr;
};

struct NameCase {
    const char* label;
    void (*set)(GlVar, const char*);
    char* ZelCtxSettings::*field;
};

void SetInter(GlVar c, const char* n) { ZelAPI_SetInterFile(n, c); }
void SetUser(GlVar c, const char* n) { ZelAPI_SetUserInter(n, c); }

TEST_F(Fields, RunNamesAreCopiedReplacedAndClearedByNull) {
    const NameCase cases[] = {
        {"SetClName", ZelAPI_POST_SetClName, &ZelCtxSettings::clName},
        {"SetTapeName", ZelAPI_POST_SetTapeName, &ZelCtxSettings::tapeName},
        {"SetListame", ZelAPI_POST_SetListame, &ZelCtxSettings::listName},
        {"SetInterFile", SetInter, &ZelCtxSettings::interFile},
        {"SetUserInter", SetUser, &ZelCtxSettings::userInter},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        char buf[64];
        std::strcpy(buf, "/tmp/test.apt");
        c.set(ctx_, buf);
        std::strcpy(buf, "overwritten");
        ASSERT_NE(ctx_->settings->*c.field, nullptr);
        EXPECT_STREQ(ctx_->settings->*c.field, "/tmp/test.apt") << "the engine keeps its own copy";
        c.set(ctx_, ctx_->settings->*c.field);  // its own text: no use after free
        EXPECT_STREQ(ctx_->settings->*c.field, "/tmp/test.apt");
        c.set(ctx_, "");
        ASSERT_NE(ctx_->settings->*c.field, nullptr);
        EXPECT_STREQ(ctx_->settings->*c.field, "") << "an empty name stays empty, not absent";
        c.set(ctx_, nullptr);
        EXPECT_EQ(ctx_->settings->*c.field, nullptr);
        c.set(ctx_, "left for the context to free");
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(Fields, TapeNameGetterNeverAnswersNull) {
    ASSERT_NE(ZelAPI_POST_GetTapeName(ctx_), nullptr);
    EXPECT_STREQ(ZelAPI_POST_GetTapeName(ctx_), "") << "no name set";
    ZelAPI_POST_SetTapeName(ctx_, "out/test.nc");
    EXPECT_STREQ(ZelAPI_POST_GetTapeName(ctx_), "out/test.nc");
    ZelAPI_POST_SetTapeName(ctx_, nullptr);
    EXPECT_STREQ(ZelAPI_POST_GetTapeName(ctx_), "");
}

struct ListCase {
    const char* label;
    void (*set)(GlVar, ZelStrNode*);
    ZelStrNode* (*get)(GlVar);
    bool project;  // project data: a change marks the project modified
};

ZelStrNode* ReportVars(GlVar c) { return c->reportVars; }

// Every caller sequence: the list handed over by its last entry, the old list disposed of by the
// caller after the replacement, a list taken over by the caller after a clear with null.
TEST_F(Fields, TextListsKeepTheirHeadAndAreNeverFreedByTheSetter) {
    const ListCase cases[] = {
        {"GloblList", ZelAPI_POST_SetGloblList, ZelAPI_POST_GetGloblList, false},
        {"GlobList", ZelAPI_POST_SetGloblList, ZelAPI_POST_GetGlobList, false},
        {"emPlat1", ZelAPI_POST_SetemPlat1, ZelAPI_POST_GetemPlat1, false},
        {"Vars", ZelAPI_POST_SetVars, ReportVars, false},
        {"PtHeadf", ZelAPI_POST_SetPtHeadf, ZelAPI_POST_GetPtHeadf, true},
        {"PtFootf", ZelAPI_POST_SetPtFootf, ZelAPI_POST_GetPtFootf, true},
        {"PtpHeadf", ZelAPI_POST_SetPtpHeadf, ZelAPI_POST_GetPtpHeadf, true},
        {"PtpFootf", ZelAPI_POST_SetPtpFootf, ZelAPI_POST_GetPtpFootf, true},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.label);
        ZelAPI_POST_DspModl(c.get(ctx_));  // the list an earlier case left (two getters, one list)
        c.set(ctx_, nullptr);
        ctx_->prj->modified = 0;
        ZelStrNode* a = Build({"\"A ###.##\",X", "\"B\"", "\"C\""});
        c.set(ctx_, a);
        ASSERT_EQ(c.get(ctx_), Head(a)) << "the getter answers the first entry";
        EXPECT_STREQ(c.get(ctx_)->text, "\"A ###.##\",X");
        EXPECT_EQ(ctx_->prj->modified, c.project ? 1 : 0);

        // Studio: append to the list the getter gives, store what AddToList answers.
        c.set(ctx_, ZelAPI_POST_AddToList(c.get(ctx_), "\"D\""));
        EXPECT_EQ(c.get(ctx_), Head(a));

        // Section pages: take the old list, set the new one, dispose of the old one.
        ZelStrNode* old = c.get(ctx_);
        c.set(ctx_, Build({"\"new\""}));
        ZelAPI_POST_DspModl(old);
        ASSERT_NE(c.get(ctx_), nullptr);
        EXPECT_STREQ(c.get(ctx_)->text, "\"new\"");

        // Test lines and templates: dispose of the list, then clear it; report variables: the
        // page takes the list over and clears it in the engine.
        ZelStrNode* taken = c.get(ctx_);
        c.set(ctx_, nullptr);
        EXPECT_EQ(c.get(ctx_), nullptr);
        EXPECT_STREQ(taken->text, "\"new\"") << "clearing frees nothing";
        ZelAPI_POST_DspModl(taken);

        c.set(ctx_, Build({"held when the context goes"}));
    }
}

struct PageCase {
    const char* label;
    void (*set)(GlVar, int);
    int (*get)(GlVar);
    int value;
    int expected;  // 0: refused
};

TEST_F(Fields, PageSizeRefusesValuesBelowOne) {
    const PageCase cases[] = {
        {"cols 80", ZelAPI_POST_SetPrCols, ZelAPI_POST_GetPrCols, 80, 80},
        {"cols 0", ZelAPI_POST_SetPrCols, ZelAPI_POST_GetPrCols, 0, 0},
        {"cols -5", ZelAPI_POST_SetPrCols, ZelAPI_POST_GetPrCols, -5, 0},
        {"page 1", ZelAPI_POST_SetPrPage, ZelAPI_POST_GetPrPage, 1, 1},
        {"page 0", ZelAPI_POST_SetPrPage, ZelAPI_POST_GetPrPage, 0, 0},
        // The compare asks for its whole table on one page: line counter + 5.
        {"page 20005", ZelAPI_POST_SetPrPage, ZelAPI_POST_GetPrPage, 20005, 20005},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.label);
        c.set(ctx_, 60);
        errors_.clear();
        c.set(ctx_, c.value);
        if (c.expected) {
            EXPECT_EQ(c.get(ctx_), c.expected);
            EXPECT_TRUE(errors_.empty());
        } else {
            EXPECT_EQ(c.get(ctx_), 60) << "the old value stays";
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_NE(errors_[0].find("invalid argument"), std::string::npos);
        }
    }
}

struct LibraryCase {
    const char* label;
    int protect, hide, save, pathKind, flag6, init, initCfg, finiCfg;
    unsigned flags;  // expected; ~0u: refused
};

TEST_F(Fields, LibrarySettingPacksItsSwitches) {
    const LibraryCase cases[] = {
        {"studio defaults", 1, 1, 0, 0, 0, 0, 0, 0, 0x3},
        {"save only", 0, 0, 1, 0, 0, 0, 0, 0, 0x4},
        {"relative path", 0, 0, 0, 1, 0, 0, 0, 0, 0x10},
        {"environment variable", 0, 0, 0, 2, 0, 0, 0, 0, 0x20},
        {"bit 6 kept", 0, 0, 0, 0, 7, 0, 0, 0, 0x40},
        {"INIT not", 0, 0, 0, 0, 0, 1, 0, 0, 0x80},
        {"INIT_CFG after", 0, 0, 0, 0, 0, 0, 2, 0, 0x400},
        {"FINI_CFG after", 0, 0, 0, 0, 0, 0, 0, 2, 0x1000},
        {"all", 5, 5, 5, 2, 1, 2, 2, 2, 0x1567},
        {"path kind 3", 0, 0, 0, 3, 0, 0, 0, 0, ~0u},
        {"no selection", 0, 0, 0, 0, 0, -1, 0, 0, ~0u},
    };
    ZelMsp* kept = ZelAPI_POST_CreatImpMacLib(ctx_, "lib/base.lib", "LIB@", 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(kept, nullptr);
    for (const LibraryCase& c : cases) {
        SCOPED_TRACE(c.label);
        errors_.clear();
        ZelMsp* m = ZelAPI_POST_CreatImpMacLib(ctx_, "lib/x.lib", "MSP@", c.protect, c.hide, c.save,
                                               c.pathKind, c.flag6, c.init, c.initCfg, c.finiCfg);
        if (c.flags == ~0u) {
            EXPECT_EQ(m, nullptr);
            EXPECT_EQ(errors_.size(), 1u);
            ASSERT_NE(ZelAPI_POST_GetMSPList(ctx_), nullptr) << "the setting there was stays";
            EXPECT_STREQ(ZelAPI_POST_GetMSPList(ctx_)->file, "lib/base.lib");
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(ZelAPI_POST_GetMSPList(ctx_), m);
        EXPECT_EQ(m->flags, c.flags);
        // Back to the reference setting for the refused cases (the replaced one is freed).
        ZelAPI_POST_CreatImpMacLib(ctx_, "lib/base.lib", "LIB@", 0, 0, 0, 0, 0, 0, 0, 0);
    }
}

TEST_F(Fields, LibrarySettingTextsAndFreeing) {
    std::string file = "D:\\libs\\mill.lib";
    ctx_->prj->modified = 0;
    ZelMsp* m = ZelAPI_POST_CreatImpMacLib(ctx_, file.c_str(), nullptr, 1, 1, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(m, nullptr);
    file[0] = 'X';
    EXPECT_STREQ(m->file, "D:\\libs\\mill.lib") << "copied";
    EXPECT_STREQ(m->replacement, "MSP@") << "the default replacement";
    EXPECT_EQ(ctx_->prj->modified, 1);

    m = ZelAPI_POST_CreatImpMacLib(ctx_, nullptr, "", 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->file, "") << "no file: an empty name, never null";
    EXPECT_STREQ(m->replacement, "") << "an empty replacement is the caller's choice";

    // The studio's OK: free the setting, then record the new one.
    ZelAPI_POST_MSPFree(ctx_);
    EXPECT_EQ(ZelAPI_POST_GetMSPList(ctx_), nullptr);
    ZelAPI_POST_MSPFree(ctx_);  // nothing to free
    EXPECT_TRUE(errors_.empty());
    ZelAPI_POST_CreatImpMacLib(ctx_, "held.lib", "MSP@", 1, 1, 0, 0, 0, 0, 0, 0);
}

// The user-dialog import: the project's list is set aside and given back; the engine frees none of
// it on the way.
TEST_F(Fields, UserDialogHeadsChangeHandsWithoutFreeing) {
    auto* first = static_cast<ZelUserDialog*>(std::calloc(1, sizeof(ZelUserDialog)));
    auto* second = static_cast<ZelUserDialog*>(std::calloc(1, sizeof(ZelUserDialog)));
    first->next = second;
    second->prev = first;
    ZelAPI_POST_SetPdlgLst(ctx_, first);
    ZelAPI_POST_SetcDlgSt(ctx_, second);

    ZelUserDialog* kept = ZelAPI_POST_GetfDlgSt(ctx_);
    ZelUserDialog* keptCurrent = ctx_->prj->curDialog;
    ZelAPI_POST_SetfDlgSt(ctx_, nullptr);
    ZelAPI_POST_SetcDlgSt(ctx_, nullptr);
    EXPECT_EQ(ZelAPI_POST_GetfDlgSt(ctx_), nullptr);
    EXPECT_EQ(kept->next, second) << "the detached list is intact";
    ZelAPI_POST_SetPdlgLst(ctx_, kept);
    ZelAPI_POST_SetcDlgSt(ctx_, keptCurrent);
    EXPECT_EQ(ZelAPI_POST_GetfDlgSt(ctx_), first);
    EXPECT_EQ(ctx_->prj->curDialog, second);

    ZelAPI_POST_SetfDlgSt(ctx_, nullptr);
    ZelAPI_POST_SetcDlgSt(ctx_, nullptr);
    std::free(second);
    std::free(first);
}

TEST_F(Fields, NullContextIsAnArgumentError) {
    ZelAPI_POST_SetClName(nullptr, "a");
    EXPECT_EQ(ZelAPI_POST_GetTapeName(nullptr), nullptr);
    ZelAPI_SetInterFile("a", nullptr);
    ZelAPI_SetQcStatusFlag(1, nullptr);
    ZelAPI_POST_SetGloblList(nullptr, nullptr);
    EXPECT_EQ(ZelAPI_POST_GetemPlat1(nullptr), nullptr);
    ZelAPI_POST_SetPrPage(nullptr, 10);
    ZelAPI_POST_SetPdlgLst(nullptr, nullptr);
    EXPECT_EQ(ZelAPI_POST_CreatImpMacLib(nullptr, "f", "r", 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
    ZelAPI_POST_MSPFree(nullptr);
    ASSERT_EQ(errors_.size(), 10u);
    EXPECT_EQ(errors_[0], "invalid argument in ZelAPI_POST_SetClName");
    EXPECT_EQ(errors_[8], "invalid argument in ZelAPI_POST_CreatImpMacLib");
}

}  // namespace
