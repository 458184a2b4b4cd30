/*
 * Drives the engine's C interface and its message functions the way a host program would, checking
 * path settings, the settings file, callbacks that call back into the engine, message formats and
 * counts, language texts and run buffers. Apart from the format test, the tests run on a fixture
 * that supplies a temporary configuration folder, a fresh context and an error callback. That
 * callback appends message texts to a recorder, reached through a file-level pointer because the
 * callbacks carry no user argument. Language and path members are set by calls that take no
 * context, so a new context alone does not promise untouched values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/messages.h"
#include "zelapi.h"

namespace fs = std::filesystem;

namespace {

// Holds the message texts in order of arrival. The two counters serve the callbacks that call the
// engine again: depth is the current nesting, maxDepth its peak.
struct Recorder {
    std::vector<std::string> errors;
    int maxDepth = 0;
    int depth = 0;
};
// The callbacks dereference this without a check, so it has to point at a live recorder for as
// long as one of them is installed.
Recorder* g_rec = nullptr;

// The text is copied into a std::string, so the engine's message buffer need not outlive the call.
void RecordError(const char*, const char* message) { g_rec->errors.push_back(message); }

class Core : public testing::Test {
protected:
    void SetUp() override {
        // Set before the callback is installed and before the context is created, so a message
        // raised during creation already has somewhere to go.
        g_rec = &rec_;
        ZelAPI_LoadErrorCallback(RecordError);
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the name, so the folder is emptied before use.
        dir_ = fs::temp_directory_path() / ("zelcore_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Redirects the settings files into the temporary folder, away from the user's own
        // configuration. It comes before the context is created, so even a read during creation
        // would see the new folder.
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        // A value inherited from the shell would break the "variable not set" case and send the
        // saved settings to another file.
        unsetenv("ZELDIR_POST_INI");
        ctx_ = ZelAPI_CreatGlobalVar();
    }
    void TearDown() override {
        // The context goes while the callback and the recorder are still in place. Only then is
        // the callback removed, and the pointer is cleared last.
        ZelAPI_DeleteGlobalVar(ctx_);
        ZelAPI_LoadErrorCallback(nullptr);
        g_rec = nullptr;
        fs::remove_all(dir_);
    }
    Recorder rec_;
    fs::path dir_;
    GlVar ctx_ = nullptr;
};

// The studio's Preferences OK for one item: release (Free call or ZelAPI_POST_Free on the member),
// reset, malloc len + 1 into the member, copy with the set call.
void StudioExchange(char* ZelMfg::*member, void (*freeFn)(void), void (*setNew)(void),
                    void (*set)(const char*), const char* text) {
    // The pointer to member lets one function walk through any of the path settings. A null freeFn
    // selects the general release call, which gets the address of the member itself.
    ZelMfg* m = ZelAPI_Get_Mfg();
    if (freeFn) {
        if (m->*member) freeFn();
    } else {
        ZelAPI_POST_Free(reinterpret_cast<void**>(&(m->*member)));
    }
    // Has to come after the release, which still needs the old pointer, and before the new buffer
    // is stored, which it would otherwise reset.
    setNew();
    if (*text) {
        // Room for the text and its terminator: "lib" gets four bytes. An empty text skips both
        // the allocation and the set call, so the member stays as the reset left it.
        m->*member = static_cast<char*>(std::malloc(std::strlen(text) + 1));
        set(text);
    }
}

TEST_F(Core, StudioPreferencesExchangeRunsClean) {
    // Buffers made here with malloc are later released by engine calls, and buffers the engine
    // made are released here with std::free, so the exchange relies on both sides sharing the C
    // heap.
    ZelMfg* m = ZelAPI_Get_Mfg();
    // Start-up: the studio mallocs len + 2 into every member.
    for (char* ZelMfg::*member : {&ZelMfg::HomeDirectory, &ZelMfg::ProjDirectory, &ZelMfg::AptDirectory,
                                   &ZelMfg::AptExtension, &ZelMfg::TmpDirectory}) {
        // std::free accepts null, so it does not matter whether the member had a value yet.
        std::free(m->*member);
        // The text has five characters, so len + 2 is seven and eight bytes are enough.
        m->*member = static_cast<char*>(std::malloc(8));
        std::strcpy(m->*member, "C:\\x\\");
    }
    // The first round replaces the start-up buffers, the second the ones the first round made. A
    // release that left a stale pointer behind would show up in the second.
    for (int round = 0; round < 2; ++round) {
        // The text is far longer than the eight-byte start-up buffer, so it fits only because the
        // exchange allocates anew.
        StudioExchange(&ZelMfg::HomeDirectory, nullptr, ZelAPI_POST_SetNewDirDir, ZelAPI_POST_SetDirDir,
                       "D:\\Posts\\with a much longer folder name\\");
        StudioExchange(&ZelMfg::ProjDirectory, nullptr, ZelAPI_POST_SetNewPrjDir, ZelAPI_POST_SetPrjDir,
                       "D:\\Posts\\prjfiles\\");
        StudioExchange(&ZelMfg::ProjExtension, ZelAPI_POST_FreePrjExt, ZelAPI_POST_SetNewPrjExt,
                       ZelAPI_POST_SetPrjExt, "lib");
        StudioExchange(&ZelMfg::AptDirectory, ZelAPI_POST_FreeAptDir, ZelAPI_POST_SetNewAptDir,
                       ZelAPI_POST_SetAptDir, "D:\\Posts\\aptfiles\\");
        StudioExchange(&ZelMfg::AptExtension, ZelAPI_POST_FreeAptExt, ZelAPI_POST_SetNewAptExt,
                       ZelAPI_POST_SetAptExt, "");  // emptied box: no value
        StudioExchange(&ZelMfg::CodDirectory, nullptr, ZelAPI_POST_SetNewCoDir, ZelAPI_POST_SetCoDir, "o/");
        StudioExchange(&ZelMfg::CodExtension, ZelAPI_POST_FreeCodExt, ZelAPI_POST_SetNewCodExt,
                       ZelAPI_POST_SetCodExt, "nc");
        StudioExchange(&ZelMfg::LstDirectory, ZelAPI_POST_FreelstDir, ZelAPI_POST_SetNewlstDir,
                       ZelAPI_POST_SetlstDir, "l/");
        StudioExchange(&ZelMfg::LstExtension, ZelAPI_POST_FreelstExt, ZelAPI_POST_SetNewlstExt,
                       ZelAPI_POST_SetlstExt, "lis");
        StudioExchange(&ZelMfg::DefDirectory, ZelAPI_POST_FreeDefDir, ZelAPI_POST_SetNewDefDir,
                       ZelAPI_SetDefDir, "d/");
        StudioExchange(&ZelMfg::ErrDirectory, ZelAPI_POST_FreeErrDir, ZelAPI_POST_SetNewErrDir,
                       ZelAPI_POST_SetErrDir, "e/");
        StudioExchange(&ZelMfg::LangDirectory, ZelAPI_POST_FreeLngDir, ZelAPI_POST_SetNewLngDir,
                       ZelAPI_POST_SetLngDir, "g/");
        // Temporary, machines, user and documentation folders: the studio copies them itself.
        ZelAPI_POST_Free(reinterpret_cast<void**>(&m->TmpDirectory));
        ZelAPI_POST_SetNewTmpDir();
        m->TmpDirectory = static_cast<char*>(std::malloc(4));
        std::strcpy(m->TmpDirectory, "t/");
        // These two are released and reset but get no new text, so the guards decide whether there
        // is anything to release in the next round.
        if (m->UsrDirectory) ZelAPI_POST_FreeUsrDir();
        ZelAPI_POST_SetNewUsrDir();
        if (m->DocDirectory) ZelAPI_POST_FreeDocDir();
        ZelAPI_POST_SetNewDocDir();
    }
    EXPECT_STREQ(ZelAPI_POST_GetDirDir(), "D:\\Posts\\with a much longer folder name\\");
    EXPECT_STREQ(ZelAPI_GetPrjDirectory(), "D:\\Posts\\prjfiles\\");
    EXPECT_EQ(ZelAPI_POST_GetAptExt(), nullptr);
    EXPECT_EQ(ZelAPI_GetAptExtension(), ZelAPI_POST_GetAptExt()) << "both readers give the stored member";
    EXPECT_STREQ(ZelAPI_GetTmpDirectory(), "t/");
    EXPECT_EQ(ZelAPI_POST_IniFSave(), 1);
    // With ZELDIR_POST_INI unset, the save lands below the XDG_CONFIG_HOME folder chosen in SetUp.
    EXPECT_TRUE(fs::exists(dir_ / "zelcorp83" / "engine.ini"));
}

TEST_F(Core, RunnerStartUpAndReplacementRunClean) {
    // One row holds the four calls of a single path setting. They must belong together, since the
    // loops write through one and check through another.
    struct Item {
        char* (*setMalloc)(int);
        void (*set)(const char*);
        const char* (*get)(void);
        void (*setNew)(void);
    };
    const Item items[] = {
        {ZelAPI_POST_SetMallocDirDir, ZelAPI_POST_SetDirDir, ZelAPI_POST_GetDirDir, ZelAPI_POST_SetNewDirDir},
        {ZelAPI_POST_SetMallocPrjDir, ZelAPI_POST_SetPrjDir, ZelAPI_POST_GetPrjDir, ZelAPI_POST_SetNewPrjDir},
        {ZelAPI_POST_SetMallocPrjExt, ZelAPI_POST_SetPrjExt, ZelAPI_POST_GetPrjExt, ZelAPI_POST_SetNewPrjExt},
        {ZelAPI_POST_SetMallocAptDir, ZelAPI_POST_SetAptDir, ZelAPI_POST_GetAptDir, ZelAPI_POST_SetNewAptDir},
        {ZelAPI_POST_SetMallocCoDir, ZelAPI_POST_SetCoDir, ZelAPI_POST_GetCoDir, ZelAPI_POST_SetNewCoDir},
        {ZelAPI_SetMallocDefDir, ZelAPI_SetDefDir, ZelAPI_POST_GetDefDir, ZelAPI_POST_SetNewDefDir},
        {ZelAPI_POST_SetMallocMachDir, ZelAPI_POST_SetMachDir, ZelAPI_POST_GetMachDir, ZelAPI_POST_SetNewMachDir},
        {ZelAPI_POST_SetMallocDocDir, ZelAPI_POST_SetDocDir, ZelAPI_POST_GetDocDir, ZelAPI_POST_SetNewDocDir},
    };
    // Start-up: SetMalloc with the length plus one, then Set; an empty value is an empty text.
    for (const Item& it : items) {
        // Only the project folder gets the empty text. Its reserved length is then 0 + 1 = 1, and
        // the getter must answer an empty string, not null; the other rows reserve 14 + 1 = 15.
        const char* text = it.get == ZelAPI_POST_GetPrjDir ? "" : "/home/u/posts/";
        it.setMalloc(static_cast<int>(std::strlen(text)) + 1);
        it.set(text);
        ASSERT_NE(it.get(), nullptr);
        EXPECT_STREQ(it.get(), text);
    }
    // Replacement in the Preferences dialog: free a copy of the getter's pointer, SetNew, SetMalloc,
    // Set with a longer text than the buffer reserved.
    for (int round = 0; round < 3; ++round)
        for (const Item& it : items) {
            // The release sees only this local copy, so the engine's member keeps the old address
            // until setNew resets it. Nothing may read the setting between the two calls.
            void* copy = const_cast<char*>(it.get());
            ZelAPI_POST_Free(&copy);
            it.setNew();
            EXPECT_EQ(it.get(), nullptr);
            // Two bytes are reserved for a text of 44 characters. The check passes only if the set
            // call makes its own room instead of trusting the reserved length.
            it.setMalloc(2);
            it.set("/a/considerably/longer/folder/than/reserved/");
            EXPECT_STREQ(it.get(), "/a/considerably/longer/folder/than/reserved/");
        }
    // Application folder of the runner's start-up.
    ZelAPI_POST_ResetAplDir();
    ZelAPI_POST_SeIniPath(nullptr);
    ZelAPI_POST_SetMallocAplDir("/opt/sundrel/", 1);
    ZelAPI_POST_SetAplDir("/opt/sundrel/");
    EXPECT_STREQ(ZelAPI_Get_Mfg()->AplDirectory, "/opt/sundrel/");
    ZelAPI_POST_SetCnfFed("");
    EXPECT_STREQ(ZelAPI_POST_GetCnfFed(), "xdg-open") << "an empty editor keeps the engine's";
}

TEST_F(Core, SettingsFileConfiguresOnlyFromZeldirPostIni) {
    EXPECT_EQ(ZelAPI_POST_ConFigi(ctx_, "/prog/"), 0) << "variable not set";
    setenv("ZELDIR_POST_INI", (dir_ / "none.ini").c_str(), 1);
    EXPECT_EQ(ZelAPI_POST_ConFigi(ctx_, "/prog/"), 0) << "file not readable";
    const fs::path ini = dir_ / "engine.ini";
    // Works on a copy because the save further down writes to the file named by ZELDIR_POST_INI;
    // the test data must stay as it is.
    fs::copy_file(fs::path(ZEL_TESTDATA_DIR) / "core" / "engine.ini", ini);
    setenv("ZELDIR_POST_INI", ini.c_str(), 1);
    ASSERT_EQ(ZelAPI_POST_ConFigi(ctx_, "/prog/"), 1);
    EXPECT_STREQ(ZelAPI_POST_GetDirDir(), "/opt/posts/");
    EXPECT_STREQ(ZelAPI_POST_GetPrjDir(), "/data/projects/");
    EXPECT_STREQ(ZelAPI_POST_GetCodExt(), "nc") << "default for a missing value";
    EXPECT_STREQ(ZelAPI_POST_GetMachDir(), "/opt/posts/machines/");
    EXPECT_EQ(ZelAPI_POST_GetAptExt(), nullptr) << "an empty value is no value";
    EXPECT_STREQ(ZelAPI_POST_GetCnfFed(), "gedit");
    EXPECT_EQ(ZelAPI_POST_GetCldataInp(ctx_), 14);
    EXPECT_EQ(ZelAPI_POST_GetCldataInpNci(ctx_), 1);
    EXPECT_EQ(ZelAPI_POST_GetLanguageInp(), 3);
    EXPECT_STREQ(ZelAPI_GetMRUFile(1), "/data/projects/mill.lib");
    ZelAPI_SetMRUFile("/data/projects/LATHE.lib");  // known already: moves to the front, no duplicate
    // Positions count from 1. The file had mill.lib first; storing LATHE.lib moves it to 1 and
    // mill.lib to 2, and position 3 stays empty because no entry was added.
    EXPECT_STREQ(ZelAPI_GetMRUFile(1), "/data/projects/LATHE.lib");
    EXPECT_STREQ(ZelAPI_GetMRUFile(2), "/data/projects/mill.lib");
    EXPECT_EQ(ZelAPI_GetMRUFile(3), nullptr);
    ZelAPI_POST_SetLanguageInp(2);
    ASSERT_EQ(ZelAPI_POST_IniFSave(), 1);
    // Overwrites the value in memory between save and reload, so the 2 expected below can only
    // have come from the file.
    ZelAPI_POST_SetLanguageInp(0);
    ASSERT_EQ(ZelAPI_POST_ConFigi(ctx_, "/prog/"), 1);
    EXPECT_EQ(ZelAPI_POST_GetLanguageInp(), 2) << "written back and read again";
    EXPECT_STREQ(ZelAPI_GetMRUFile(1), "/data/projects/LATHE.lib");
    // The language belongs to no context, so it is put back by hand for the tests that follow.
    ZelAPI_POST_SetLanguageInp(0);
    unsetenv("ZELDIR_POST_INI");
}

// A callback that calls the engine with a bad argument: the message it raises calls it again.
void ReenteringError(const char*, const char*) {
    // Counted up before the nested call and down after it, so depth is the number of callbacks now
    // active. The null context raises a message that leads back here; nothing in this function
    // stops the recursion, the engine has to.
    ++g_rec->depth;
    if (g_rec->depth > g_rec->maxDepth) g_rec->maxDepth = g_rec->depth;
    ZelAPI_POST_Initial(nullptr, 0, nullptr);
    --g_rec->depth;
}

TEST_F(Core, ReentrantCallbacksNestBoundedly) {
    ZelAPI_LoadErrorCallback(ReenteringError);
    EXPECT_EQ(ZelAPI_POST_Initial(nullptr, 0, nullptr), 0);
    EXPECT_GT(rec_.maxDepth, 1) << "the engine may be called from a callback";
    EXPECT_LE(rec_.maxDepth, 16) << "and the nesting ends";
    // Back at zero, so every nested callback has returned.
    EXPECT_EQ(rec_.depth, 0);
    // The recording callback returns first, so a message from the next call would be recorded and
    // not start the nesting again.
    ZelAPI_LoadErrorCallback(RecordError);
    // Engine calls from inside a callback work: after the nesting, normal service.
    EXPECT_EQ(ZelAPI_POST_Initial(ctx_, 0, nullptr), 1);
}

// A journal callback that raises a message of its own while the first is being passed on.
void RaisingJournal(const char* text) {
    // Reacts only to the outer message and only when not already active. Without the guard, a
    // raise from here could lead back into this function.
    if (g_rec->depth > 0 || std::strstr(text, "Outer") == nullptr) return;
    ++g_rec->depth;
    zel::Raise(nullptr, zel::kMsgCannotOpen, {"inner.apt"});
    --g_rec->depth;
}

// A message raised from a callback keeps its own text, and the one in progress keeps its own.
TEST_F(Core, MessageRaisedInACallbackLeavesTheOuterText) {
    ZelAPI_LoadJournalCallback(RaisingJournal);
    zel::Raise(nullptr, zel::kMsgCannotWrite, {"Outer.nc"});
    ZelAPI_LoadJournalCallback(nullptr);
    // The inner message arrives first: the journal callback runs before the error callback gets
    // the outer text, and the inner raise is delivered in full meanwhile. A shared text buffer
    // would leave "inner.apt" in the second entry.
    ASSERT_EQ(rec_.errors.size(), 2u);
    EXPECT_EQ(rec_.errors[0], "input cannot be opened: inner.apt");
    EXPECT_EQ(rec_.errors[1], "file cannot be written: Outer.nc");
}

TEST_F(Core, ArgumentErrorsAndLaterStagesReportMessages) {
    ZelAPI_POST_SetOutSpace(nullptr, 1);
    ASSERT_EQ(rec_.errors.size(), 1u);
    EXPECT_EQ(rec_.errors[0], "invalid argument in ZelAPI_POST_SetOutSpace");
    // Creates and deletes a context to obtain a handle that is not null but no longer valid. The
    // call must answer 0 and add a message.
    GlVar dead = ZelAPI_CreatGlobalVar();
    ZelAPI_DeleteGlobalVar(dead);
    EXPECT_EQ(ZelAPI_POST_GetCheckList(dead), 0u) << "a deleted context is refused";
    EXPECT_EQ(rec_.errors.size(), 2u);
    // Filled beforehand, so an empty result proves that the call wrote to it.
    char result[8] = "old";
    EXPECT_EQ(ZelAPI_RunUnify(0, "a", "b", "c", result, nullptr, nullptr, nullptr, nullptr, nullptr, ctx_), 0);
    EXPECT_STREQ(result, "") << "the result buffers are emptied";
    ASSERT_EQ(rec_.errors.size(), 3u);
    EXPECT_NE(rec_.errors[2].find("statement not available in this engine"), std::string::npos);
    EXPECT_NE(rec_.errors[2].find("ZelAPI_RunUnify"), std::string::npos);
    // Three messages were recorded, yet this context counts one: the first two came from calls
    // with a null and a deleted context.
    EXPECT_EQ(ctx_->run->errors, 1);
    ZelAPI_POST_SetSkipError(ctx_, 1);
    // Also passes null for the result buffer that the first call filled in.
    EXPECT_EQ(ZelAPI_RunUnify(0, "a", "b", "c", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ctx_), 0);
    EXPECT_EQ(rec_.errors.size(), 3u) << "skip-error silences";
    EXPECT_EQ(ctx_->run->errors, 2) << "but counts";
}

TEST_F(Core, MessagesGoToStderrWithoutCallback) {
    // With no callback the line on stderr carries the program name, the kind and the number before
    // the text. The expected name is that of the test program, so renaming the program breaks the
    // comparison.
    ZelAPI_LoadErrorCallback(nullptr);
    testing::internal::CaptureStderr();
    ZelAPI_POST_SetOutSpace(nullptr, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "engine_core_tests: error 1: invalid argument in ZelAPI_POST_SetOutSpace\n");
}

// Message formats take their arguments in order; anything else stays as written.
TEST(MessageFormat, SubstitutesInOrderAndKeepsTheRest) {
    struct Case {
        const char* format;
        const char* result;
    };
    // The letters s, d, i, f, g and c each take the next argument whatever its type, and an
    // argument too many is replaced by nothing. Traced for "%x%s%": %x is unknown and stays, %s
    // takes "A", the lone % at the end stays, giving "%xA%". "%f %g %c %s %s" uses up three
    // arguments, and its two last places leave only the spaces.
    const Case cases[] = {
        {"%s %d: %s more (%s in all)", "A B: C more ( in all)"},
        {"100%% of %i", "100% of A"},
        {"%f %g %c %s %s", "A B C  "},
        {"%x%s%", "%xA%"},
        {"%", "%"},
        {"plain text", "plain text"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(zel::FormatText(c.format, {"A", "B", "C"}), c.result) << c.format;
}

// A message counted only keeps the text of its last raise, whatever the texts before it.
TEST_F(Core, CountedMessagesKeepTheLastText) {
    const char* formats[] = {"%s %d: %s more (%s in all)", "100%% of %i", "%x%s%", "%", "tail %s", ""};
    using Args = std::initializer_list<std::string_view>;
    // The last two rounds join to the same characters, "ABCD", with different boundaries, so
    // arguments kept without their lengths would be mixed up. The first two are equal, and the
    // third has an empty argument.
    const Args rounds[] = {{"A", "B", "C"}, {"A", "B", "C"}, {"A", "B", ""}, {"A", "B", "CD"}, {"AB", "", "CD"}};
    for (const char* format : formats) {
        ZelAPI_POST_ErrMsgAppend(ctx_, 2001, format, ZMSG_WARNING | ZMSG_FORMAT);
        for (size_t last = 0; last < std::size(rounds); ++last) {
            // Starts the counts again, so each pass has its full share of shown messages.
            zel::BeginRunMessages(ctx_);
            // Uses up the raises that are shown; those after it are only counted. As last grows,
            // each entry of rounds is once the final one.
            for (int k = 0; k < zel::kShownRepeats; ++k) zel::Raise(ctx_, 2001, {"x", "y", "z"});
            for (size_t r = 0; r <= last; ++r) zel::Raise(ctx_, 2001, rounds[r]);
            // Drops the messages shown so far, leaving the summary as the only entry.
            rec_.errors.clear();
            zel::ReportHeldBackMessages(ctx_);
            ASSERT_EQ(rec_.errors.size(), 1u);
            // With 20 shown and last = 2, three raises are held back and 23 are seen in all.
            std::string seen = std::to_string(zel::kShownRepeats + last + 1);
            EXPECT_EQ(rec_.errors[0], "warning 2001: " + std::to_string(last + 1) + " more not shown (" + seen +
                                          " in all), the last: " + zel::FormatText(format, rounds[last]))
                << format << " " << last;
        }
    }
}

// A built-in message counted only is counted and keeps its last text as well, and takes the
// project's text once the project defines its number.
TEST_F(Core, CountedBuiltInMessagesFollowTheProjectText) {
    zel::BeginRunMessages(ctx_);
    // Compared as a difference, so the test does not depend on the count being zero at the start.
    int warnings = ctx_->run->warnings;
    for (int k = 0; k < zel::kShownRepeats; ++k) zel::Raise(ctx_, 58, {"X"});
    // Four raises beyond the 20 shown make 24 in all. The repeated and the empty name count like
    // any other, and only "Z" is kept.
    for (const char* name : {"Y", "Y", "", "Z"}) zel::Raise(ctx_, 58, {name});
    EXPECT_EQ(ctx_->run->warnings - warnings, zel::kShownRepeats + 4);
    rec_.errors.clear();
    zel::ReportHeldBackMessages(ctx_);
    ASSERT_EQ(rec_.errors.size(), 1u);
    EXPECT_EQ(rec_.errors[0], "warning 58: 4 more not shown (24 in all), the last: value out of range for Z");

    zel::BeginRunMessages(ctx_);
    // The <= gives one raise more than is shown, so one is already held back under the built-in
    // text. The new definition must not restart the count: the next raise makes 2 held back and 22
    // in all, reported in the project's wording.
    for (int k = 0; k <= zel::kShownRepeats; ++k) zel::Raise(ctx_, 58, {"X"});
    ZelAPI_POST_ErrMsgAppend(ctx_, 58, "%s too large", ZMSG_WARNING | ZMSG_FORMAT);
    zel::Raise(ctx_, 58, {"X"});
    rec_.errors.clear();
    zel::ReportHeldBackMessages(ctx_);
    ASSERT_EQ(rec_.errors.size(), 1u);
    EXPECT_EQ(rec_.errors[0], "warning 58: 2 more not shown (22 in all), the last: X too large");
}

// Raises of one argument are shown, counted and kept as Raise does, the same argument again or not,
// and follow a project text defined meanwhile.
TEST_F(Core, RaiseOneCountsAsRaise) {
    zel::BeginRunMessages(ctx_);
    int warnings = ctx_->run->warnings;
    rec_.errors.clear();
    for (int k = 0; k < zel::kShownRepeats + 3; ++k) zel::RaiseOne(ctx_, 58, "X");
    EXPECT_EQ(rec_.errors.size(), static_cast<size_t>(zel::kShownRepeats));
    // Three raises here, then one Raise and one RaiseOne, on top of the three held back above: 8
    // held back, 28 in all. Both functions must feed the same count and the same last text.
    for (const char* name : {"XY", "XY", "X"}) zel::RaiseOne(ctx_, 58, name);
    zel::Raise(ctx_, 58, {"Z"});
    zel::RaiseOne(ctx_, 58, "Z");
    EXPECT_EQ(ctx_->run->warnings - warnings, zel::kShownRepeats + 8);
    rec_.errors.clear();
    zel::ReportHeldBackMessages(ctx_);
    ASSERT_EQ(rec_.errors.size(), 1u);
    EXPECT_EQ(rec_.errors[0], "warning 58: 8 more not shown (28 in all), the last: value out of range for Z");

    zel::BeginRunMessages(ctx_);
    for (int k = 0; k <= zel::kShownRepeats; ++k) zel::RaiseOne(ctx_, 58, "X");
    ZelAPI_POST_ErrMsgAppend(ctx_, 58, "%s too large", ZMSG_WARNING | ZMSG_FORMAT);
    // The same argument as before, but the text has changed in between. A shortcut for repeats
    // must not keep the wording of the old definition.
    zel::RaiseOne(ctx_, 58, "X");
    rec_.errors.clear();
    zel::ReportHeldBackMessages(ctx_);
    ASSERT_EQ(rec_.errors.size(), 1u);
    EXPECT_EQ(rec_.errors[0], "warning 58: 2 more not shown (22 in all), the last: X too large");
}

// A null argument is shown, counted and kept as an empty one, repeated or not.
TEST_F(Core, RaiseOneTakesANullArgumentAsEmpty) {
    zel::BeginRunMessages(ctx_);
    int warnings = ctx_->run->warnings;
    rec_.errors.clear();
    // Even passes give an empty text, odd ones null, so the first two recorded messages compare
    // the two forms. The last pass, k = 21, is odd, so the summary's text comes from a null
    // argument.
    for (int k = 0; k < zel::kShownRepeats + 2; ++k) zel::RaiseOne(ctx_, 58, k % 2 ? nullptr : "");
    ASSERT_EQ(rec_.errors.size(), static_cast<size_t>(zel::kShownRepeats));
    EXPECT_EQ(rec_.errors[1], rec_.errors[0]);
    EXPECT_EQ(ctx_->run->warnings - warnings, zel::kShownRepeats + 2);
    rec_.errors.clear();
    zel::ReportHeldBackMessages(ctx_);
    ASSERT_EQ(rec_.errors.size(), 1u);
    EXPECT_EQ(rec_.errors[0], "warning 58: 2 more not shown (22 in all), the last: value out of range for ");
}

// Repeats of arguments about as long as a count keeps in place are told from their neighbours (the
// same text longer, shorter, or changed in the caller's own buffer) and counted as Raise counts them.
TEST_F(Core, RaiseOneRepeatsOfLongerArguments) {
    for (size_t n : {19u, 20u, 40u}) {
        std::string arg(n, 'A');
        // One has the argument as its beginning, the other is the beginning of the argument, so a
        // comparison over the shorter length alone would take either for a repeat.
        const std::string longer = arg + "B", shorter(n - 1, 'A');
        zel::BeginRunMessages(ctx_);
        int warnings = ctx_->run->warnings;
        for (int k = 0; k < zel::kShownRepeats + 3; ++k) zel::RaiseOne(ctx_, 58, arg.c_str());
        zel::RaiseOne(ctx_, 58, longer.c_str());
        zel::RaiseOne(ctx_, 58, shorter.c_str());
        zel::RaiseOne(ctx_, 58, arg.c_str());
        // Address and length stay the same and only the last character differs, so just a
        // comparison of the contents can tell it from the raise before. The expected text below
        // uses the changed string.
        arg[n - 1] = 'C';
        zel::RaiseOne(ctx_, 58, arg.c_str());
        zel::RaiseOne(ctx_, 58, arg.c_str());
        // Of the 28 raises, 23 come from the loop, three from the longer, shorter and original
        // texts, and two from the changed one.
        EXPECT_EQ(ctx_->run->warnings - warnings, zel::kShownRepeats + 8) << n;
        rec_.errors.clear();
        zel::ReportHeldBackMessages(ctx_);
        ASSERT_EQ(rec_.errors.size(), 1u) << n;
        EXPECT_EQ(rec_.errors[0], "warning 58: 8 more not shown (28 in all), the last: value out of range for " + arg)
            << n;
    }
}

// A repeat only counted on one context is shown on another, and on a context made after the first
// is gone (which may take its place), as any first raise is.
TEST_F(Core, RaiseOneRepeatsKeepToTheirContext) {
    for (bool deleteFirst : {false, true}) {
        GlVar first = ZelAPI_CreatGlobalVar();
        zel::BeginRunMessages(first);
        // Two raises past the limit, so this context now only counts the message.
        for (int k = 0; k < zel::kShownRepeats + 2; ++k) zel::RaiseOne(first, 58, "X");
        if (deleteFirst) ZelAPI_DeleteGlobalVar(first);
        GlVar next = ZelAPI_CreatGlobalVar();
        zel::BeginRunMessages(next);
        int warnings = next->run->warnings;
        rec_.errors.clear();
        // With both contexts alive the raises alternate, so each one on the new context directly
        // follows the same argument on the other. Exactly three messages may appear, all from the
        // new context.
        for (int k = 0; k < 3; ++k) {
            if (!deleteFirst) zel::RaiseOne(first, 58, "X");  // counted only
            zel::RaiseOne(next, 58, "X");
        }
        EXPECT_EQ(rec_.errors.size(), 3u) << deleteFirst;
        EXPECT_EQ(next->run->warnings - warnings, 3) << deleteFirst;
        ZelAPI_DeleteGlobalVar(next);
        // In the other pass the first context is already gone and must not be deleted twice.
        if (!deleteFirst) ZelAPI_DeleteGlobalVar(first);
    }
}

TEST_F(Core, LanguageTextsAndFilters) {
    EXPECT_STREQ(ZelAPI_LangGetString(1105), "All Files");
    const fs::path lng = dir_ / "lng";
    fs::create_directories(lng);
    // Mixes a CRLF line, a line without a number and a plain LF line; the carriage return must not
    // end up in the text. The stream is a temporary, closed at the end of the statement, so the
    // file is complete before the engine reads it.
    std::ofstream(lng / "zel_1.txt") << "1105=Tous les fichiers\r\nbad line\n1106=Ouvrir\n";
    ZelMfg* m = ZelAPI_Get_Mfg();
    std::string folder = lng.string() + "/";
    ZelAPI_POST_SetLngDir(folder.c_str());
    ZelAPI_POST_SetLanguageInp(1);
    EXPECT_STREQ(ZelAPI_LangGetString(1105), "Tous les fichiers");
    EXPECT_STREQ(ZelAPI_LangGetString(1104), "Post Projects") << "missing numbers stay English";
    // Number 0 brings back the English texts although the folder is still set.
    ZelAPI_POST_SetLanguageInp(0);
    EXPECT_STREQ(ZelAPI_LangGetString(1105), "All Files");
    ZelAPI_POST_FreeLngDir();
    EXPECT_EQ(m->LangDirectory, nullptr);
    // Each newline becomes a bar, the closing pair included.
    char filter[] = "Post Projects (*.lib)\n*.lib\nAll Files (*.*)\n*.*\n\n";
    EXPECT_STREQ(ZelAPI_POST_LangFlDiag(filter), "Post Projects (*.lib)|*.lib|All Files (*.*)|*.*||");
}

TEST_F(Core, BuffersAndInitial) {
    ZelAPI_POST_SetBuffer1(ctx_, "xdg-open out.nc");
    EXPECT_STREQ(ZelAPI_POST_GetBuffer1(ctx_), "xdg-open out.nc");
    // The percent sign must come back unchanged, so the text may not be treated as a format.
    ZelAPI_POST_SetBuffer3("50% done");
    EXPECT_STREQ(ZelAPI_POST_GetBuffer3(), "50% done");
    EXPECT_EQ(ZelAPI_POST_GetBuffer2(), nullptr);
    // Gives the context a list and a pending break request, so the checks below show that the
    // initial call clears both while buffer 1 survives.
    ctx_->globalList = ZelAPI_POST_AddToList(nullptr, "GOTO/1");
    ctx_->debug->breakRequest = 1;
    EXPECT_EQ(ZelAPI_POST_Initial(ctx_, 0, nullptr), 1);
    EXPECT_EQ(ctx_->globalList, nullptr);
    EXPECT_EQ(ctx_->debug->breakRequest, 0);
    EXPECT_STREQ(ZelAPI_POST_GetBuffer1(ctx_), "xdg-open out.nc");
}

}  // namespace

namespace {

TEST_F(Core, SettingsGroupCopyFillsOnlyAnEmptyNewKey) {
    const fs::path file = dir_ / "zelcorp83" / "zeltestprog.ini";
    // No earlier step has made the folder, and the output stream would not create it.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[SOFTWARE\\Zelwerks\\ZelTestProg\\Preferences]\n\"CnfEdit\"=\"vi\"\n";
    // Both keys end in the same name, which in lower case is the name of the settings file, so the
    // old and the new group are looked for in one file.
    char oldKey[] = "SOFTWARE\\Zelwerks\\ZelTestProg";
    char newKey[] = "SOFTWARE\\Zelcorp 83\\ZelTestProg";
    EXPECT_EQ(ZelAPI_CopyRegistryKey(oldKey, newKey, 0), 1);
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("Zelcorp 83\\ZelTestProg\\Preferences"), std::string::npos) << all;
    // The first call has just filled the new key, so the same call now answers 0.
    EXPECT_EQ(ZelAPI_CopyRegistryKey(oldKey, newKey, 0), 0) << "the new key has entries: nothing copied";
}

}  // namespace
