#pragma once

#include <cmath>
#include <cstdint>

namespace ruvize {

// The board's 16-bit up/down counter of one quadrature encoder. Clearing it makes the current
// position count 0; cutting the encoder cable freezes it and it counts on from there when the
// cable is back.
class EncoderCounter {
public:
    std::uint16_t value(double counts) const
    {
        if (cut_)
            return frozen_;
        return static_cast<std::uint16_t>(static_cast<std::int64_t>(std::floor(counts)) - base_);
    }
    void clear(double counts)
    {
        base_ = static_cast<std::int64_t>(std::floor(counts));
        frozen_ = 0;
    }
    void setCut(bool cut, double counts)
    {
        if (cut == cut_)
            return;
        if (cut) {
            frozen_ = value(counts);
        } else {
            base_ = static_cast<std::int64_t>(std::floor(counts)) - frozen_;
        }
        cut_ = cut;
    }
    bool cut() const { return cut_; }

private:
    std::int64_t base_ = 0;
    std::uint16_t frozen_ = 0;
    bool cut_ = false;
};

} // namespace ruvize
