/*
 * Keeps two fixed topic tables, one per mode, and turns them into checklist rows and into dialog
 * openings. NavigatorRows copies the table of the mode into rows. OpenNavigatorTopic takes a row's
 * id back to its entry and looks for an opener in the caller's registry. An id has a meaning only
 * together with the mode: 1001 is text 34005 in the post table and 34007 in the emulator table, so
 * rows must be opened in the mode they were built for.
 */
#include "core/Navigator.h"

#include "core/Services.h"

namespace quintar {

namespace {

struct Entry {
    int id;
    UINT text; // 0: the tool topic's label by machine type
    int startupForm;
    UINT command; // the frame command that opens the same editor, 0 for none
};

constexpr Entry kPostTopics[] = {
    {1000, 34004, -1, 0},     {1001, 34005, 0, 32779},  {1002, 34006, -1, 32859}, {1003, 152, 2, 34107},
    {1004, 34007, -1, 32784}, {1005, 34008, -1, 32785}, {1006, 0, -1, 34223},     {1007, 34011, -1, 32811},
    {1008, 34012, -1, 32808}, {1009, 34013, -1, 32842}, {1010, 34014, -1, 32782}, {1011, 153, 3, 34108},
    {1012, 34015, 1, 32780},  {2000, 34016, -1, 0},     {2001, 34017, -1, 32787}, {2002, 34018, -1, 32792},
    {2003, 34019, -1, 32788}, {2004, 34023, -1, 32789}, {2005, 34024, -1, 32815}, {3000, 34025, -1, 0},
    {3001, 34020, -1, 32796}, {3002, 34021, -1, 32797}, {3003, 34022, -1, 32798},
};

constexpr Entry kEmulatorTopics[] = {
    {1000, 34004, -1, 0},     {1001, 34007, -1, 32784}, {1002, 34008, -1, 32785}, {1003, 0, -1, 34223},
    {1004, 34013, -1, 32842}, {1005, 34012, -1, 32808}, {2000, 34016, -1, 0},     {2001, 34019, -1, 32788},
    {2002, 34023, -1, 32789}, {2003, 3, -1, 32869},     {2004, 4, -1, 32890},     {3000, 34025, -1, 0},
    {3001, 34020, -1, 32796}, {3002, 34021, -1, 32797}, {3003, 34022, -1, 32798}, {4000, 167, -1, 0},
    {4001, 168, -1, 0},       {4002, 169, -1, 0},
};

// Group ids are the multiples of 1000, so 2000 heads the list and 2001 is a topic below it. A new
// topic must not take such an id, or it could no longer be opened.
bool IsGroup(int id) { return id % 1000 == 0; }

template <size_t N>
const Entry* Find(const Entry (&table)[N], int id) {
    for (const Entry& e : table)
        if (e.id == id) return &e;
    return nullptr;
}

} // namespace

CString ToolTopicLabel(int machineType) {
    return LoadStudioString(machineType == 1 || machineType == 3 ? 34009 : 34010);
}

std::vector<NavigatorRow> NavigatorRows(int emulatorMode, int machineType) {
    std::vector<NavigatorRow> rows;
    auto add = [&](const Entry& e) {
        rows.push_back({e.id, e.text ? LoadStudioString(e.text) : ToolTopicLabel(machineType), IsGroup(e.id),
                        e.startupForm});
    };
    if (emulatorMode)
        for (const Entry& e : kEmulatorTopics) add(e);
    else
        for (const Entry& e : kPostTopics) add(e);
    return rows;
}

bool DialogOpeners::Open(int key) const {
    auto it = m_openers.find(key);
    // Calling an empty std::function throws, so an empty opener counts as not registered.
    if (it == m_openers.end() || !it->second) return false;
    it->second();
    return true;
}

// Topic 1001 of the emulator gets key 101001, which is clear of the post topics' ids and of the
// frame commands in the tables.
int TopicOpenerKey(int emulatorMode, int topic) { return emulatorMode ? 100000 + topic : topic; }

bool OpenNavigatorTopic(const NavigatorRow* selected, int emulatorMode, const DialogOpeners& openers,
                        const std::function<void(int form)>& setStartupForm) {
    if (!selected || IsGroup(selected->id)) return false;
    const Entry* e = emulatorMode ? Find(kEmulatorTopics, selected->id) : Find(kPostTopics, selected->id);
    if (!e) return false;
    // A topic's own editor, else the one its frame command opens: one registration (one shared
    // dialog) serves the ribbon and the checklist.
    int key = TopicOpenerKey(emulatorMode, e->id);
    // With nothing under 101001, emulator topic 1001 falls back to command 32784, the same command
    // as post topic 1004.
    if (!openers.Has(key)) key = static_cast<int>(e->command);
    if (key == 0 || !openers.Has(key)) return false;
    // The form is set before the opener runs, since the dialog may already need it when it opens;
    // entries with -1 leave the form alone.
    if (e->startupForm >= 0 && setStartupForm) setStartupForm(e->startupForm);
    return openers.Open(key);
}

} // namespace quintar
