#pragma once
// The debug log: plain lines, no levels. Lines are kept in a bounded ring so tests can read what a
// behaviour said, and optionally echoed to standard error.
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class DebugLog {
public:
    explicit DebugLog(size_t capacity = 256) : lines_(capacity) {}
    void Write(std::string_view line);
    // The kept lines, oldest first.
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view line) const;
    size_t CountOf(std::string_view line) const;
    void Clear() { count_ = 0, next_ = 0; }
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> lines_;  // reused slots, so steady logging does not allocate
    size_t next_ = 0, count_ = 0;
    bool echo_ = false;
};

}  // namespace mf
