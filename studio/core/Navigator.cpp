#include "core/Navigator.h"

#include "core/Services.h"

namespace quintar {

namespace {

struct Entry {
    int id;
    UINT text; // 0: the tool topic's label by machine type
    int startupForm;
};

constexpr Entry kPostTopics[] = {
    {1000, 34004, -1}, {1001, 34005, 0}, {1002, 34006, -1}, {1003, 152, 2},     {1004, 34007, -1},
    {1005, 34008, -1}, {1006, 0, -1},    {1007, 34011, -1}, {1008, 34012, -1},  {1009, 34013, -1},
    {1010, 34014, -1}, {1011, 153, 3},   {1012, 34015, 1},  {2000, 34016, -1},  {2001, 34017, -1},
    {2002, 34018, -1}, {2003, 34019, -1}, {2004, 34023, -1}, {2005, 34024, -1}, {3000, 34025, -1},
    {3001, 34020, -1}, {3002, 34021, -1}, {3003, 34022, -1},
};

constexpr Entry kEmulatorTopics[] = {
    {1000, 34004, -1}, {1001, 34007, -1}, {1002, 34008, -1}, {1003, 0, -1},     {1004, 34013, -1},
    {1005, 34012, -1}, {2000, 34016, -1}, {2001, 34019, -1}, {2002, 34023, -1}, {2003, 3, -1},
    {2004, 4, -1},     {3000, 34025, -1}, {3001, 34020, -1}, {3002, 34021, -1}, {3003, 34022, -1},
    {4000, 167, -1},   {4001, 168, -1},   {4002, 169, -1},
};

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
    if (it == m_openers.end() || !it->second) return false;
    it->second();
    return true;
}

int TopicOpenerKey(int emulatorMode, int topic) { return emulatorMode ? 100000 + topic : topic; }

bool OpenNavigatorTopic(const NavigatorRow* selected, int emulatorMode, const DialogOpeners& openers,
                        const std::function<void(int form)>& setStartupForm) {
    if (!selected || IsGroup(selected->id)) return false;
    const Entry* e = emulatorMode ? Find(kEmulatorTopics, selected->id) : Find(kPostTopics, selected->id);
    if (!e) return false;
    const int key = TopicOpenerKey(emulatorMode, e->id);
    if (!openers.Has(key)) return false;
    if (e->startupForm >= 0 && setStartupForm) setStartupForm(e->startupForm);
    return openers.Open(key);
}

} // namespace quintar
