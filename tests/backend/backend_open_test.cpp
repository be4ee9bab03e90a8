/*
 * Checks how a Backend opens, saves its picture and times its frames. The first test takes the
 * display settings out of the environment and expects a null backend with an error; the others
 * open small windows and skip where none can be had. The screenshot test pumps, renders, saves and
 * presents in that order, then loads the PNG again to compare it with the drawable.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "backend/backend.h"
#include "backend_test_window.h"
#include "platform/scene.h"

namespace mf {
namespace {

// The process id keeps test runs going on side by side from overwriting each other's pictures.
// Only the path is made, not the file.
std::filesystem::path TempPng(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("mf_backend_") + std::to_string(::getpid()) + "_" + name + ".png");
}

TEST(BackendOpen, WithoutDisplayItReturnsAnErrorThatNamesHeadless) {
    const char* display = std::getenv("DISPLAY");
    // Copied because unsetenv may invalidate the pointer from getenv; afterwards the pointer only
    // tells whether the variable was set.
    const std::string saved = display ? display : "";
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // A driver forced here, such as an offscreen one, could open without a display.
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    const std::string savedForced = forced ? forced : "";
    ::unsetenv("SDL_VIDEODRIVER");

    BackendOptions options;
    options.hidden = true;
    Backend::Opened opened = Backend::Open(options);

    if (display) ::setenv("DISPLAY", saved.c_str(), 1);
    if (wayland) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    if (forced) ::setenv("SDL_VIDEODRIVER", savedForced.c_str(), 1);
    EXPECT_EQ(opened.backend, nullptr);
    EXPECT_NE(opened.error.find("--headless"), std::string::npos) << opened.error;
}

TEST(BackendOpen, ScreenshotHasTheFramebufferSizeAndTheClearColour) {
    MF_OPEN_TEST_WINDOW_OR_SKIP(backend, 90, 160);
    Scene scene;
    ASSERT_TRUE(backend->PumpEvents(scene));
    const Vector2 size = backend->DrawableSize();
    EXPECT_EQ(scene.Screen().width, size.x);
    EXPECT_EQ(scene.Screen().height, size.y);

    backend->Render(scene);
    const auto path = TempPng("clear");
    std::string error;
    // Saved before Present(), since a swap leaves the back buffer's contents undefined.
    ASSERT_TRUE(backend->SaveScreenshot(path.string(), &error)) << error;
    backend->Present();

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, static_cast<int>(size.x));
    EXPECT_EQ(height, static_cast<int>(size.y));
    // An empty scene shows the sky colour, fully opaque.
    EXPECT_GT(pixels[2], pixels[0]);
    EXPECT_EQ(pixels[3], 255);
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

TEST(BackendOpen, ScreenshotToAnUnwritablePathFailsWithAMessage) {
    MF_OPEN_TEST_WINDOW_OR_SKIP(backend, 64, 64);
    Scene scene;
    backend->Render(scene);
    std::string error;
    EXPECT_FALSE(backend->SaveScreenshot("/nonexistent-folder/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

TEST(BackendOpen, FrameClockStartsAtASixtiethAndStaysClamped) {
    MF_OPEN_TEST_WINDOW_OR_SKIP(backend, 64, 64);
    // The first call has no earlier frame to measure from, so it gives a fixed step.
    EXPECT_FLOAT_EQ(backend->NextFrameSeconds(), 1.0f / 60);
    const float dt = backend->NextFrameSeconds();
    EXPECT_GT(dt, 0.0f);
    EXPECT_LE(dt, 0.1f);
}

}  // namespace
}  // namespace mf
