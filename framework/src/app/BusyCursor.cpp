#include "fw/BusyCursor.h"

#include <atomic>

namespace fw {
namespace {
std::atomic<BusyCursorHook*> g_hook{nullptr};
std::atomic<int> g_depth{0};

void Show(bool busy) {
    if (BusyCursorHook* hook = g_hook.load()) hook->ShowBusyCursor(busy);
}
} // namespace

BusyCursorHook* SetBusyCursorHook(BusyCursorHook* hook) {
    return g_hook.exchange(hook);
}

void BeginBusy() {
    if (g_depth.fetch_add(1) == 0) Show(true);
}

void EndBusy() {
    int depth = g_depth.load();
    while (depth > 0 && !g_depth.compare_exchange_weak(depth, depth - 1)) {
    }
    if (depth == 1) Show(false);
}

int BusyDepth() {
    return g_depth.load();
}

void RestoreBusyCursor() {
    if (g_depth.load() > 0) Show(true);
}

void ShowArrowCursor() {
    Show(false);
}

} // namespace fw
