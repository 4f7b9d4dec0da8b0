// The level scene's heads-up widgets and the card panel's content, built into the interface that
// BuildLevelUi makes, and handed to the screen flow controller.
#pragma once

namespace kg {

class GameObject;
class UiScript;
struct UiTheme;

// The coin and diamond counters, the kill meter, the wave banner, the upgrade notice, the floating-text
// template and the progress bar's behaviour. Call after the game screen is built, before the panels.
void BuildHud(const UiTheme& theme, UiScript& ui, GameObject* root);
// The level strip inside the menu's `GameProgress` element.
void BuildLevelStrip(const UiTheme& theme, UiScript& ui);
// The cards, the table of current values and the upgrade buttons inside the card panel's window.
void BuildCardPanel(const UiTheme& theme, GameObject* window);

}  // namespace kg
