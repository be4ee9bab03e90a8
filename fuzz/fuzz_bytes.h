#pragma once
// The fuzzer's bytes, read front to back: a value, a byte or a bounded text at a time; what runs
// out reads as zeros, so every input is a valid one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace mf::fuzz {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return size_ == 0; }
    std::uint8_t Byte() { return Take<std::uint8_t>(); }
    template <class T>
    T Take() {
        T value{};
        const std::size_t n = std::min(sizeof value, size_);
        std::memcpy(&value, data_, n);
        data_ += n, size_ -= n;
        return value;
    }
    std::string Text(std::size_t most) {
        const std::size_t n = std::min<std::size_t>(most, size_);
        std::string text(reinterpret_cast<const char*>(data_), n);
        data_ += n, size_ -= n;
        return text;
    }
    std::string_view Rest() const { return {reinterpret_cast<const char*>(data_), size_}; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// A broken property stops the run where the fuzzer records the input.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace mf::fuzz
