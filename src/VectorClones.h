/*
 * Copyright 2026 Ormix developers
 */
#pragma once

// ORMIX_VECTOR_CLONES marks a hot loop function to be compiled twice on x86-64 Linux, for AVX2 (twice the vector
// width) and for the baseline, with the variant picked at load time. ORMIX_VECTOR_CLONES_TEMPLATE does the same
// for function templates, which clang does not multiversion yet.
//
// ThreadSanitizer instruments the load-time resolver of the clones, which then crashes while the library is
// loaded, so there are no clones under it.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORMIX_NO_VECTOR_CLONES
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ORMIX_NO_VECTOR_CLONES
#endif

#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && !defined(ORMIX_NO_VECTOR_CLONES)
#define ORMIX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#if !defined(__clang__)
#define ORMIX_VECTOR_CLONES_TEMPLATE ORMIX_VECTOR_CLONES
#endif
#else
#define ORMIX_VECTOR_CLONES
#endif

#ifndef ORMIX_VECTOR_CLONES_TEMPLATE
#define ORMIX_VECTOR_CLONES_TEMPLATE
#endif
