// Two projects loaded into the run's contexts, a recording printer bound to the run, and helpers
// that read the recorded rows without the highlight markup.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RecordingReportPrinter.h"
#include "compare/CompareRun.h"
#include "zelapi.h"
#include "zelrec.h"

namespace tamrel::testing {

// A cell as a reader sees it: the character markup of the highlighting removed.
inline std::string Plain(const std::string& cell) {
    std::string out;
    for (size_t i = 0; i < cell.size();) {
        if (cell.compare(i, 13, "<FONT COLOR=#") == 0) {
            i = cell.find('>', i);
            i = i == std::string::npos ? cell.size() : i + 1;
        } else if (cell.compare(i, 7, "<FONT/>") == 0) {
            i += 7;
        } else if (cell.compare(i, 6, "&nbsp;") == 0) {
            out += ' ';
            i += 6;
        } else {
            out += cell[i++];
        }
    }
    return out;
}

inline std::vector<std::string> Plain(const std::vector<std::string>& cells) {
    std::vector<std::string> out;
    for (const std::string& c : cells)
        out.push_back(Plain(c));
    return out;
}

using Rows = std::vector<std::vector<std::string>>;

// Binds fresh contexts and a recording printer to the run state; restores the state afterwards.
class RecordRun {
public:
    RecordRun() : m_saved(RunState()) {
        CompareRunState& s = RunState();
        s.options = CompareOptions{};
        s.noDifferences = true;
        s.lineCounters = {};
        s.report = m_report = ZelAPI_CreatGlobalVar();
        s.lib1 = m_lib1 = ZelAPI_CreatGlobalVar();
        s.lib2 = m_lib2 = ZelAPI_CreatGlobalVar();
        m_printer = new RecordingReportPrinter();
    }
    ~RecordRun() {
        delete m_printer;
        ZelAPI_DeleteGlobalVar(m_report);
        ZelAPI_DeleteGlobalVar(m_lib1);
        ZelAPI_DeleteGlobalVar(m_lib2);
        RunState() = m_saved;
    }
    RecordRun(const RecordRun&) = delete;
    RecordRun& operator=(const RecordRun&) = delete;

    static std::string Data(const char* name) {
        return std::string(ZEL_COMPARE_TESTDATA) + "/records/" + name;
    }
    bool Load(const char* lib1, const char* lib2) {
        return ZelAPI_LoadProject(Data(lib1).c_str(), m_lib1) != 0 &&
               ZelAPI_LoadProject(Data(lib2).c_str(), m_lib2) != 0;
    }

    // Loads two projects given as the text of their files (a "[project]" record is put first).
    bool LoadTexts(const std::string& lib1, const std::string& lib2) {
        char folder[] = "/tmp/tamrel-records-XXXXXX";
        if (!mkdtemp(folder)) return false;
        bool ok = true;
        const std::string texts[2] = {lib1, lib2};
        GlVar contexts[2] = {m_lib1, m_lib2};
        for (int k = 0; k < 2; ++k) {
            const std::string path = std::string(folder) + (k ? "/lib2.prj" : "/lib1.prj");
            FILE* f = std::fopen(path.c_str(), "w");
            if (!f) return false;
            std::fprintf(f, "#ZELPROJECT 1.0\n\n[project]\nkind = post\nname = \"p%d\"\n\n%s", k + 1,
                         texts[k].c_str());
            std::fclose(f);
            ok = ok && ZelAPI_LoadProject(path.c_str(), contexts[k]) != 0;
            std::remove(path.c_str());
        }
        rmdir(folder);
        return ok;
    }

    GlVar Lib1() const { return m_lib1; }
    GlVar Lib2() const { return m_lib2; }
    RecordingReportPrinter& Printer() { return *m_printer; }

    // The rows of the printed table of that title (markup removed); fails when it was not printed.
    Rows PrintedRows(const std::string& title) const {
        for (const auto& t : m_printer->Tables())
            if (t.title == title && t.printed) {
                Rows rows;
                for (const auto& r : t.rows)
                    rows.push_back(Plain(r));
                return rows;
            }
        ADD_FAILURE() << "table not printed: " << title;
        return {};
    }
    bool Printed(const std::string& title) const {
        for (const auto& t : m_printer->Tables())
            if (t.title == title && t.printed) return true;
        return false;
    }
    std::vector<std::string> PrintedTitles() const {
        std::vector<std::string> titles;
        for (const auto& t : m_printer->Tables())
            if (t.printed) titles.push_back(t.title);
        return titles;
    }
    // Every table made is freed again.
    bool AllFreed() const {
        for (const auto& t : m_printer->Tables())
            if (!t.freed) return false;
        return true;
    }

private:
    CompareRunState m_saved;
    GlVar m_report = nullptr, m_lib1 = nullptr, m_lib2 = nullptr;
    RecordingReportPrinter* m_printer = nullptr;
};

// Engine texts for records built in a test (the engine frees them with free()).
inline char* Dup(const char* s) {
    return s ? strdup(s) : nullptr;
}

template <class R> R* NewRec() {
    return static_cast<R*>(std::calloc(1, sizeof(R)));
}

// Appends a record to a doubly linked list whose head is kept in head.
template <class R> R* Link(R*& head, R* r) {
    if (!head) {
        head = r;
        return r;
    }
    R* last = head;
    while (last->next)
        last = last->next;
    last->next = r;
    r->prev = last;
    return r;
}

} // namespace tamrel::testing
