// TViewContext: what the views share for the whole program (whether a repaint is due, the
// command set and whether it changed, the modal view at the top, the screen being painted and
// whether it shows Unicode).
// There is one, ViewContext(); TView's statics name its fields, and a fresh one is a
// default-constructed one assigned over it.
#pragma once

#include "framework/core/command_set.h"
#include "framework/core/rect.h"

class TView;
class TScreenBuffer;

// Where a view's writes reach the screen being painted: the part of it, in its own coordinates,
// that its owners and the screen leave, and its origin on the screen.
struct TPaintArea {
    const TView* View = nullptr;
    TPoint Origin;
    TPoint Size;
    TRect Visible;
    TPoint Global;
};

struct TViewContext {
    bool RepaintPending = true;
    bool CommandSetChanged = false;
    TView* TopView = nullptr;
    TCommandSet Commands = TCommandSet::All();
    // The screen being painted, the last view's area and its owner's (views write row by row,
    // and the views of one group one after the other).
    TScreenBuffer* PaintTarget = nullptr;
    TPaintArea LastArea;
    TPaintArea OwnerArea;
    bool UnicodeScreen = false;  // see text_mode.h
};

TViewContext& ViewContext();
