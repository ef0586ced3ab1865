// ECI conversion engine: UTF-8 to and from the byte encodings named by AIM ECI numbers.
//
// Stateless and thread-safe: all tables are constant data, nothing is allocated, the caller provides the output
// buffer. No terminating zero is ever written. Every function checks the ECI first (ZUECI_ERROR_INVALID_ECI),
// then its pointer and length arguments (ZUECI_ERROR_INVALID_ARGS). On an error return the written length is not
// set and the destination content is unspecified.
//
// Supported ECIs: 0 and 2 code page 437; 1 and 3 ISO/IEC 8859-1; 4..13 and 15..18 ISO/IEC 8859 parts 2..11 and
// 13..16 (ECI n is part n - 2); 20 Shift JIS; 21 Windows-1250; 22 Windows-1251; 23 Windows-1252;
// 24 Windows-1256; 25 UTF-16BE; 26 UTF-8; 27 ASCII; 28 Big5; 29 GB 2312 (EUC-CN); 30 KS X 1001 (EUC-KR);
// 31 GBK; 32 GB 18030 (2022 edition); 33 UTF-16LE; 34 UTF-32BE; 35 UTF-32LE; 170 ISO/IEC 646 invariant;
// 899 8-bit binary (byte values are the code points U+0000..U+00FF).
#pragma once

// Return codes. Codes below ZUECI_ERROR are success.
#define ZUECI_SUCCESS 0
#define ZUECI_WARN_INVALID_DATA 1  // success, at least one replacement character substituted (decoding only)
#define ZUECI_ERROR 5              // threshold: this and above are failures
#define ZUECI_ERROR_INVALID_DATA 6 // a character not representable in, or bytes invalid for, the encoding
#define ZUECI_ERROR_INVALID_ECI 7  // unsupported ECI
#define ZUECI_ERROR_INVALID_ARGS 8 // null pointer, negative length, unusable replacement character, size overflow
#define ZUECI_ERROR_INVALID_UTF8 9 // the UTF-8 input is not well-formed

// Flags of the decoding functions (a bit set).
// Single-byte straight-through: for ECI 1, 3, 27 and 170 every byte is the code point of the same value; for the
// ISO/IEC 8859 parts 2..16 the bytes 0x80..0x9F and the positions the part leaves undefined decode to the code
// point of the same value instead of being invalid.
#define ZUECI_FLAG_SB_STRAIGHT_THRU 1
// Shift JIS straight-through: in ECI 20 the bytes 0x5C and 0x7E decode as U+005C and U+007E instead of U+00A5
// (yen sign) and U+203E (overline).
#define ZUECI_FLAG_SJIS_STRAIGHT_THRU 2

#ifdef __cplusplus
extern "C" {
#endif

// Converts src_len bytes of UTF-8 at src to the encoding of eci, writing to dest and the byte count written to
// *p_dest_len. dest must hold at least the length zueci_dest_len_eci gives for the same input.
// Returns 0; 6 when a character cannot be represented in the encoding; 7, 8; 9 for ill-formed UTF-8 (overlong
// forms, surrogates, code points above U+10FFFF, a sequence cut off by the end of the input).
int zueci_utf8_to_eci(int eci, const unsigned char* src, int src_len, unsigned char* dest, int* p_dest_len);

// Sets *p_dest_len to an upper bound of the bytes zueci_utf8_to_eci writes for this input (the input is not
// validated). Returns 0, 7 or 8 (8 also when the bound would not fit an int).
int zueci_dest_len_eci(int eci, const unsigned char* src, int src_len, int* p_dest_len);

// Converts src_len bytes at src in the encoding of eci to UTF-8, writing to dest and the byte count written to
// *p_dest_len. dest must hold at least the length zueci_dest_len_utf8 gives for the same arguments.
// replacement_char: 0 for none, otherwise a code point up to U+FFFF that is not a surrogate; it is written in place
// of each invalid sequence. flags: ZUECI_FLAG_* bits.
// Returns 0; 1 when a replacement character was substituted; 6 for invalid bytes without a replacement character
// (9 for ECI 26); 7; 8 (also for an unusable replacement character).
int zueci_eci_to_utf8(int eci, const unsigned char* src, int src_len, unsigned int replacement_char, unsigned int flags,
                      unsigned char* dest, int* p_dest_len);

// Sets *p_dest_len to the exact number of bytes zueci_eci_to_utf8 writes for the same arguments, and returns the
// code it returns.
int zueci_dest_len_utf8(int eci, const unsigned char* src, int src_len, unsigned int replacement_char,
                        unsigned int flags, int* p_dest_len);

#ifdef __cplusplus
}
#endif
