// Engine streams and the atomic file writer.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/text.h"
#include "zelrec.h"

namespace zel {

// Writes a file through a temporary file in the same folder that is renamed over the target on
// Commit, so a failed write never damages the old file.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // an uncommitted file is discarded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // keepOld: the temporary file starts as a copy of the existing file (append mode).
    bool Open(const std::string& path, bool keepOld = false);
    bool Write(const char* data, size_t n) {
        if (f_ && !failed_ && n <= kWriteBuffer - used_) {
            if (n) std::memcpy(buf_.get() + used_, data, n);
            used_ += n;
            return true;
        }
        return WriteMore(data, n);
    }
    bool Write(const std::string& s) { return Write(s.data(), s.size()); }
    // Write of data and then the byte end, as one; a text of up to 32 bytes is copied without a
    // call.
    [[gnu::always_inline]] bool WriteLine(const char* data, size_t n, char end) {
        if (WriteLineHere(data, n, end)) return true;
        bool ok = Write(data, n);
        return Put(end) && ok;
    }
    // WriteLine's quick way alone: false, nothing written, when the buffer lacks the room.
    [[gnu::always_inline]] bool WriteLineHere(const char* data, size_t n, char end) {
        if (!f_ || failed_ || n >= kWriteBuffer - used_) return false;
        char* t = buf_.get() + used_;
        if (n > 32)
            std::memcpy(t, data, n);
        else
            CopyShortBytes(t, data, n);
        t[n] = end;
        used_ += n + 1;
        return true;
    }
    // Room for a line of at most most bytes at the end of the buffer, the buffer handed to the file
    // first when it lacks it; null when the file takes no more (closed, failed) or the line is longer
    // than the buffer. The line written there is ended by EndLineHere before anything else is written.
    [[gnu::always_inline]] char* LineRoom(size_t most) {
        if (f_ && !failed_ && most <= kWriteBuffer - used_) return buf_.get() + used_;
        return LineRoomFlushed(most);
    }
    // The line of n bytes written at LineRoom's place, then the byte end.
    void EndLineHere(size_t n, char end) {
        buf_[used_ + n] = end;
        used_ += n + 1;
    }
    bool Put(char c) {
        if (f_ && !failed_ && used_ < kWriteBuffer) {
            buf_[used_++] = c;
            return true;
        }
        return WriteMore(&c, 1);
    }
    // Flushes, syncs and renames; false (old file intact) when any write failed.
    bool Commit();
    void Discard();
    bool IsOpen() const { return f_ != nullptr; }
    bool Failed() const { return failed_; }
    const std::string& Path() const { return path_; }

private:
    static constexpr size_t kWriteBuffer = 1u << 16;
    // Writes are gathered in buf_ and handed to the file in large pieces.
    bool Flush();
    bool WriteMore(const char* data, size_t n);
    char* LineRoomFlushed(size_t most);

    std::string path_, tmp_;
    FILE* f_ = nullptr;
    bool failed_ = false;
    std::unique_ptr<char[]> buf_;
    size_t used_ = 0;
};

}  // namespace zel

struct ZelStream {
    std::string key;  // path as opened, native separators
    void* owner = nullptr;
    bool reading = false;
    FILE* in = nullptr;
    zel::AtomicFile out;
};

namespace zel {

// Opens (or returns the open) stream on path for owner. Mode "w" creates or empties the file,
// "a" appends, "r" reads. Null when the file cannot be opened.
ZelStream* StreamOpen(void* owner, const char* path, const char* mode);
ZelStream* StreamFind(const char* path);
// StreamWrite past its quick way.
bool StreamWriteMore(ZelStream* s, const char* text, size_t n, const char* lineEnd);
// Writes text, then lineEnd when given. False when the stream cannot be written. A text and a
// one-byte line end that fit the buffer are copied in line.
[[gnu::always_inline]] inline bool StreamWrite(ZelStream* s, const char* text, size_t n, const char* lineEnd) {
    if (s && !s->reading && text && lineEnd && lineEnd[0] && !lineEnd[1] && s->out.WriteLineHere(text, n, *lineEnd))
        return true;
    return StreamWriteMore(s, text, n, lineEnd);
}
// Room for a line of at most most bytes that StreamEndLine then writes with lineEnd, in the stream's
// buffer; null when the stream cannot take it so (reading, a line end other than one byte, no room).
[[gnu::always_inline]] inline char* StreamLineRoom(ZelStream* s, size_t most, const char* lineEnd) {
    if (!s || s->reading || !lineEnd[0] || lineEnd[1]) return nullptr;
    return s->out.LineRoom(most);
}
// The line of n bytes written at StreamLineRoom's place, then its line end.
inline void StreamEndLine(ZelStream* s, size_t n, const char* lineEnd) { s->out.EndLineHere(n, *lineEnd); }
// Closes and commits; false when it was not open or a write failed (the old file is then kept).
bool StreamClose(const char* path);
bool StreamCloseHandle(ZelStream* s);
// Closes without committing: what was written is dropped and the old file is kept.
bool StreamDiscard(ZelStream* s);
// Closes every stream of owner (its writes are committed).
void StreamCloseAll(void* owner);
// Called with every stream just before it is freed, so that holders of the pointer can forget it.
void SetStreamCloseObserver(void (*observer)(ZelStream*));
// Line count of a file, 0 when it cannot be read.
int FileLineCount(const char* path);

}  // namespace zel
