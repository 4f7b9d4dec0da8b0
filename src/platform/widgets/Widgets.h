// Interface widgets: a screen-space canvas with the portrait reference resolution 1080 x 1920, UI
// rectangles, text labels, images, buttons, sliders and group alpha. They are plain records on scene
// objects; game code writes them and the renderer reads the canvas tree (Canvas, then each object's
// RectTransform, CanvasGroup, Image, Text and Slider, children drawn after, so on top of, their parent).
//
// Canvas coordinates: reference units, origin at the top left, y growing downwards. The canvas is
// scaled to fit the engine's Screen (the whole reference area stays visible); the axis with room to
// spare grows, so the canvas rectangle may be taller or wider than 1080 x 1920.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace kg {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size, canvas units
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// The root of a widget tree. The object that carries it is the full canvas rectangle.
class Canvas final : public Behaviour {
 public:
  static constexpr bool indexed = true;  // found at every tap and every lookup of a button
  static constexpr Vector2 kReference{1080, 1920};
  int sortingOrder = 0;  // canvases with a higher order are drawn, and hit, on top
  // Screen pixels per canvas unit for the current Screen.
  static float ScaleFactor();
  // The canvas rectangle in canvas units: at least the reference size, origin (0, 0).
  static Vector2 Size();
  // Screen pixels (origin top left) to canvas units, and back.
  static Vector2 ScreenToCanvas(Vector2 pixels);
  static Vector2 CanvasToScreen(Vector2 canvas);
};

// Placement inside the parent's rectangle. Anchors and pivot are fractions of the parent (0, 0 top
// left; 1, 1 bottom right). With anchorMin == anchorMax the rectangle has size `sizeDelta` and its
// pivot sits `anchoredPosition` away from the anchor point; stretched anchors add `sizeDelta` to the
// stretched size. The object's local scale (x, y) scales the rectangle and its children about the pivot.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // The laid-out rectangle, before any scale, in canvas units.
  Rect LayoutRect() const;
  // Where it is on the canvas with the scales of it and its parents applied: what is drawn and hit.
  Rect CanvasRect() const;
};

// What a walk down a widget tree hands each object from its parent: the rectangle the parent lays its
// children out in, and the scales of the parent and those above it (canvas point = offset + scale *
// laid-out point). LayoutRect and CanvasRect climb to the canvas for every object they are asked of; a
// walk that hands frames down (the hit test, the painter) pays once per object, with the same
// arithmetic and so the same bits.
struct WidgetPlace;
struct WidgetFrame {
  Rect content;
  Vector2 offset{0, 0}, scale{1, 1};

  // What `parent` hands its children (the full canvas, unscaled, for no parent or a canvas).
  static WidgetFrame Of(const GameObject* parent);
  // The object `o` that this frame was handed to, with its RectTransform (or null) and whether it
  // carries a Canvas.
  WidgetPlace Place(const GameObject& o, const RectTransform* rect, bool isCanvas) const;
};
struct WidgetPlace {
  Rect layout, canvas;  // the object's LayoutRect and CanvasRect, when it has a RectTransform
  WidgetFrame inside;   // what it hands its children
};

// Multiplies the alpha of everything at and below its object.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.f;
};

struct Material {
  Color color = Color::White();
  std::map<std::string, float> floats;  // shader properties, such as "_TimeUnscaled"
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats[name] = value; }
};

class Image final : public Component {
 public:
  std::string sprite;  // picture by name; empty draws a plain rectangle of `color`
  Color color = Color::White();
  float fillAmount = 1.f;  // 0 to 1, filled from the left
  Material material;
  bool enabled = true;         // drawn at all
  bool raycastTarget = false;  // takes taps (blocking what lies below) even when it is no button
};

enum class TextAlign { Left, Center, Right };

class Text final : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 48.f;  // canvas units
  TextAlign alignment = TextAlign::Center;
  bool enabled = true;
};

// A tappable widget. A tap (press and release on it) calls every listener in the order added.
class Button final : public Component {
 public:
  static constexpr bool indexed = true;  // looked up by name (FindClickable)
  bool interactable = true;
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  size_t ListenerCount() const { return listeners_.size(); }
  // Calls the listeners, each under the engine's error handling, as a tap does.
  void Click();
  // Active in the hierarchy, interactable and not being destroyed.
  bool IsClickable() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

class Slider final : public Component {
 public:
  float minValue = 0.f, maxValue = 1.f;
  float value = 0.f;
  float Normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.f; }
};

namespace Widgets {
struct Hit {
  Button* button = nullptr;  // the button that gets the tap, if any
  bool taken = false;        // a widget is under the point: the tap does not reach the world
  GameObject* by = nullptr;  // the widget that gets or stops the tap: the button, or an image over it
};
// What a tap at canvas point `p` reaches: the topmost active interactable button under it, unless an
// image marked as a raycast target lies above it. Buttons that are not interactable let the tap through
// to what lies below, but still keep it from the world.
Hit HitTest(Vector2 p);
// Whether a tap at the middle of the button, as drawn, reaches it: it is clickable and nothing that
// takes taps lies over that point (an open panel, its backdrop, another button).
bool Reachable(const Button* button);
// Every button a tap can reach (Reachable), in drawing order.
std::vector<Button*> ClickableButtons();
// The topmost of them whose object path (names joined by '/') is `name` or ends with "/" + `name`;
// with `reachableOnly` false, the topmost active interactable one, covered or not.
Button* FindClickable(const std::string& name, bool reachableOnly = true);
}  // namespace Widgets

}  // namespace kg
