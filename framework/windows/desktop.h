// TDesktop: the group between menu bar and status line that owns the windows, with a
// background inserted first. It arranges its visible tileable windows (Cascade, Tile) and
// switches between windows (cmNext, cmPrev).
#pragma once

#include <memory>

#include "framework/core/group.h"
#include "framework/windows/background.h"

class TDesktop : public TGroup {
  public:
    using BackgroundFactory = std::unique_ptr<TBackground> (*)(TRect);

    explicit TDesktop(const TRect& bounds,
                      BackgroundFactory createBackground = &TDesktop::InitBackground);

    static std::unique_ptr<TBackground> InitBackground(TRect bounds);

    // Each window one row and column further in than the one behind it; the front one innermost.
    void Cascade(const TRect& r);
    // Columns and rows as square as they come; the front window top left, going down the
    // columns.
    void Tile(const TRect& r);
    // Called instead of arranging when r is too small; nothing has moved.
    virtual void TileError();
    void HandleEvent(TEvent& event) override;

    TBackground* Background = nullptr;
    // Tile fills columns first (more columns than rows) when set.
    bool TileColumnsFirst = false;
};
