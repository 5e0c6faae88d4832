// TCluster and its two kinds: TCheckBoxes (" [X] ", any set of items, data the 32-bit word with
// bit i for item i) and TRadioButtons (" (•) ", one item, data its number). Items run down the
// columns; arrows move between them, Space presses the current one, a hot letter presses its
// item. Items are owned by the cluster.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/core/view.h"

class TCluster : public TView {
  public:
    TCluster(const TRect& bounds, std::vector<ShortString> items);

    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override;
    std::size_t DataSize() override { return 1; }
    void GetData(TDataRecord& record) override;
    void SetData(const TDataRecord& record, std::size_t& index) override;

    virtual bool Mark(int item) = 0;
    virtual void Press(int item) = 0;
    virtual void MovedTo(int item);
    // Whether an item can be chosen (its bit in EnableMask).
    bool ButtonState(int item) const;
    void SetButtonState(std::uint32_t mask, bool enable);

    std::uint32_t Value = 0;
    int Sel = 0;
    std::uint32_t EnableMask = 0xFFFFFFFF;
    std::vector<ShortString> Strings;

  protected:
    void DrawBox(std::string_view icon, char marker);
    int Column(int item) const;
    int Row(int item) const;
    int FindSel(TPoint p) const;

  private:
    void MoveSel(int s);
};

class TCheckBoxes : public TCluster {
  public:
    using TCluster::TCluster;
    void Draw() override;
    bool Mark(int item) override;
    void Press(int item) override;
};

class TRadioButtons : public TCluster {
  public:
    using TCluster::TCluster;
    void Draw() override;
    bool Mark(int item) override;
    void Press(int item) override;
    void MovedTo(int item) override;
    void SetData(const TDataRecord& record, std::size_t& index) override;
};
