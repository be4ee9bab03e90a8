#pragma once
// Key-down queries: true only in the frame the key went down. The backend presses keys; tests can too.
#include <bitset>

namespace mf {

enum class Key { A, Escape, Space, Count };

class Keyboard {
public:
    bool GetKeyDown(Key key) const { return downThisFrame_[static_cast<size_t>(key)]; }
    void Press(Key key) { downThisFrame_[static_cast<size_t>(key)] = true; }
    void EndFrame() { downThisFrame_.reset(); }

private:
    std::bitset<static_cast<size_t>(Key::Count)> downThisFrame_;
};

}  // namespace mf
