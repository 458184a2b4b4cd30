/*
 * Produces pseudo-random ints from 0 to 32767 with a linear congruential generator whose state is
 * shared by all threads.
 */
#include "fw/Rand.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> g_state{1};
}

void fw::SRand(unsigned int seed) {
    g_state.store(seed, std::memory_order_relaxed);
}

int fw::Rand() {
    std::uint32_t state = g_state.load(std::memory_order_relaxed);
    std::uint32_t next;
    do {
        // A failed exchange reloads state, so next is recomputed here. From state 1, next is
        // 2745024 and the result is 41.
        next = state * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}
