// What the diamond-square fills of the terrain and the cloud layer share.
#pragma once

#include "fw/Rand.h"

namespace vexel {
// A value between low and high from the next 15-bit result of the process-wide generator.
inline double SceneryRandom(double low, double high) {
    return static_cast<double>(fw::Rand() & 0x7FFF) / 32767 * (high - low) + low;
}
// 1 when exactly one of the 32 bits of n is set.
inline int IsPowerOfTwo(int n) {
    const unsigned u = static_cast<unsigned>(n);
    return u != 0 && (u & (u - 1)) == 0 ? 1 : 0;
}
} // namespace vexel
