/*
 * Issues vzeroupper only where the processor reports AVX, which is checked once at start-up; other
 * architectures get an empty function.
 */
#include "platform/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zeroUpper() { _mm256_zeroupper(); }

const bool hasAvx = __builtin_cpu_supports("avx");

} // namespace

void VectorState::ClearUpper()
{
    if (hasAvx)
        zeroUpper();
}

#else

void VectorState::ClearUpper() {}

#endif
