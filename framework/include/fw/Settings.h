// The settings store in place of the registry: keys addressed by their registry paths
// ("SOFTWARE\Zelcorp 83\Quintar\Preferences") holding DWORD and text values, kept in one INI file per
// program under $XDG_CONFIG_HOME/zelcorp83/ (~/.config/zelcorp83/ when the variable is not set).
//
// File form: one group per key, named by the key path; one line per value.
//   [SOFTWARE\Zelcorp 83\Quintar\Preferences]
//   "NumDecimals"=dword:00000005
//   "HomeDirectory"="C:\\Posts\\"
// Texts are quoted with the escapes \\ \" \n \r \t \xHH; bytes from 0x80 up are written as they are.
// Key paths and value names are compared without regard to ASCII case, as the registry does; leading,
// trailing and doubled backslashes of a path are ignored.
//
// A damaged file (a line that is neither a group, a value, a comment nor blank) loses only its broken
// lines: everything else is read, the damage is traced, and before the store first rewrites the file the
// damaged original is kept beside it as "<file>.damaged". A file that exists but cannot be read is never
// overwritten.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

namespace fw {

class SettingsStore {
public:
    // Reads the file when it exists; a missing file is an empty store.
    explicit SettingsStore(const CString& filePath);
    // Writes pending changes.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // "<config folder>/zelcorp83/<program name in lower case>.ini".
    static CString DefaultFilePath(const char* programName);

    const CString& GetFilePath() const { return m_filePath; }

    // A key exists when it was created or holds values, or when one of its subkeys exists.
    bool KeyExists(const char* keyPath) const;
    // Creates the key (its parents exist implicitly); true also when it existed. False for an empty path.
    bool CreateKey(const char* keyPath);
    // Value writes stay in memory until Flush (a SettingsKey flushes when it closes, the store when it
    // is destroyed); the two tree operations below write the file at once.

    // Deletes the key with all its subkeys and values; false when nothing existed.
    bool DeleteKeyTree(const char* keyPath);
    // Copies the key tree at fromPath into toPath. A value that already exists at the target keeps its
    // target value: the target is the newer key, so the copy only fills in what it lacks. Subkeys are
    // copied by the same rule. False when the source key does not exist.
    bool CopyKeyTree(const char* fromPath, const char* toPath);

    // False when the key or value is missing or the value is a text.
    bool QueryDWORD(const char* keyPath, const char* name, DWORD& value) const;
    // False when the key or value is missing, the value is a DWORD, or maxBytes is not 0 and the text
    // with its terminating zero needs more than maxBytes bytes. value is unchanged on failure.
    bool QueryString(const char* keyPath, const char* name, CString& value, size_t maxBytes = 0) const;
    // The key is created when missing. False for an empty key path or a null name.
    bool SetDWORD(const char* keyPath, const char* name, DWORD value);
    bool SetString(const char* keyPath, const char* name, const char* value);

    // Writes the file (temporary file in the same folder, renamed over it) when something changed.
    // False when it could not be written; the changes stay in memory for the next try.
    bool Flush();
    bool IsModified() const { return m_modified; }
    // Lines of the file that could not be read.
    int GetDamagedLineCount() const { return m_damagedLines; }

private:
    struct Value {
        std::string name;
        bool isDword = false;
        DWORD dword = 0;
        std::string text;
    };
    struct Group {
        std::string path;
        std::vector<Value> values;
    };

    void Load();
    std::string Serialize() const;
    Group* FindGroup(const std::string& path);
    const Group* FindGroup(const std::string& path) const;
    Group& FindOrAddGroup(const std::string& path);
    const Value* FindValue(const char* keyPath, const char* name) const;
    bool SetValue(const char* keyPath, const char* name, const Value& value);

    CString m_filePath;
    std::vector<Group> m_groups;
    bool m_modified = false;
    bool m_unreadable = false; // the file exists but could not be read: never overwrite it
    int m_damagedLines = 0;
    std::string m_damagedOriginal; // bytes of a damaged file, kept aside before the first rewrite
};

// The store of the running program. Its file is that of the program name set with
// SetSettingsProgramName, or of the executable's name while none is set. The reference stays valid
// until the program name changes; SettingsKey and CAppProfile look the store up at every call.
SettingsStore& Settings();
// Flushes the current store and opens the file of that program.
void SetSettingsProgramName(const char* programName);
CString GetSettingsProgramName();

// An open key, the registry key handle of the code that reads and writes settings.
// Changes are written to the file when the key is closed (or destroyed).
class SettingsKey {
public:
    SettingsKey() = default;
    // Works on that store instead of the program's.
    explicit SettingsKey(SettingsStore& store) : m_store(&store) {}
    ~SettingsKey() { Close(); }
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // Opens an existing key; false when it does not exist.
    bool Open(const char* keyPath);
    bool Open(const SettingsKey& parent, const char* subKey);
    // Opens the key, creating it when missing.
    bool Create(const char* keyPath);
    bool Create(const SettingsKey& parent, const char* subKey);
    void Close();
    bool IsOpen() const { return m_open; }
    const CString& GetPath() const { return m_path; }

    // As SettingsStore; false also when the key is not open.
    bool QueryDWORDValue(const char* name, DWORD& value) const;
    bool QueryStringValue(const char* name, CString& value, size_t maxBytes = 0) const;
    bool SetDWORDValue(const char* name, DWORD value);
    bool SetStringValue(const char* name, const char* value);

private:
    SettingsStore& Store() const;

    SettingsStore* m_store = nullptr;
    CString m_path;
    bool m_open = false;
    bool m_written = false;
};

} // namespace fw
