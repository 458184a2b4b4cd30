// Definition-line codec of the scene library's definition files and the machine model files.
//
// Every line a writer produces is stored as a ten-character prefix followed by the scrambled text:
//   position 0     first check character
//   positions 1-5  checksum of the scrambled bytes, modulo 100000, five digits
//   positions 6-8  stored form of the line key, three digits
//   position 9     second check character
// Printable bytes (32..126) are scrambled within that range, bytes 128..255 within theirs; control
// bytes stay, so a stored line never gains a line end. Tabs become four blanks before scrambling.
// A file whose first line (the first line seen after a reset) begins "// Version:" is plain text.
//
// The scrambler is obfuscation only: it has no secret and its checksum is never verified.
#pragma once

#include <cstddef>
#include <string>

// Reading state of one file. Readers that keep their own state can read several files at once
// (a world file and the material file it names).
struct DefinitionLineReadState {
    bool firstLinePending = true;
    bool plainFile = false;
};

// Replaces the text by its stored form (line end not included).
void ScrambleDefinitionLine(std::string& text);
// Replaces a stored line (as read, without its line end) by its text and updates the state.
void UnscrambleDefinitionLine(std::string& text, DefinitionLineReadState& state);
// The same on the length bytes at text, decoded in place; returns the length of the text.
std::size_t UnscrambleDefinitionLine(char* text, std::size_t length, DefinitionLineReadState& state);
// The same from the length stored bytes at stored into out, which is either stored itself or storage
// of length + 16 bytes that does not overlap it (bytes after the text are scratch); returns the
// length of the text.
std::size_t UnscrambleDefinitionLine(const char* stored, std::size_t length, char* out,
                                     DefinitionLineReadState& state);
// The stored line that begins at in, up to the first "\n" in [in, end) (one must lie there; a "\r"
// before it is no part of the line), decoded into out, which has room for end - in + 16 bytes and does
// not overlap the input; next is set past the "\n". Returns the length of the text.
std::size_t UnscrambleDefinitionLine(const char* in, const char* end, char* out, const char*& next,
                                     DefinitionLineReadState& state);
// True, with next set past the line, when the stored line at in (as the decoder above takes it)
// holds just the one printable byte text; false, nothing changed, for any other line (which the
// decoder then reads as ever). The state is unchanged either way.
bool PassOneByteDefinitionLine(const char* in, const char* end, char text, const char*& next,
                               const DefinitionLineReadState& state);
// The same with the library-wide reading state.
void UnscrambleDefinitionLine(std::string& text);
// Library-wide reading state: first line pending, not plain.
void ResetDefinitionLineCodec();
// 1 when the library-wide state has seen a plain first line, else 0.
int IsPlainDefinitionFile();
