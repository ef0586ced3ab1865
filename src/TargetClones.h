/*
 * Copyright 2026 Ormix developers
 */
#pragma once

// Hot pixel loops are compiled twice on x86-64 Linux, for AVX2 (twice the vector width of the SSE2 baseline)
// and for the baseline; the dynamic loader picks the variant once, at load time (an ifunc).
// ORMIX_VECTOR_CLONES marks a plain function, ORMIX_VECTOR_CLONES_TEMPLATE a function template (Clang does not
// multiversion templates). Not under ThreadSanitizer, whose runtime is not ready when ifunc resolvers run.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORMIX_NO_TARGET_CLONES
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ORMIX_NO_TARGET_CLONES
#endif

#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && !defined(ORMIX_NO_TARGET_CLONES)
#define ORMIX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#if defined(__clang__)
#define ORMIX_VECTOR_CLONES_TEMPLATE
#else
#define ORMIX_VECTOR_CLONES_TEMPLATE ORMIX_VECTOR_CLONES
#endif
#else
#define ORMIX_VECTOR_CLONES
#define ORMIX_VECTOR_CLONES_TEMPLATE
#endif
