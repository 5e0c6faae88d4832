// TView: the base of everything on screen. A view has bounds relative to its owner group, state
// and option flags, a help context and a palette that maps its colour indices through its owners
// to screen attributes. Views never write to the driver: the program repaints the whole tree
// into one screen buffer (back to front, each view clipped to its owners), and the writing
// routines below are only effective during that repaint.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/core/command_set.h"
#include "framework/core/draw_buffer.h"
#include "framework/core/event.h"
#include "framework/core/rect.h"
#include "framework/core/short_string.h"

class TGroup;

// State flags
inline constexpr std::uint16_t sfVisible = 0x0001;
inline constexpr std::uint16_t sfCursorVis = 0x0002;
inline constexpr std::uint16_t sfCursorIns = 0x0004;
inline constexpr std::uint16_t sfShadow = 0x0008;
inline constexpr std::uint16_t sfActive = 0x0010;
inline constexpr std::uint16_t sfSelected = 0x0020;
inline constexpr std::uint16_t sfFocused = 0x0040;
inline constexpr std::uint16_t sfDragging = 0x0080;
inline constexpr std::uint16_t sfDisabled = 0x0100;
inline constexpr std::uint16_t sfModal = 0x0200;
inline constexpr std::uint16_t sfDefault = 0x0400;
inline constexpr std::uint16_t sfExposed = 0x0800;

// Option flags
inline constexpr std::uint16_t ofSelectable = 0x0001;
inline constexpr std::uint16_t ofTopSelect = 0x0002;
inline constexpr std::uint16_t ofFirstClick = 0x0004;
inline constexpr std::uint16_t ofFramed = 0x0008;
inline constexpr std::uint16_t ofPreProcess = 0x0010;
inline constexpr std::uint16_t ofPostProcess = 0x0020;
inline constexpr std::uint16_t ofBuffered = 0x0040;
inline constexpr std::uint16_t ofTileable = 0x0080;
inline constexpr std::uint16_t ofCenterX = 0x0100;
inline constexpr std::uint16_t ofCenterY = 0x0200;
inline constexpr std::uint16_t ofCentered = 0x0300;
inline constexpr std::uint16_t ofValidate = 0x0400;

// Grow modes
inline constexpr std::uint8_t gfGrowLoX = 0x01;
inline constexpr std::uint8_t gfGrowLoY = 0x02;
inline constexpr std::uint8_t gfGrowHiX = 0x04;
inline constexpr std::uint8_t gfGrowHiY = 0x08;
inline constexpr std::uint8_t gfGrowAll = 0x0F;
inline constexpr std::uint8_t gfGrowRel = 0x10;

// Drag modes
inline constexpr std::uint8_t dmDragMove = 0x01;
inline constexpr std::uint8_t dmDragGrow = 0x02;
inline constexpr std::uint8_t dmLimitLoX = 0x10;
inline constexpr std::uint8_t dmLimitLoY = 0x20;
inline constexpr std::uint8_t dmLimitHiX = 0x40;
inline constexpr std::uint8_t dmLimitHiY = 0x80;
inline constexpr std::uint8_t dmLimitAll = 0xF0;

// Help contexts
inline constexpr std::uint16_t hcNoContext = 0;
inline constexpr std::uint16_t hcDragging = 1;

// A palette maps a view's colour index (1-based) to an index of its owner's palette; the
// application's palette maps to screen attributes. An empty palette passes indices through.
using TPalette = std::string_view;

// Data exchanged with dialogs: one field per control, in the order the controls were inserted.
using TDataField = std::variant<std::monostate, ShortString, std::uint32_t>;
using TDataRecord = std::vector<TDataField>;

class TView {
  public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // Geometry
    TRect GetBounds() const;
    TRect GetExtent() const;
    TRect GetClipRect() const;
    virtual void ChangeBounds(const TRect& bounds);
    void Locate(TRect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    // The bounds for an owner whose size differs by `delta` from the one the layout base was
    // taken at (see LayoutBounds).
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    // Where the view was last placed by anything but a resize of its owner; CalcBounds grows
    // from here, so that an owner shrunk and grown back restores the place exactly, whatever
    // the limits did to the bounds in between.
    TRect LayoutBounds() const;
    TPoint MakeGlobal(TPoint source) const;
    TPoint MakeLocal(TPoint source) const;
    bool MouseInView(TPoint mouse) const;
    bool ContainsMouse(const TEvent& event) const;

    // Drawing
    virtual void Draw();
    void DrawView();
    bool Exposed() const;
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buffer);
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
    void WriteChar(int x, int y, char ch, std::uint8_t color, int count);
    void WriteStr(int x, int y, std::string_view text, std::uint8_t color);

    // Colours
    virtual TPalette GetPalette() const;
    std::uint16_t GetColor(std::uint16_t color) const;
    std::uint8_t MapColor(std::uint8_t index) const;

    // Cursor
    void SetCursor(int x, int y);
    void ShowCursor();
    void HideCursor();
    void NormalCursor();
    void BlockCursor();

    // Events
    virtual void HandleEvent(TEvent& event);
    void ClearEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(TEvent& event);
    // The event GetEvent would hand out next, when one is there already, without taking it or
    // waiting; TakeEvent then takes it. For a view that handles a run of waiting events in one
    // step: it takes only events that would come to it, as they are, if handed out one by one.
    virtual bool PeekEvent(TEvent& event);
    virtual void TakeEvent();
    // The printable ASCII characters, Tabs ('\t') and Enters ('\r') waiting next, each a plain
    // key of its own as PeekEvent would show it, without an event for each; empty when another
    // event comes first.
    // TakeText takes the first bytes of them.
    virtual std::string_view PeekText();
    virtual void TakeText(std::size_t bytes);
    bool EventAvail();
    // Lets the owner react to mouse moves until the button is released; returns false then.
    bool MouseEvent(TEvent& event, std::uint16_t mask);
    void KeyEvent(TEvent& event);

    // State
    virtual void SetState(std::uint16_t state, bool enable);
    bool GetState(std::uint16_t state) const { return (State & state) == state; }
    void Select();
    void Focus();
    void Show();
    void Hide();
    virtual bool Valid(TCommand command);
    virtual std::uint16_t GetHelpCtx();
    virtual void EndModal(TCommand command);
    virtual TCommand Execute();
    TView* TopView();
    // Whether a command this view gets while it runs modally does anything: the status line
    // shows the others dimmed and lets their keys pass. Every command by default.
    virtual bool TakesCommand(TCommand command) const;

    // Z order within the owner
    TView* NextView() const;
    TView* PrevView() const;
    void MakeFirst();
    void PutInFrontOf(TView* target);

    // Moving and resizing with mouse or keyboard
    void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // Data exchange (see TDataRecord)
    virtual std::size_t DataSize();
    virtual void GetData(TDataRecord& record);
    virtual void SetData(const TDataRecord& record, std::size_t& index);

    // Program-wide command set
    static bool CommandEnabled(TCommand command);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void EnableCommand(TCommand command);
    static void DisableCommand(TCommand command);
    static TCommandSet GetCommands();
    static void SetCommands(const TCommandSet& commands);
    // Set when the command set changed since the program last told its views.
    static bool& CommandSetChanged;

    // Fields, as the framework's views have always had them
    TGroup* Owner = nullptr;
    TPoint Origin;
    TPoint Size;
    TPoint Cursor;
    std::uint8_t GrowMode = 0;
    std::uint8_t DragMode = dmLimitLoY;
    std::uint16_t HelpCtx = hcNoContext;
    std::uint16_t State = sfVisible;
    std::uint16_t Options = 0;
    std::uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

    // A repaint of the screen is due. Set by DrawView and by every change of what is shown.
    static bool& RepaintPending;

    // Darkens the cells of `area` (local coordinates), keeping their characters; shadows.
    void DarkenRect(const TRect& area);

    // The view that receives the program's events: the modal view being executed.
    static TView*& TheTopView;

  private:
    friend class TGroup;

    // Kept by the owner's ChangeBounds: the base with the owner's size then, and what the last
    // resize gave, which tells whether something else has moved the view since.
    struct TLayout {
        TRect Base;
        TPoint BaseOwnerSize;
        TRect Given;
        TPoint GivenOwnerSize;
        bool Known = false;
    };
    TLayout Layout;
};

// Paints `root` and everything it holds into `screen`, back to front. Only during this call do
// the views' writing routines reach a screen.
void PaintViewTree(TView& root, TScreenBuffer& screen);

// Shadows: the size of a window's shadow and its attribute.
extern TPoint ShadowSize;
extern std::uint8_t ShadowAttr;
