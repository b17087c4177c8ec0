#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/save/DataSource.h"
#include "framework/save/SavableAPI.h"

namespace holdout::test {

// A store that is rewritten generation after generation, one slot at a time in a fixed order (for each
// key: an int, a string, a double). Any state the store really had is then "the first j slots hold
// generation g, the rest g - 1"; anything else on disk is a torn or inconsistent snapshot.
class Generations {
public:
    explicit Generations(int keys) : _keys(keys) {}

    int Slots() const { return _keys * 3; }

    // Slot writes are numbered from 1: write n puts generation (n - 1) / Slots() + 1 into slot
    // (n - 1) % Slots(). After n writes the store is in state n.
    void Step(SavableAPI& store, std::int64_t n) const {
        auto slot = static_cast<int>((n - 1) % Slots());
        auto generation = static_cast<std::int32_t>((n - 1) / Slots() + 1);
        auto id = static_cast<std::uint16_t>(slot / 3);
        switch (slot % 3) {
        case 0:
            store.SaveInt(id, generation);
            break;
        case 1:
            store.SaveString(id, Text(generation, id));
            break;
        default:
            store.SaveDouble(id, generation + 0.5);
            break;
        }
    }

    void Write(SavableAPI& store, std::int32_t generation) const {
        for (int slot = 1; slot <= Slots(); ++slot) {
            Step(store, std::int64_t{generation - 1} * Slots() + slot);
        }
    }

    // The state n the store was in when it held `data`, or nullopt when it was never in that state.
    std::optional<std::int64_t> StepsOf(const DataSource& data) const {
        std::optional<std::int32_t> previous;
        std::int32_t top = -1;
        std::int64_t atTop = 0;
        for (int slot = 0; slot < Slots(); ++slot) {
            std::optional<std::int32_t> generation = GenerationOf(data, slot);
            if (!generation) {
                return std::nullopt;
            }
            if (slot == 0) {
                top = *generation;
            } else if (*generation != *previous && !(*generation == *previous - 1 && *previous == top)) {
                return std::nullopt; // a second step down, or a step up
            }
            if (*generation == top) {
                ++atTop;
            }
            previous = generation;
        }
        if (top == 0) {
            return atTop == Slots() ? std::optional<std::int64_t>(0) : std::nullopt;
        }
        return static_cast<std::int64_t>(top - 1) * Slots() + atTop;
    }

    static std::string Text(std::int32_t generation, int key) {
        // Long enough that a snapshot spans several disk blocks.
        return "gen " + std::to_string(generation) + " key " + std::to_string(key) + " " + std::string(200, 'x');
    }

private:
    // 0 for a slot never written; nullopt for a value no generation wrote.
    std::optional<std::int32_t> GenerationOf(const DataSource& data, int slot) const {
        auto id = static_cast<std::uint16_t>(slot / 3);
        int kind = slot % 3;
        auto find = [id](const auto& ids) -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] == id) {
                    return i;
                }
            }
            return std::nullopt;
        };
        if (kind == 0) {
            auto at = find(data.IntIds);
            return at ? data.Ints[*at] : 0;
        }
        if (kind == 1) {
            auto at = find(data.StringIds);
            if (!at) {
                return 0;
            }
            const std::string& text = data.Strings[*at];
            std::size_t space = text.find(' ', 4);
            if (text.rfind("gen ", 0) != 0 || space == std::string::npos) {
                return std::nullopt;
            }
            std::int32_t generation = 0;
            auto parsed = std::from_chars(text.data() + 4, text.data() + space, generation);
            if (parsed.ec != std::errc() || parsed.ptr != text.data() + space) {
                return std::nullopt;
            }
            return text == Text(generation, id) ? std::optional(generation) : std::nullopt;
        }
        auto at = find(data.DoubleIds);
        if (!at) {
            return 0;
        }
        double value = data.Doubles[*at];
        if (!(value >= 0.0 && value < 1e9)) {
            return std::nullopt;
        }
        auto generation = static_cast<std::int32_t>(value - 0.5);
        return value == generation + 0.5 ? std::optional(generation) : std::nullopt;
    }

    int _keys;
};

} // namespace holdout::test
