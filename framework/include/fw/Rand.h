// The 15-bit linear congruential generator of the original platform, so that stored seeds rebuild
// the same shapes: state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr int kRandMax = 0x7FFF;

// One process-wide stream; the state is 1 until SRand is called.
void SRand(unsigned int seed);
int Rand();

// A private stream with the same algorithm.
class RandGenerator {
public:
    explicit RandGenerator(unsigned int seed = 1) : m_state(seed) {}
    void Seed(unsigned int seed) { m_state = seed; }
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t m_state;
};

} // namespace fw
