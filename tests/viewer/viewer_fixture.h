// A bare application (desktop between an empty top and bottom row, as in KE) on the headless
// driver, for the viewer's screen tests. Run() calls the code under test inside the program:
// every message box it opens is photographed and closed with Esc; afterwards the screen is
// painted once more. Also: a temporary directory for real files, removed at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/program.h"
#include "framework/core/code_page_437.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/windows/desktop.h"
#include "viewer/manual_viewer.h"
#include "viewer/manual_window.h"

class TViewerTestApp : public TApplication {
  public:
    explicit TViewerTestApp(std::unique_ptr<TDriver> driver) : TApplication(std::move(driver)) {
        InitViews();
    }
};

class ViewerFixture {
  public:
    explicit ViewerFixture(int width = 80, int height = 25) {
        auto driver = std::make_unique<THeadlessDriver>(width, height);
        Driver = driver.get();
        App = std::make_unique<TViewerTestApp>(std::move(driver));
    }
    ~ViewerFixture() { SetLowMemoryForTesting(false); }

    void Run(const std::function<void()>& action) {
        Driver->OnIdle = [this](THeadlessDriver& d) {
            App->Repaint();
            Boxes.push_back(d.Screen());
            d.PushKey(kbEsc);
        };
        action();
        Driver->OnIdle = nullptr;
        App->Repaint();
        Screen = Driver->Screen();
    }

    // Cells [x, x + width) of row y as UTF-8.
    static std::string Text(const TScreenBuffer& screen, int x, int y, int width) {
        return cp437::ToUtf8(
            screen.RowText(y).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(width)));
    }
    std::string Row(int y) const { return Text(Screen, 0, y, Screen.GetWidth()); }

    // The manual windows on the desktop, back to front.
    std::vector<TManualWindow*> Windows() const {
        std::vector<TManualWindow*> found;
        for (TView* v : Desktop->Subviews()) {
            if (auto* w = dynamic_cast<TManualWindow*>(v))
                found.push_back(w);
        }
        return found;
    }
    static TManualViewer* ViewerOf(TManualWindow* window) {
        for (TView* v : window->Subviews()) {
            if (auto* viewer = dynamic_cast<TManualViewer*>(v))
                return viewer;
        }
        return nullptr;
    }

    THeadlessDriver* Driver = nullptr;
    std::unique_ptr<TViewerTestApp> App;
    std::vector<TScreenBuffer> Boxes;
    TScreenBuffer Screen;
};

// A fresh directory under the system's temporary directory.
class TempDirectory {
  public:
    TempDirectory() {
        std::random_device random;
        Path = std::filesystem::temp_directory_path() /
               ("ke-viewer-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(Path);
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // Writes the bytes to name inside the directory and returns its full path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file = Path / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

    std::filesystem::path Path;
};
