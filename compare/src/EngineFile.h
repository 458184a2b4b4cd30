// A file written through an engine stream into a temporary file beside the target, put in place
// only when it is complete: a failed or stopped write leaves the old file as it was.
#pragma once

#include <string>

#include "zelapi.h"

namespace tamrel {

class EngineFileWriter {
public:
    // Opens the temporary file on ctx (engine messages off); Stream() is null when that failed.
    EngineFileWriter(GlVar ctx, std::string path);
    ~EngineFileWriter();
    EngineFileWriter(const EngineFileWriter&) = delete;
    EngineFileWriter& operator=(const EngineFileWriter&) = delete;

    ZelStream* Stream() const { return m_stream; }
    // Writes the text, then the line end when given; false once a write failed.
    bool Write(const char* text, const char* lineEnd);
    // Closes the file and renames it over the target; false when any step failed.
    bool Commit();

private:
    void Discard();
    GlVar m_ctx;
    std::string m_path, m_temp;
    ZelStream* m_stream = nullptr;
    bool m_ok = true;
};

} // namespace tamrel
