/*
 * Buffers writes into temporary files that replace their targets on commit, and keeps the list of
 * open streams. Written bytes gather in the buffer, spill to the temporary file when no more fit,
 * and reach the target only through Commit. StreamOpen lists a stream under its native path;
 * closing one tells the observer, finishes the file and frees the stream. Once a write fails,
 * failed_ makes later writes and Commit fail until the next Open.
 */
#include "base/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/paths.h"
#include "fw/File.h"
#include "fw/Paths.h"

namespace zel {

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const std::string& path, bool keepOld) {
    Discard();
    failed_ = false;
    path_ = path;
    if (fw::GetFileNamePart(path.c_str()).IsEmpty()) return false;
    // The new file keeps the old one's permissions; a new file gets the usual ones.
    mode_t mode;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is cleared and put straight back; a mask
        // of 022 gives mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // Unnamed until Commit where the file system allows: a write killed midway leaves nothing.
    int fd = fw::OpenSaveFile(path, mode, tmp_);
    if (fd < 0) return false;
    f_ = ::fdopen(fd, "wb");
    if (!f_) {
        ::close(fd);
        fw::DropSaveFile(tmp_);
        return false;
    }
    if (!buf_) buf_.reset(new char[kWriteBuffer]);
    used_ = 0;
    if (keepOld) {
        if (FILE* old = std::fopen(path.c_str(), "rb")) {
            char buf[65536];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, old)) > 0) Write(buf, n);
            // Open still returns true after a broken copy; failed_ then makes Commit refuse, so
            // the old file is kept.
            if (std::ferror(old)) failed_ = true;
            std::fclose(old);
        }
    }
    return true;
}

bool AtomicFile::Flush() {
    if (used_ && !failed_ && std::fwrite(buf_.get(), 1, used_, f_) != used_) failed_ = true;
    used_ = 0;
    return !failed_;
}

bool AtomicFile::WriteMore(const char* data, size_t n) {
    if (!f_ || failed_) return false;
    // Earlier bytes go out first to keep the order. With 65000 bytes held, a 1000-byte text does
    // not fit in the 536 left, so the 65000 are handed on and the text starts the emptied buffer.
    if (!Flush()) return false;
    if (n >= kWriteBuffer) {
        if (std::fwrite(data, 1, n, f_) != n) failed_ = true;
        return !failed_;
    }
    std::memcpy(buf_.get(), data, n);
    used_ = n;
    return true;
}

char* AtomicFile::LineRoomFlushed(size_t most) {
    if (!f_ || failed_ || most > kWriteBuffer || !Flush()) return nullptr;
    return buf_.get();
}

bool AtomicFile::Commit() {
    if (!f_) return false;
    bool ok = Flush();
    if (std::fflush(f_) != 0) ok = false;
    // The data must be on disk before the new file takes the target's name, else a crash could
    // leave that name on incomplete contents.
    if (ok && ::fsync(::fileno(f_)) != 0) ok = false;
    if (ok && fw::PlaceSaveFile(::fileno(f_), tmp_, path_) != 0) ok = false;
    std::fclose(f_);
    f_ = nullptr;
    fw::DropSaveFile(tmp_);
    return ok;
}

// Bytes still in buf_ are dropped, not flushed. With f_ null, a later Commit returns false.
void AtomicFile::Discard() {
    used_ = 0;
    if (f_) {
        std::fclose(f_);
        f_ = nullptr;
    }
    fw::DropSaveFile(tmp_);
}

namespace {

std::list<std::unique_ptr<ZelStream>>& Streams() {
    // Each stream has its own allocation, so pointers handed out stay valid as the list changes.
    // Streams still open at normal exit are destroyed with the list, which discards their
    // uncommitted writes.
    static std::list<std::unique_ptr<ZelStream>> streams;
    return streams;
}

void (*g_closeObserver)(ZelStream*) = nullptr;

void Forget(ZelStream* s) {
    if (g_closeObserver) g_closeObserver(s);
}

std::string KeyOf(const char* path) { return fw::ToNativePath(path).GetString(); }

bool CloseStream(ZelStream* s) {
    bool ok = true;
    if (s->reading) {
        if (s->in) std::fclose(s->in);
        s->in = nullptr;
    } else {
        ok = s->out.Commit();
    }
    return ok;
}

bool EraseStream(ZelStream* s) {
    auto& all = Streams();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->get() == s) {
            // The observer runs while the stream is still whole. It must not close this stream
            // itself, as the iterator held here would dangle.
            Forget(s);
            bool ok = CloseStream(s);
            all.erase(it);
            return ok;
        }
    }
    return false;
}

}  // namespace

ZelStream* StreamFind(const char* path) {
    if (!path || !*path) return nullptr;
    std::string key = KeyOf(path);
    for (auto& s : Streams())
        if (s->key == key) return s.get();
    return nullptr;
}

ZelStream* StreamOpen(void* owner, const char* path, const char* mode) {
    if (!path || !*path) return nullptr;
    // One stream per path: a second open gets the stream already there, whatever owner and mode it
    // asks for.
    if (ZelStream* s = StreamFind(path)) return s;
    auto s = std::make_unique<ZelStream>();
    s->key = KeyOf(path);
    s->owner = owner;
    const char m = (mode && *mode) ? *mode : 'w';
    if (m == 'r') {
        s->reading = true;
        // Only reading falls back to a name in another case; writing uses the path as given.
        s->in = std::fopen(ResolveExisting(path).c_str(), "rb");
        if (!s->in) return nullptr;
    } else if (!s->out.Open(s->key, m == 'a')) {
        return nullptr;
    }
    Streams().push_back(std::move(s));
    return Streams().back().get();
}

bool StreamWriteMore(ZelStream* s, const char* text, size_t n, const char* lineEnd) {
    if (!s || s->reading) return false;
    if (text && lineEnd && lineEnd[0] && !lineEnd[1]) return s->out.WriteLine(text, n, *lineEnd);
    bool ok = s->out.Write(text ? text : "", text ? n : 0);
    if (lineEnd && *lineEnd) ok = (lineEnd[1] ? s->out.Write(lineEnd, std::strlen(lineEnd)) : s->out.Put(*lineEnd)) && ok;
    return ok;
}

bool StreamClose(const char* path) {
    ZelStream* s = StreamFind(path);
    return s ? EraseStream(s) : false;
}

bool StreamCloseHandle(ZelStream* s) { return s ? EraseStream(s) : false; }

bool StreamDiscard(ZelStream* s) {
    if (!s) return false;
    // Discarding first leaves nothing for the Commit inside EraseStream, which then returns false
    // without touching the target.
    if (!s->reading) s->out.Discard();
    EraseStream(s);
    return true;
}

void StreamCloseAll(void* owner) {
    auto& all = Streams();
    for (auto it = all.begin(); it != all.end();) {
        if ((*it)->owner == owner) {
            Forget(it->get());
            CloseStream(it->get());
            it = all.erase(it);
        } else {
            ++it;
        }
    }
}

void SetStreamCloseObserver(void (*observer)(ZelStream*)) { g_closeObserver = observer; }

namespace {

// The '\n' bytes of [p, end).
size_t CountNewlines(const char* p, const char* end) {
    size_t lines = 0;
#if defined(__SSE2__)
    // Sixteen bytes a step: each lane counts its matches down from zero (at most 255 steps), then
    // the lanes are summed. Four steps a turn while 64 bytes are left, then one.
    const __m128i nl = _mm_set1_epi8('\n');
    auto step = [&](__m128i counts, const char* at) {
        return _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), nl));
    };
    while (end - p >= 64) {
        __m128i counts = _mm_setzero_si128();
        // A lane gains up to 4 a turn, so 63 turns reach 252; a 64th could reach 256 and wrap to
        // 0.
        for (int turn = 0; turn < 63 && end - p >= 64; ++turn, p += 64)
            counts = step(step(step(step(counts, p), p + 16), p + 32), p + 48);
        // Adds up the eight lanes of each half; that is at most 8 * 252 = 2016, so 16 bits hold
        // each sum.
        __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        lines += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }
    while (end - p >= 16) {
        __m128i counts = _mm_setzero_si128();
        for (int step = 0; step < 255 && end - p >= 16; ++step, p += 16)
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), nl));
        __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        lines += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; p < end; ++p) lines += *p == '\n';
    return lines;
}

}  // namespace

int FileLineCount(const char* path) {
    if (!path || !*path) return 0;
    FILE* f = std::fopen(ResolveExisting(path).c_str(), "rb");
    if (!f) return 0;
    int lines = 0;
    // Starting from a newline makes an empty file count 0. An unended last line adds one: "a\nb"
    // holds one newline but gives 2.
    int last = '\n';
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        lines += static_cast<int>(CountNewlines(buf, buf + n));
        last = static_cast<unsigned char>(buf[n - 1]);
    }
    std::fclose(f);
    if (last != '\n') ++lines;
    return lines;
}

}  // namespace zel
