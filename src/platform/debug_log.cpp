/*
 * Keeps the latest lines in a ring where next_ is the slot to write and count_ stops growing at
 * the capacity.
 */
#include "platform/debug_log.h"

#include <cstdio>

namespace mf {

void DebugLog::Write(std::string_view line) {
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    // Capacity zero keeps nothing, and the remainder below would divide by zero.
    if (lines_.empty()) return;
    lines_[next_].assign(line);
    next_ = (next_ + 1) % lines_.size();
    if (count_ < lines_.size()) ++count_;
}

std::vector<std::string> DebugLog::Lines() const {
    std::vector<std::string> out;
    out.reserve(count_);
    // Six lines written to 4 slots leave next_ at 2 and count_ at 4: the oldest is at (2 + 4 - 4)
    // % 4 = 2.
    const size_t first = (next_ + lines_.size() - count_) % lines_.size();
    for (size_t i = 0; i < count_; ++i) out.push_back(lines_[(first + i) % lines_.size()]);
    return out;
}

bool DebugLog::Contains(std::string_view line) const { return CountOf(line) > 0; }

size_t DebugLog::CountOf(std::string_view line) const {
    size_t n = 0;
    for (size_t i = 0; i < count_; ++i) {
        const size_t slot = (next_ + lines_.size() - 1 - i) % lines_.size();
        n += lines_[slot] == line;
    }
    return n;
}

}  // namespace mf
