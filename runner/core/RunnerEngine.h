// The runner's engine context and the engine calls of its command line and type lists.
#pragma once

#include "core/CldataTypes.h"
#include "core/CommandLine.h"

#include "zelapi.h"

namespace runner {

class RunnerEngine : public CommandLineEngine, public CldataEngine {
public:
    explicit RunnerEngine(GlVar context) : m_ctx(context) {}
    GlVar Context() const { return m_ctx; }

    void SetQcStatusFlag(int flag) override { ZelAPI_SetQcStatusFlag(flag, m_ctx); }
    void SetInterFile(const char* file) override { ZelAPI_SetInterFile(file, m_ctx); }
    void SetUserInter(const char* file) override { ZelAPI_SetUserInter(file, m_ctx); }
    void SetCldataInp(int type) override { ZelAPI_POST_SetCldataInp(m_ctx, type); }
    int GetCldataInp() override { return ZelAPI_POST_GetCldataInp(m_ctx); }
    void SetCldataInpNci(int kind) override { ZelAPI_POST_SetCldataInpNci(m_ctx, kind); }
    int GetCldataInpNci() override { return ZelAPI_POST_GetCldataInpNci(m_ctx); }
    int RunPost(const char* project, const char* input, const char* output, const char* list, int type,
                int view, int display) override {
        return ZelAPI_RunPost(project, input, output, list, nullptr, type, view, display, 0, m_ctx);
    }
    int RunRevPost(const char* project, const char* input, const char* output, int type, int view,
                   int display) override {
        return ZelAPI_RunRevPost(project, input, output, type, view, display, m_ctx);
    }
    int ErrorsReported() override { return m_ctx && m_ctx->run ? m_ctx->run->errors : 0; }

private:
    GlVar m_ctx;
};

} // namespace runner
