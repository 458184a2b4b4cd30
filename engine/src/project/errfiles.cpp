/*
 * Reads message definitions from two text files into the context and appends new ones to its
 * message list. ReadErrorFiles runs ReadOne on the system file and then on the user file; ReadOne
 * takes each line through ParseRecord and either updates a known definition or calls
 * AppendMessage. The project's messages field points at the most recently appended node, so a
 * search first goes back to the list head.
 */
#include "project/errfiles.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "base/heap.h"
#include "base/lists.h"
#include "base/paths.h"
#include "base/text.h"
#include "core/messages.h"
#include "project/store.h"

namespace zel::project {

namespace {

constexpr int kFlagCount = 13;
constexpr int kMaxRecords = 10000;
constexpr size_t kMaxRecord = 4096;

// "id,text,f1,...,f13": the last 13 fields are the flags, the text everything between.
bool ParseRecord(const std::string& line, int& id, std::string& text, unsigned& flags) {
    std::vector<size_t> commas;
    for (size_t k = 0; k < line.size(); ++k)
        if (line[k] == ',') commas.push_back(k);
    // The flags are counted back from the end, so the text may itself hold commas. With 15 commas
    // the first flag starts after commas[2], and the text runs from commas[0] to there with
    // commas[1] inside it.
    if (commas.size() < kFlagCount + 1) return false;
    std::string num = line.substr(0, commas[0]);
    size_t b = num.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    num = num.substr(b);
    bool negative = !num.empty() && num[0] == '-';
    // Ten characters at most, sign included, and the bound of one thousand million below make the
    // value fit an int.
    if (!IsUnsignedInt(negative ? num.c_str() + 1 : num.c_str()) || num.size() > 10) return false;
    long v = std::atol(num.c_str());
    if (v < -1000000000L || v > 1000000000L) return false;
    size_t firstFlag = commas[commas.size() - kFlagCount];
    text = line.substr(commas[0] + 1, firstFlag - commas[0] - 1);
    // the writer puts three blanks before the flags
    while (!text.empty() && text.back() == ' ') text.pop_back();
    flags = 0;
    for (int f = 0; f < kFlagCount; ++f) {
        size_t from = commas[commas.size() - kFlagCount + f] + 1;
        size_t to = f + 1 < kFlagCount ? commas[commas.size() - kFlagCount + f + 1] : line.size();
        std::string field = line.substr(from, to - from);
        size_t s = field.find_first_not_of(' '), e = field.find_last_not_of(' ');
        field = s == std::string::npos ? std::string() : field.substr(s, e - s + 1);
        // Field f sets bit f: a 1 in the third field alone gives flags 4.
        if (field == "1") flags |= 1u << f;
        else if (field != "0") return false;
    }
    id = static_cast<int>(v);
    return true;
}

void ReadOne(GlVar ctx, const std::string& path, bool system) {
    std::ifstream in(ResolveExisting(path.c_str()), std::ios::binary);
    if (!in) return;
    std::string line;
    int lineNo = 0, records = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '*') continue;
        int id = 0;
        std::string text;
        unsigned flags = 0;
        if (line.size() > kMaxRecord || !ParseRecord(line, id, text, flags)) {
            Raise(ctx, kMsgFileDamaged, {path + " line " + std::to_string(lineNo)});
            continue;
        }
        // Damaged lines do not count towards the limit; the 10001st good record ends the reading
        // of this file.
        if (++records > kMaxRecords) {
            Raise(ctx, kMsgFileDamaged, {path + " line " + std::to_string(lineNo) + ": too many records"});
            return;
        }
        if (system) flags |= ZMSG_SYSTEM;
        ZelMessage* known = nullptr;
        // An id is looked up among definitions with the same ZMSG_SYSTEM state, so a user record
        // leaves a system message with that id alone.
        for (ZelMessage* m = ZelListHead(ctx->prj->messages); m && !known; m = m->next)
            if (m->id == id && ((m->flags & ZMSG_SYSTEM) != 0) == system) known = m;
        if (known) {
            TextAssign(known->text, text.c_str());
            known->flags = flags;
        } else {
            AppendMessage(ctx, id, text.c_str(), flags);
        }
    }
}

}  // namespace

ZelMessage* AppendMessage(GlVar ctx, int id, const char* text, unsigned flags) {
    StoreState::Of(ctx);
    ZelMessage* m = NewRecord<ZelMessage>();
    try {
        m->text = TextDup(text ? text : "");
    } catch (...) {
        // The record is not linked yet, so freeing it here leaves the list untouched.
        std::free(m);
        throw;
    }
    m->id = id;
    m->flags = flags;
    ZelMessage* recent = ctx->prj->messages;
    if (recent) {
        m->prev = recent;
        m->next = recent->next;
        if (recent->next) recent->next->prev = m;
        recent->next = m;
    }
    ctx->prj->messages = m;
    return m;
}

void ReadErrorFiles(GlVar ctx, const std::string& folder) {
    std::string f = folder;
    if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
    ReadOne(ctx, f + "system.err", true);
    ReadOne(ctx, f + "user.err", false);
}

}  // namespace zel::project
