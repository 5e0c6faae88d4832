// Shared pieces of the editor view tests: a focused root group that hands scripted events to
// modal loops (mouse tracking), an editor inside it, and a scripted EditorDialog that records
// every call.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/core/group.h"
#include "framework/core/screen_buffer.h"
#include "framework/editor/editor.h"
#include "framework/editor/editor_dialog.h"
#include "tests/framework/editor/byte_literals.h"

class TTestRoot : public TGroup {
  public:
    explicit TTestRoot(const TRect& bounds) : TGroup(bounds) {
        State |= sfSelected | sfFocused | sfExposed | sfActive;
    }
    void GetEvent(TEvent& event) override {
        if (!Script.empty()) {
            event = Script.front();
            Script.pop_front();
            return;
        }
        ADD_FAILURE() << "script ran out";
        event = TEvent::MouseAt(evMouseUp, {}, 0);
    }
    void PutEvent(TEvent&) override {}

    // What the program does once the events waiting are handled, and before it paints.
    void UpdateShown() {
        TEvent update = TEvent::Broadcast(cmUpdateShown);
        HandleEvent(update);
    }
    TScreenBuffer Paint() {
        UpdateShown();
        TScreenBuffer screen(Size.X, Size.Y);
        PaintViewTree(*this, screen);
        return screen;
    }
    std::deque<TEvent> Script;
};

// The editors' clock while it lives: it stands still, so no pause ends a run of edits by
// chance, and a test makes a pause by moving it on.
class TTestClock {
  public:
    TTestClock() : Saved(TEditor::Clock) {
        Now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
        TEditor::Clock = [] { return Now; };
    }
    ~TTestClock() { TEditor::Clock = Saved; }
    TTestClock(const TTestClock&) = delete;
    TTestClock& operator=(const TTestClock&) = delete;
    static void Pass(std::chrono::milliseconds time) { Now += time; }

  private:
    static inline std::chrono::steady_clock::time_point Now;
    TEditor::TClock Saved;
};

// One call of the hook: the code and what Info showed at the time.
struct DialogCall {
    int Dialog;
    std::string Name;             // the ShortString for codes with a file name
    TPoint Where;                 // edReplacePrompt
    std::size_t Count = 0;        // edReplacedCount
    TPatternErrorInfo Problem{};  // edPatternError
    std::string Kept{};           // edWriteErrorDamaged: the file that holds the old bytes
    friend bool operator==(const DialogCall&, const DialogCall&) = default;
};

// Installs itself as EditorDialog for its lifetime. Answers come from Answer (per code), the
// default cmCancel; find and replace records are filled from Find and Replace.
class ScriptedDialog {
  public:
    ScriptedDialog() {
        EditorDialog = [this](int dialog, void* info) { return Call(dialog, info); };
    }
    ~ScriptedDialog() { EditorDialog = DefaultEditorDialog; }
    ScriptedDialog(const ScriptedDialog&) = delete;
    ScriptedDialog& operator=(const ScriptedDialog&) = delete;

    std::function<TCommand(int)> Answer = [](int) { return cmCancel; };
    TFindDialogRec Find;
    TReplaceDialogRec Replace;
    TReplaceDialogRec Pattern;  // for edPatternSearch
    std::string SaveAsName;
    std::vector<DialogCall> Calls;
    // What the find and replace dialogs were opened with.
    std::vector<TFindDialogRec> FindShown;
    std::vector<TReplaceDialogRec> ReplaceShown;

    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const DialogCall& c : Calls)
            codes.push_back(c.Dialog);
        return codes;
    }

  private:
    TCommand Call(int dialog, void* info) {
        DialogCall call{dialog, {}, {}, 0, {}};
        switch (dialog) {
            case edReadError:
                call.Name = RequestOf<edReadError>(info).str();
                break;
            case edWriteError:
                call.Name = RequestOf<edWriteError>(info).str();
                break;
            case edCreateError:
                call.Name = RequestOf<edCreateError>(info).str();
                break;
            case edSaveModify:
                call.Name = RequestOf<edSaveModify>(info).str();
                break;
            case edSaveAs:
                call.Name = RequestOf<edSaveAs>(info).str();
                break;
            case edWriteErrorPutBack:
                call.Name = RequestOf<edWriteErrorPutBack>(info).str();
                break;
            case edReplaceFile:
                call.Name = RequestOf<edReplaceFile>(info).str();
                break;
            case edWriteErrorDamaged: {
                const auto& damage = RequestOf<edWriteErrorDamaged>(info);
                call.Name = std::string(damage.Name->view());
                call.Kept = std::string(damage.Kept.view());
                break;
            }
            case edReplacePrompt:
                call.Where = RequestOf<edReplacePrompt>(info);
                break;
            case edReplacedCount:
                call.Count = RequestOf<edReplacedCount>(info);
                break;
            case edPatternError:
                call.Problem = RequestOf<edPatternError>(info);
                break;
            default:
                break;
        }
        Calls.push_back(call);
        TCommand answer = Answer(dialog);
        if (answer != cmCancel) {
            if (dialog == edFind) {
                FindShown.push_back(RequestOf<edFind>(info));
                RequestOf<edFind>(info) = Find;
            } else if (dialog == edReplace) {
                ReplaceShown.push_back(RequestOf<edReplace>(info));
                RequestOf<edReplace>(info) = Replace;
            } else if (dialog == edPatternSearch) {
                RequestOf<edPatternSearch>(info) = Pattern;
            } else if (dialog == edSaveAs) {
                RequestOf<edSaveAs>(info) = SaveAsName;
            }
        }
        return answer;
    }
};

// Keys for the tests: feed a string as typed characters, or one key.
inline void TypeText(TView& view, std::string_view text) {
    for (char ch : text) {
        TEvent e = TEvent::Key(static_cast<TKeyCode>(static_cast<unsigned char>(ch)));
        view.HandleEvent(e);
    }
}

inline void PressKey(TView& view, TKeyCode key, std::uint16_t shift = 0) {
    TEvent e = TEvent::Key(key, shift);
    view.HandleEvent(e);
}

inline void SendCommand(TView& view, TCommand command) {
    TEvent e = TEvent::Command(command);
    view.HandleEvent(e);
}
