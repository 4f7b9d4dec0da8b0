// Plays the level scene's interface from a test as the runner does: a tap on a named button in the
// next frame, a finger's tap where a button is drawn, and reading what the screen shows (the runner's
// `dump ui`).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestHost.h"
#include "app/GameDump.h"
#include "platform/data/Json.h"
#include "platform/widgets/EventSystem.h"

namespace kg::test {

// Queues a tap on the button whose path ends with `name` that a tap at its middle reaches (the runner's
// `click`) and runs that frame. Returns false (the runner's exit code 3) when there is none.
inline bool Click(TestHost& host, const std::string& name) {
  Button* button = Widgets::FindClickable(name);
  if (!button || !EventSystem::current) return false;
  EventSystem::current->QueueClick(button);
  host.Tick();
  return true;
}

// A finger's tap on the middle of the button whose path ends with `name`, as drawn, and that frame.
// Fails the test, and returns false, when there is no such button or something else lies over it.
inline bool Tap(TestHost& host, const std::string& name) {
  Button* button = Widgets::FindClickable(name);
  if (!button) {
    ADD_FAILURE() << "no button " << name << " to tap";
    return false;
  }
  Vector2 at = button->gameObject()->GetComponent<RectTransform>()->CanvasRect().Center();
  Button* reached = Widgets::HitTest(at).button;
  if (reached != button) {
    ADD_FAILURE() << "a tap on " << name << " reaches " << (reached ? reached->gameObject()->Path() : "no button");
    return false;
  }
  host.engine().input().QueuePointerDown(Canvas::CanvasToScreen(at));
  host.engine().input().QueuePointerUp(Canvas::CanvasToScreen(at));
  host.Tick();
  return true;
}

// A loss's fail popup covers the game screen (a return after the app was closed begins with one): taps
// its button once it shows, lets the scene reload, and turns the next run's start offer down when it
// opens. False when the popup's button never showed.
inline bool PlayOnAfterALoss(TestHost& host) {
  host.Seconds(1.5f);
  if (!Click(host, "FailPopup/Window/button")) return false;
  host.Seconds(1.2f);
  if (Widgets::FindClickable("NoThanks")) Click(host, "NoThanks");
  return true;
}

inline bool Showing(GameObject* o) { return o && o->ActiveInHierarchy(); }

// The `dump ui` entry of the widget whose path is `path` or ends with "/" + `path`; null when none shows.
inline json::Json UiWidget(const std::string& path) {
  json::Json found, ui = json::Json::parse(DescribeUi());
  for (const json::Json& w : ui["widgets"]) {
    std::string p = w["path"];
    if (p == path || p.ends_with("/" + path)) found = w;
  }
  return found;
}

inline Rect RectOf(const json::Json& r) {
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

inline bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace kg::test
