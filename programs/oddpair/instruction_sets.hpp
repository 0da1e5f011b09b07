// The instruction sets each of oddpair's wide paths needs, written once:
// as the compiler's target attribute takes them, for the functions of that
// path ([[gnu::target(BITLAB_SETS_AVX2)]]), and as the run-time check reads
// them (fast_paths.cpp), a comma between two names.
#pragma once

#define BITLAB_SETS_SSE2 "sse2"
#define BITLAB_SETS_AVX2 "avx2"
// The AVX-512 reader: its masks, compressions and byte permutations.
#define BITLAB_SETS_AVX512 "avx512f,avx512bw,avx512dq,avx512vbmi,avx512vbmi2,bmi2"
// The accumulators by bit matrices: GF(2) products of bytes (GFNI).
#define BITLAB_SETS_BIT_MATRICES "avx512f,avx512bw,avx512vbmi,gfni"
