/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include "ByteArray.h"
#include "CharacterSet.h"
#include "ECI.h"
#include "ReaderOptions.h"
#include "SymbologyIdentifier.h"

#include <string>
#include <vector>

namespace Ormix {

/// Classification of decoded content.
enum class ContentType : uint8_t
{
    Text = 0,
    Binary = 1,
    Mixed = 2,
    GS1 = 3,
    ISO15434 = 4,
    UnknownECI = 5,
};

/// "Text", "Binary", "Mixed", "GS1", "ISO15434" or "UnknownECI".
std::string ToString(ContentType type);

/// Each byte as two upper-case hex digits, separated by spaces ("00 AB"); "" for no bytes.
std::string ToHex(const ByteArray& bytes);

/// The decoded bytes of a symbol with the places where their interpretation changes (ECI designators or
/// symbology-specific character set switches), rendered to text only on request.
class Content
{
    template <typename FUNC>
    void ForEachECIBlock(FUNC f) const;

public:
    struct Encoding
    {
        ECI eci;
        int pos; ///< byte index from which eci applies
    };

    ByteArray bytes;
    std::vector<Encoding> encodings;
    SymbologyIdentifier symbology;
    CharacterSet defaultCharset = CharacterSet::Unknown; ///< for bytes without ECI; Unknown = guess
    bool hasECI = false;                                 ///< at least one real ECI designator was seen

    Content() = default;
    Content(ByteArray&& bytes, SymbologyIdentifier si);

    /// Records that the bytes from now on are in eci. A real ECI designator (isECI) overrides all earlier
    /// symbology-specific switches; a non-ECI switch after an ECI is ignored.
    void switchEncoding(ECI eci, bool isECI = true);
    /// A symbology-specific switch to charset (not an ECI designator).
    void switchEncoding(CharacterSet charset);

    void reserve(int count) { bytes.reserve(bytes.size() + count); }
    void push_back(uint8_t val) { bytes.push_back(val); }
    void append(const std::string& str) { bytes.insert(bytes.end(), str.begin(), str.end()); }
    /// Appends another content with its encodings (as far as the ECI rules of switchEncoding allow).
    void append(const Content& other);
    /// Inserts the bytes of str at byte index pos (clamped to the size); encoding positions do not move.
    void insert(int pos, const std::string& str);
    /// Erases up to n bytes from byte index pos; encoding positions do not move.
    void erase(int pos, int n);

    bool empty() const { return bytes.empty(); }
    /// False when an encoding has an ECI the library cannot interpret (above 899 or out of range).
    bool canProcess() const;

    /// UTF-8 text of the bytes; withECI prefixes the symbology identifier and writes ECI designators ("\000026"),
    /// doubling backslashes of the data. "" when the content cannot be processed.
    std::string render(bool withECI) const;
    /// UTF-8 text in the given mode (Plain, WithECI, HumanReadable, Hex, Escaped); "" for other values.
    std::string text(TextMode mode) const;
    /// The plain text as code points.
    std::wstring utfW() const;
    /// The symbology identifier and the raw bytes with ECI designators (backslash bytes doubled), as defined for
    /// the transmission of ECI data (ISO/IEC 15424). Empty for content with an ECI number that cannot be written
    /// as a designator (outside 0..999999).
    ByteArray bytesECI() const;
    /// The character set guessed for the bytes not covered by an ECI; Unknown when all are.
    CharacterSet guessEncoding() const;
    ContentType type() const;
};

} // namespace Ormix
