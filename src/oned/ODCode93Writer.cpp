/*
 * Copyright 2026 Ormix developers
 */
#include "ODCode93Writer.h"

#include "ODCode39And93Tables.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace Ormix::OneD {

namespace {

// The text with every character outside Code 93's own set sent through the shift characters a ($), b (%), c (/)
// and d (+).
std::string ToExtended(const std::wstring& contents)
{
    // The shifts are separate symbols, written as lower case a to d. Lower case data becomes 'd'
    // and a capital, so a lower case letter in the result is a shift.
    std::string res;
    for (wchar_t c : contents) {
        if (c == 0) {
            res += "bU";
        } else if (c >= 1 && c <= 26) {
            res += 'a', res += static_cast<char>('A' + c - 1);
        } else if (c >= 27 && c <= 31) {
            // This test must stay ahead of the '!' to ',' range, which also spans '$', '%' and
            // '+'. Code 93 sends these three directly, while '*' still becomes "cJ" and so never
            // looks like the start/stop character.
            res += 'b', res += static_cast<char>('A' + c - 27);
        } else if (c == ' ' || c == '$' || c == '%' || c == '+' || c == '-' || c == '.' || c == '/' ||
                   (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            res += static_cast<char>(c);
        } else if (c >= '!' && c <= ',') {
            res += 'c', res += static_cast<char>(c + 32);
        } else if (c == ':') {
            res += "cZ";
        } else if (c >= ';' && c <= '?') {
            res += 'b', res += static_cast<char>('F' + c - ';');
        } else if (c == '@') {
            res += "bV";
        } else if (c >= '[' && c <= '_') {
            res += 'b', res += static_cast<char>('K' + c - '[');
        } else if (c == '`') {
            res += "bW";
        } else if (c >= 'a' && c <= 'z') {
            res += 'd', res += static_cast<char>(c - 'a' + 'A');
        } else if (c >= '{' && c <= 127) {
            res += 'b', res += static_cast<char>('P' + c - '{');
        } else {
            throw std::invalid_argument("Requested content contains a non-encodable character: '" +
                                        ToUtf8(std::wstring(1, c)) + "'");
        }
    }
    return res;
}

// The check character of the values with weights 1 to maxWeight, rising from the right end and starting over.
int CheckValue(const std::vector<int>& values, int maxWeight)
{
    // For the values 10 and 11 the sum is 11 * 1 + 10 * 2 = 31. With maxWeight 15, the sixteenth
    // value from the right weighs 1 again.
    int sum = 0, weight = 1;
    for (auto i = values.rbegin(); i != values.rend(); ++i) {
        sum += *i * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 47;
}

} // namespace

BitMatrix Code93Writer::encode(const std::wstring& contents, int width, int height) const
{
    const std::string text = ToExtended(contents);
    // Each character adds at least one character or throws, so the text is empty only for empty
    // contents. The limit of 80 counts shift characters too.
    if (text.empty()) throw std::invalid_argument("Found empty contents");
    if (text.size() > 80)
        throw std::invalid_argument("Requested contents should be less than 80 digits long after converting to "
                                    "extended encoding");

    constexpr std::string_view alphabet = CODE93_ALPHABET;
    std::vector<int> values;
    for (char c : text) values.push_back(static_cast<int>(alphabet.find(c)));
    // The order matters, as the second check character also covers the first: 10 and 11 give 31,
    // then 10, 11 and 31 give 83 mod 47 = 36.
    values.push_back(CheckValue(values, 20));
    values.push_back(CheckValue(values, 15));

    // Every character takes 9 modules. Start, two check characters and stop make 36, and the
    // termination bar adds 1.
    std::vector<bool> row(text.size() * 9 + 37);
    int pos = 0;
    auto append = [&](int encoding) {
        // Here each bit is one module, highest bit first, and pos moves along with it. After the
        // stop character pos is at the last element, left for the termination bar.
        for (int i = 8; i >= 0; --i) row[pos++] = (encoding >> i) & 1;
    };
    const int startStop = CODE93_ENCODINGS[alphabet.find('*')];
    append(startStop);
    for (int v : values) append(CODE93_ENCODINGS[v]);
    append(startStop);
    row[pos] = true; // termination bar
    return WriterHelper::RenderResult(row, width, height, sidesMargin());
}

} // namespace Ormix::OneD
