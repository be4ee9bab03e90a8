#pragma once
// Opens a small hidden window for a backend test, or skips the test when this machine cannot show
// one (no display and no offscreen GL either).
#include <gtest/gtest.h>

#include <memory>

#include "backend/backend.h"

namespace mf::test {

inline std::unique_ptr<Backend> OpenTestWindow(int width = 180, int height = 320) {
    BackendOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.allowOffscreen = true;
    Backend::Opened opened = Backend::Open(options);
    if (!opened.backend) std::printf("[ backend ] no window: %s\n", opened.error.c_str());
    return std::move(opened.backend);
}

#define MF_OPEN_TEST_WINDOW_OR_SKIP(var, ...)           \
    auto var = ::mf::test::OpenTestWindow(__VA_ARGS__); \
    if (!var) GTEST_SKIP() << "no display and no offscreen GL here"

}  // namespace mf::test
