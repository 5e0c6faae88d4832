// The rows of the application's command dispatch: each command of the program's own with the
// action that answers it. Every group of commands keeps its rows beside its actions; the
// dispatch only looks them up.
#pragma once

#include <span>

#include "framework/core/commands.h"

class TEditorApp;

using TCommandAction = void (*)(TEditorApp& app, TCommand command);

struct TCommandRow {
    TCommand Command;
    TCommandAction Action;
};

// The rows of each group, defined beside their actions.
std::span<const TCommandRow> DeskCommandRows();
std::span<const TCommandRow> FileOpeningRows();
std::span<const TCommandRow> ManualCommandRows();

// The action for a command, or nullptr when no row names it.
TCommandAction FindCommandAction(TCommand command);
