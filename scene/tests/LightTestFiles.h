// Definition-file helpers of the light, flare and text tests: a block is written as every writer writes
// it (scrambled), and read back from that file and from a plain copy of the same lines.
#pragma once

#include <functional>
#include <string>

#include "TestFiles.h"
#include "vexel/DefinitionText.h"

namespace lighttest {

inline void WriteDefinition(const std::string& path, const std::function<void(CArchive&)>& store) {
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&f, CArchive::store);
    store(ar);
    ar.Close();
    f.Close();
}

// Reads the file with a fresh codec state; a plain file's version line is taken first. Returns the
// first failure the reader recorded (empty when none); rest receives the lines left unread.
inline CString ReadDefinition(const std::string& path, const std::function<void(CArchive&)>& load,
                              std::string* rest = nullptr) {
    CFile f;
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    CString line;
    if (def.ReadLine(line) && line.Find("// Version:") != 0) def.PushBack(line);
    load(ar);
    if (rest) {
        rest->clear();
        while (ReadDefinitionLine(ar, line))
            *rest += std::string(line.GetString()) + "\n";
    }
    return def.Failure();
}

// The decoded lines of a written file under a plain version line.
inline std::string PlainCopy(const std::string& path) {
    std::string text = "// Version: 3.30\r\n";
    CFile f;
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CDefinitionFile def(ar);
    CString line;
    while (def.ReadLine(line))
        text += std::string(line.GetString()) + "\r\n";
    return text;
}

// A small one-channel ".bw" image that the texture reader accepts.
inline std::string LuminanceImage() {
    std::string s;
    auto put16 = [&](unsigned v) {
        s += static_cast<char>(v >> 8);
        s += static_cast<char>(v & 0xFF);
    };
    put16(474);
    s += '\0'; // stored verbatim
    s += '\x01';
    put16(2);
    put16(8);
    put16(8);
    put16(1);
    s.resize(512, '\0');
    s += std::string(64, '\x80');
    return s;
}

} // namespace lighttest
