#pragma once

#include "EditHost.h"
#include "Editor.h"

#include <functional>
#include <memory>

class TfrmMain;

// Lets the main window's object list open objects of `kind` in the editor that `open` makes
// and loads on the main window's host.
void RegisterEditor(TfrmMain& main, int kind, std::function<std::unique_ptr<TEditor>(TEditHost)> open);

// The same for an editor `E` made on the host and loaded by `load`.
template <class E> void RegisterEditor(TfrmMain& main, int kind, void (E::*load)())
{
    RegisterEditor(main, kind, [load](TEditHost host) -> std::unique_ptr<TEditor> {
        auto editor = std::make_unique<E>(std::move(host));
        (editor.get()->*load)();
        return editor;
    });
}
