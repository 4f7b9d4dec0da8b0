// The level scene's skin shop and skin-progress panel: their windows, the item view template, the
// not-enough-money popup and the bindings of their buttons.
#pragma once

#include "platform/engine/GameObject.h"

namespace kg {

struct UiTheme;
class UiScript;

// Fills the shop's window (inside the full-screen `shopLayer`) and puts the shop behaviour on the layer.
void BuildShop(GameObject* shopLayer, GameObject* window, const UiTheme& theme, UiScript& ui);
// The skin-progress panel under `root`, hidden.
GameObject* BuildSkinProgress(GameObject* root, const UiTheme& theme);

}  // namespace kg
