/*
 * Lets tests spell out file contents as byte vectors joined with +, so Zeros(2) + Hex("01 00")
 * gives 00 00 01 00.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace holdout::test {

// "01 00 64" -> {0x01, 0x00, 0x64}: byte-exact expectations read like a hex dump.
inline std::vector<std::uint8_t> Hex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        // A group above FF keeps only its low byte: 1FF becomes FF.
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    }
    return bytes;
}

inline std::vector<std::uint8_t> Zeros(std::size_t count) {
    return std::vector<std::uint8_t>(count, 0);
}

// Takes the left side by value and appends to that copy, so the caller's vector stays unchanged.
inline std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> left, const std::vector<std::uint8_t>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

} // namespace holdout::test
