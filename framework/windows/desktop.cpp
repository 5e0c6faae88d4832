// TDesktop: cascading and tiling of the visible tileable windows, and switching between
// windows. Hidden tileable windows (the clipboard) keep their place.
#include "framework/windows/desktop.h"

#include <cstdlib>
#include <vector>

namespace {

bool IsTileable(const TView* v) {
    return (v->Options & ofTileable) && v->GetState(sfVisible);
}

bool IsSelectableWindow(const TView* v) {
    return v->GetState(sfVisible) && !v->GetState(sfDisabled) && (v->Options & ofSelectable);
}

// Front to back.
std::vector<TView*> TileableViews(const TGroup& group) {
    std::vector<TView*> views;
    // Subviews runs from back to front, so it is read in reverse. Cascade and Tile both rely on
    // the front window coming first.
    const auto& kids = group.Subviews();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (IsTileable(*it))
            views.push_back(*it);
    }
    return views;
}

// Approaches the square root by averaging a guess with i divided by it, until they differ by at
// most 1, and gives the smaller: for 10 the pair 2, 5 becomes 3, 3. i must be at least 1, as 0
// would give 0 and the caller divides by the result.
int ISqr(int i) {
    int res1 = 2;
    int res2 = i / res1;
    while (std::abs(res1 - res2) > 1) {
        res1 = (res1 + res2) / 2;
        res2 = i / res1;
    }
    return res1 < res2 ? res1 : res2;
}

// The pair of divisors of n nearest to each other; the larger one is the rows unless columns
// are favoured.
void MostEqualDivisors(int n, int& cols, int& rows, bool favorRows) {
    // When no near divisor exists the division rounds down and Tile spreads the rest: 7 windows
    // give i = 2, then 3, so 2 columns of 3 rows with one window left over.
    int i = ISqr(n);
    if (n % i != 0 && n % (i + 1) == 0)
        ++i;
    if (i < n / i)
        i = n / i;
    if (favorRows) {
        cols = n / i;
        rows = i;
    } else {
        rows = n / i;
        cols = i;
    }
}

// Multiplying before dividing keeps rounding errors from adding up. A width of 80 in 3 parts gives
// edges 0, 26, 53 and 80, so neighbours share an edge and the last one ends exactly at hi.
int DividerLoc(int lo, int hi, int num, int pos) {
    return static_cast<int>(static_cast<long>(hi - lo) * pos / num + lo);
}

// The cell of the pos-th window. The last leftOver columns take one window more each.
TRect CalcTileRect(int pos, const TRect& r, int cols, int rows, int leftOver) {
    // The number of windows in the columns of normal height. With 7 windows, 2 columns, 3 rows and
    // 1 left over, d is 3: windows 0 to 2 fill the first column and 3 to 6 the second.
    const int d = (cols - leftOver) * rows;
    int x, y;
    if (pos < d) {
        x = pos / rows;
        y = pos % rows;
    } else {
        x = (pos - d) / (rows + 1) + (cols - leftOver);
        y = (pos - d) % (rows + 1);
    }
    const int rowsHere = pos >= d ? rows + 1 : rows;
    return TRect(DividerLoc(r.A.X, r.B.X, cols, x), DividerLoc(r.A.Y, r.B.Y, rowsHere, y),
                 DividerLoc(r.A.X, r.B.X, cols, x + 1), DividerLoc(r.A.Y, r.B.Y, rowsHere, y + 1));
}

}  // namespace

TDesktop::TDesktop(const TRect& bounds, BackgroundFactory createBackground) : TGroup(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    if (createBackground != nullptr) {
        // The factory may return nothing; Background then stays nullptr, as it does without a
        // factory.
        if (auto background = createBackground(GetExtent()))
            Background = Insert(std::move(background));
    }
}

std::unique_ptr<TBackground> TDesktop::InitBackground(TRect bounds) {
    return std::make_unique<TBackground>(bounds);
}

void TDesktop::Cascade(const TRect& r) {
    std::vector<TView*> views = TileableViews(*this);
    if (views.empty())
        return;
    const int n = static_cast<int>(views.size());
    TPoint min, max;
    views.back()->SizeLimits(min, max);
    // The front window gets the least room, n - 1 columns and rows less than r: 78 by 21 for 3
    // windows in 80 by 23. The test comes before the first Locate so that a refusal leaves all
    // windows in place.
    if (min.X > r.Width() - (n - 1) || min.Y > r.Height() - (n - 1)) {
        TileError();
        return;
    }
    int num = n - 1;
    for (TView* v : views) {
        TRect nr = r;
        nr.A.X += num;
        nr.A.Y += num;
        v->Locate(nr);
        --num;
    }
}

void TDesktop::Tile(const TRect& r) {
    std::vector<TView*> views = TileableViews(*this);
    if (views.empty())
        return;
    const int n = static_cast<int>(views.size());
    int cols, rows;
    MostEqualDivisors(n, cols, rows, !TileColumnsFirst);
    // A quotient of 0 means that some cells would have no width or height.
    if (r.Width() / cols == 0 || r.Height() / rows == 0) {
        TileError();
        return;
    }
    const int leftOver = n % cols;
    for (int pos = 0; pos < n; ++pos)
        views[static_cast<std::size_t>(pos)]->Locate(CalcTileRect(pos, r, cols, rows, leftOver));
}

void TDesktop::TileError() {}

void TDesktop::HandleEvent(TEvent& event) {
    // The windows see the event first; what they handled and cleared is no longer a command here.
    TGroup::HandleEvent(event);
    if (event.What != evCommand)
        return;
    switch (event.Message.Command) {
        case cmNext:
            // The front window goes to the back; the next one comes forward.
            if (Current != nullptr && Valid(cmReleasedFocus)) {
                TView* front = Current;
                // Moving the window in front of the background, not behind it, keeps the
                // background at the very back. Without one the rearmost view takes its place,
                // which may be the front window itself.
                TView* back = Background != nullptr ? Background : Subviews().front();
                if (back != front)
                    front->PutInFrontOf(back);
                if (TView* next = FirstThat(IsSelectableWindow))
                    next->Select();
            }
            break;
        case cmPrev:
            // The window at the back comes to the front.
            if (Current != nullptr && Valid(cmReleasedFocus)) {
                // From back to front, so the first match is the rearmost window that can be
                // selected.
                for (TView* v : Subviews()) {
                    if (v != Current && IsSelectableWindow(v)) {
                        v->Select();
                        break;
                    }
                }
            }
            break;
        default:
            // Leaves the event uncleared, so that other views can still handle the command.
            return;
    }
    ClearEvent(event);
}
