/*
 * Copyright 2026 Ormix developers
 */
#pragma once

#include <map>
#include <vector>

namespace Ormix::Pdf417 {

/// Votes for the value of one codeword cell.
class BarcodeValue
{
    std::map<int, int> _values;

public:
    /// One more vote for value.
    void setValue(int value) { ++_values[value]; }

    /// All values with the most votes, ascending; empty without votes.
    std::vector<int> value() const
    {
        std::vector<int> result;
        int maxConfidence = -1;
        for (const auto& [value, confidence] : _values) {
            if (confidence > maxConfidence) {
                maxConfidence = confidence;
                result.clear();
                result.push_back(value);
            } else if (confidence == maxConfidence) {
                result.push_back(value);
            }
        }
        return result;
    }

    /// The votes for value.
    int confidence(int value) const
    {
        auto it = _values.find(value);
        return it != _values.end() ? it->second : 0;
    }
};

} // namespace Ormix::Pdf417
