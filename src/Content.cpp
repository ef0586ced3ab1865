/*
 * Copyright 2026 Ormix developers
 */
#include "Content.h"

#include "HRI.h"
#include "TextDecoder.h"
#include "Utf.h"

#include <algorithm>
#include <cstdio>

namespace Ormix {

namespace {

// Collects decoded bytes together with the positions where their encoding changes, and turns them
// into text, hex or a byte stream with ECI designators. A switch is recorded at the current end of
// the bytes, so switchEncoding has to be called before the bytes it governs are added.
// ForEachECIBlock converts these positions into byte ranges, on which rendering, guessing and
// classification are all built. Once hasECI is set, encodings that do not come from an ECI are no
// longer recorded.
int Value(ECI eci) { return static_cast<int>(eci); }

// ECI numbers up to 899 name character sets (or binary data); 900 and above are application-specific, and numbers
// outside 0..999999 cannot come from a valid designator. Content using either cannot be rendered.
bool IsUninterpretable(ECI eci) { return Value(eci) > 899 || Value(eci) < -1; }

} // namespace

std::string ToString(ContentType type)
{
    switch (type) {
    case ContentType::Text:
        return "Text";
    case ContentType::Binary:
        return "Binary";
    case ContentType::Mixed:
        return "Mixed";
    case ContentType::GS1:
        return "GS1";
    case ContentType::ISO15434:
        return "ISO15434";
    case ContentType::UnknownECI:
        return "UnknownECI";
    }
    return {};
}

std::string ToHex(const ByteArray& bytes)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string res;
    res.reserve(bytes.size() * 3);
    for (uint8_t b : bytes) {
        res += digits[b >> 4];
        res += digits[b & 0x0F];
        res += ' ';
    }
    // Drops the separator after the last byte; the check is needed because pop_back on an empty
    // string is undefined.
    if (!res.empty()) res.pop_back();
    return res;
}

Content::Content(ByteArray&& bytes, SymbologyIdentifier si) : bytes(std::move(bytes)), symbology(si) {}

// Calls f(eci, begin, end) for every non-empty byte range that one ECI applies to, in byte order. Positions are
// clamped to the bytes, since insert and erase leave the encodings where they were.
template <typename FUNC>
void Content::ForEachECIBlock(FUNC f) const
{
    const int size = static_cast<int>(bytes.size());
    auto clamp = [size](int pos) { return std::clamp(pos, 0, size); };
    // Bytes ahead of the first switch count as ISO 8859-1 if the content has an ECI; otherwise
    // they stay Unknown, which leaves them to the guess.
    const ECI defaultECI = hasECI ? ECI::ISO8859_1 : ECI::Unknown;

    if (encodings.empty()) {
        if (size > 0) f(defaultECI, 0, size);
        return;
    }
    if (int first = clamp(encodings.front().pos); first > 0) f(defaultECI, 0, first);
    for (size_t i = 0; i < encodings.size(); ++i) {
        int begin = clamp(encodings[i].pos);
        // A block ends where the next switch begins. Two switches at the same position leave the
        // earlier one an empty range, which is skipped, so the later one wins.
        int end = i + 1 < encodings.size() ? clamp(encodings[i + 1].pos) : size;
        if (begin < end) f(encodings[i].eci, begin, end);
    }
}

void Content::switchEncoding(ECI eci, bool isECI)
{
    // an ECI in the data overrides the symbology-specific switches seen so far
    if (isECI && !hasECI) encodings.clear();
    if (isECI || !hasECI) encodings.push_back({eci, static_cast<int>(bytes.size())});
    hasECI |= isECI;
}

void Content::switchEncoding(CharacterSet charset) { switchEncoding(ToECI(charset), false); }

void Content::append(const Content& other)
{
    if (!hasECI && other.hasECI) encodings.clear();
    // Positions are shifted by the size before the other bytes are added, so this loop must run
    // ahead of the insert: with 10 bytes here, an entry at 3 moves to 13. If only this content has
    // an ECI, the other's switches are dropped and its bytes continue under the last encoding
    // here.
    if (other.hasECI || !hasECI)
        for (const auto& e : other.encodings) encodings.push_back({e.eci, static_cast<int>(bytes.size()) + e.pos});
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
    hasECI |= other.hasECI;
}

void Content::insert(int pos, const std::string& str)
{
    pos = std::clamp(pos, 0, static_cast<int>(bytes.size()));
    bytes.insert(bytes.begin() + pos, str.begin(), str.end());
}

void Content::erase(int pos, int n)
{
    const int size = static_cast<int>(bytes.size());
    pos = std::clamp(pos, 0, size);
    // Depends on pos being clamped already: with 10 bytes, pos 8 and n 5, only 2 bytes are erased.
    n = std::clamp(n, 0, size - pos);
    bytes.erase(bytes.begin() + pos, bytes.begin() + pos + n);
}

bool Content::canProcess() const
{
    return std::none_of(encodings.begin(), encodings.end(), [](const Encoding& e) { return IsUninterpretable(e.eci); });
}

std::string Content::render(bool withECI) const
{
    if (empty() || !canProcess()) return {};

    std::string res = withECI ? symbology.toString(true) : std::string();
    CharacterSet fallback = defaultCharset;
    // Guessing is the last resort, used only when there is neither an ECI nor a default character
    // set.
    if (!hasECI && fallback == CharacterSet::Unknown) fallback = guessEncoding();

    ECI lastDesignator = ECI::Unknown; // none written yet
    ForEachECIBlock([&](ECI eci, int begin, int end) {
        const CharacterSet cs = eci == ECI::Unknown ? fallback : ToCharacterSet(eci);
        const uint8_t* data = bytes.data() + begin;
        if (!withECI) {
            TextDecoder::Append(res, data, end - begin, cs, true);
            return;
        }
        // Character set data is transmitted as UTF-8 since that is what the text is; the rest keeps its ECI.
        const int csECI = Value(ToECI(cs));
        // Three cases: a set whose ECI number is 0 to 170 is announced as UTF-8, a block without
        // an ECI outside that range as binary, and anything else under its own number.
        const ECI designator = (csECI >= 0 && csECI <= 170) ? ECI::UTF8 : eci == ECI::Unknown ? ECI::Binary : eci;
        // Neighbouring blocks with the same designator share one, so two blocks in different
        // character sets are both covered by a single UTF-8 designator.
        if (designator != lastDesignator) res += ToString(designator);
        lastDesignator = designator;

        std::string block;
        TextDecoder::Append(block, data, end - begin, cs, true);
        for (char c : block) {
            res += c;
            // Literal backslashes are doubled to keep them distinct from the one that opens a
            // designator. Working on a separate block leaves the designators themselves untouched.
            if (c == '\\') res += c;
        }
    });

    return res;
}

std::string Content::text(TextMode mode) const
{
    switch (mode) {
    case TextMode::Plain:
        return render(false);
    case TextMode::WithECI:
        return render(true);
    case TextMode::HumanReadable:
        switch (type()) {
        case ContentType::Text:
            return render(false);
        case ContentType::GS1: {
            auto plain = render(false);
            auto hri = HRIFromGS1(plain);
            // An empty result from the GS1 formatter falls back to the plain text, so the content
            // is still shown.
            return hri.empty() ? plain : hri;
        }
        case ContentType::ISO15434:
            return HRIFromISO15434(render(false));
        default:
            // Recurses one level at most, since the Escaped case does not ask for the type again.
            return text(TextMode::Escaped);
        }
    case TextMode::Hex:
        return ToHex(bytes);
    case TextMode::Escaped:
        return EscapeNonGraphical(render(false));
    }
    return {};
}

std::wstring Content::utfW() const { return FromUtf8(render(false)); }

ByteArray Content::bytesECI() const
{
    if (empty()) return {};
    auto unwritable = [](const Encoding& e) { return Value(e.eci) < -1 || Value(e.eci) > 999999; };
    // Designators are written only when hasECI is set, so numbers outside the range matter only
    // then.
    if (hasECI && std::any_of(encodings.begin(), encodings.end(), unwritable)) return {};

    std::string res = symbology.toString(true);
    ForEachECIBlock([&](ECI eci, int begin, int end) {
        // Unlike render, this writes a designator for every block and copies the bytes without
        // converting them to UTF-8.
        if (hasECI) res += ToString(eci);
        for (int i = begin; i < end; ++i) {
            res += static_cast<char>(bytes[i]);
            if (bytes[i] == '\\') res += '\\';
        }
    });

    return ByteArray(res);
}

CharacterSet Content::guessEncoding() const
{
    std::vector<uint8_t> unlabelled;
    ForEachECIBlock([&](ECI eci, int begin, int end) {
        // Unlabelled ranges are pooled so that one guess is based on all of them, even when
        // labelled blocks lie between.
        if (eci == ECI::Unknown) unlabelled.insert(unlabelled.end(), bytes.begin() + begin, bytes.begin() + end);
    });

    if (unlabelled.empty()) return CharacterSet::Unknown;
    return TextDecoder::GuessEncoding(unlabelled.data(), unlabelled.size(), CharacterSet::ISO_8859_1);
}

ContentType Content::type() const
{
    if (empty()) return ContentType::Text;

    // The order of the checks decides: an uninterpretable ECI takes precedence over the GS1 flag,
    // and that flag over the message header test below.
    if (!canProcess()) return ContentType::UnknownECI;

    if (symbology.aiFlag == ApplicationIndicator::GS1) return ContentType::GS1;

    // ISO/IEC 15434 message header: "[)>" RS followed by a two-digit format indicator
    auto isDigit = [](uint8_t c) { return c >= '0' && c <= '9'; };
    if (bytes.size() > 6 && bytes[0] == '[' && bytes[1] == ')' && bytes[2] == '>' && bytes[3] == 0x1E &&
        isDigit(bytes[4]) && isDigit(bytes[5]))
        return ContentType::ISO15434;

    // Classification uses the guess for unlabelled bytes and does not consult defaultCharset,
    // which render prefers.
    const ECI fallback = ToECI(guessEncoding());
    int binaryBlocks = 0, blocks = 0;
    ForEachECIBlock([&](ECI eci, int begin, int end) {
        const int e = Value(eci == ECI::Unknown ? fallback : eci);
        auto isControl = [](uint8_t c) { return c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D; };
        // character sets with C0 controls outside of tab and line breaks are taken as binary data
        bool binary =
            e < 0 || e > 170 ||
            (e >= 1 && e <= 27 && e != 25 && std::any_of(bytes.begin() + begin, bytes.begin() + end, isControl));
        binaryBlocks += binary;
        ++blocks;
    });

    if (binaryBlocks == 0) return ContentType::Text;
    // Non-empty content yields at least one block, so this is no comparison of zero with zero. One
    // binary block out of three falls through to Mixed.
    if (binaryBlocks == blocks) return ContentType::Binary;
    return ContentType::Mixed;
}

} // namespace Ormix
