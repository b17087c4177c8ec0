#pragma once

namespace holdout {

// Reads one value of T from the loaded bytes. Past the end of the data `Read` gives the type's
// past-the-end value (0, or the empty string) without moving, which is how a short file loads.
template <typename T> class IByteReader {
public:
    virtual ~IByteReader() = default;

    virtual T Read() = 0;
    virtual bool IsAbleToRead() const = 0;
};

} // namespace holdout
