// What the library told the tests: its messages, bound for the life of the recorder.
#pragma once

#include <string>
#include <vector>

#include "corvane/ZelDtk.h"

namespace corvane::test {

// Messages as "box:text|caption" or "line:text".
class MessageRecorder {
public:
    MessageRecorder() : m_previous(ZelDtkSetMessageHook(Hook)) { Messages().clear(); }
    ~MessageRecorder() { ZelDtkSetMessageHook(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void Hook(int kind, const char* text, const char* caption) {
        Messages().push_back(std::string(kind == ZELDTK_MESSAGE_BOX ? "box:" : "line:") + text +
                             (caption ? std::string("|") + caption : std::string()));
    }
    ZelDtkMessageHook m_previous;
};

// The records of a STEP read's callbacks; each returned record names its node as the parent, so
// that every record knows the node whose record came in as its context.
struct SeenNode {
    StepCallbackData_s record;
    std::string context; // "" at the top
};

inline std::vector<SeenNode>& SeenNodes() {
    static std::vector<SeenNode> seen;
    return seen;
}

inline StepCallbackData_s RecordNode(StepCallbackData_s record) {
    auto& seen = SeenNodes();
    const size_t parent = reinterpret_cast<size_t>(record.parent);
    seen.push_back({record, parent && parent <= seen.size() ? seen[parent - 1].record.name : std::string()});
    record.parent = reinterpret_cast<void*>(seen.size());
    return record;
}

} // namespace corvane::test
