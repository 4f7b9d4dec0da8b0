#include "platform/widgets/Widgets.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "platform/engine/Engine.h"

namespace kg {

// ---- Canvas ----------------------------------------------------------------------------------------

float Canvas::ScaleFactor() {
  const Screen& s = Engine::Current().screen();
  float k = std::min(static_cast<float>(s.width) / kReference.x, static_cast<float>(s.height) / kReference.y);
  return k > 0 ? k : 1.f;
}

Vector2 Canvas::Size() {
  const Screen& s = Engine::Current().screen();
  float k = ScaleFactor();
  return {std::max(kReference.x, static_cast<float>(s.width) / k),
          std::max(kReference.y, static_cast<float>(s.height) / k)};
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixels) { return pixels * (1.f / ScaleFactor()); }
Vector2 Canvas::CanvasToScreen(Vector2 canvas) { return canvas * ScaleFactor(); }

// ---- Layout ----------------------------------------------------------------------------------------

WidgetFrame WidgetFrame::Of(const GameObject* parent) {
  if (!parent || parent->GetComponent<Canvas>()) {
    Vector2 size = Canvas::Size();
    return {{0, 0, size.x, size.y}};
  }
  return Of(parent->Parent()).Place(*parent, parent->GetComponent<RectTransform>(), false).inside;
}

WidgetPlace WidgetFrame::Place(const GameObject& o, const RectTransform* rect, bool isCanvas) const {
  if (!rect) return {{}, {}, isCanvas ? Of(nullptr) : *this};
  const Rect& p = content;
  const Vector2 amin{p.x + rect->anchorMin.x * p.width, p.y + rect->anchorMin.y * p.height};
  const Vector2 amax{p.x + rect->anchorMax.x * p.width, p.y + rect->anchorMax.y * p.height};
  const Vector2 size{amax.x - amin.x + rect->sizeDelta.x, amax.y - amin.y + rect->sizeDelta.y};
  const Vector2 at{amin.x + (amax.x - amin.x) * rect->pivot.x + rect->anchoredPosition.x,
                   amin.y + (amax.y - amin.y) * rect->pivot.y + rect->anchoredPosition.y};
  const Rect r{at.x - rect->pivot.x * size.x, at.y - rect->pivot.y * size.y, size.x, size.y};
  // A canvas's rectangle is not scaled, nor is anything below it by what lies above the canvas.
  WidgetFrame own = isCanvas ? Of(nullptr) : *this;
  if (!isCanvas) {
    // The object's scale about its pivot: p -> parent(pivot + s * (p - pivot)).
    const Vector2 pivot{r.x + rect->pivot.x * r.width, r.y + rect->pivot.y * r.height};
    const Vector3 s = o.LocalScale();
    const Vector2 shift{pivot.x - s.x * pivot.x, pivot.y - s.y * pivot.y};
    own.offset = {offset.x + scale.x * shift.x, offset.y + scale.y * shift.y};
    own.scale = {scale.x * s.x, scale.y * s.y};
  }
  const Vector2 a{own.offset.x + own.scale.x * r.x, own.offset.y + own.scale.y * r.y};
  const Vector2 b{own.offset.x + own.scale.x * (r.x + r.width), own.offset.y + own.scale.y * (r.y + r.height)};
  own.content = isCanvas ? own.content : r;
  return {r, {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}, own};
}

namespace {

WidgetPlace PlaceOf(const RectTransform& rect) {
  const GameObject& o = *rect.gameObject();
  return WidgetFrame::Of(o.Parent()).Place(o, &rect, o.GetComponent<Canvas>() != nullptr);
}

}  // namespace

Rect RectTransform::LayoutRect() const { return PlaceOf(*this).layout; }

Rect RectTransform::CanvasRect() const { return PlaceOf(*this).canvas; }

float Material::GetFloat(const std::string& name) const {
  auto it = floats.find(name);
  return it == floats.end() ? 0.f : it->second;
}

// ---- Buttons and hits ------------------------------------------------------------------------------

void Button::Click() {
  auto listeners = listeners_;  // a listener may add listeners
  for (auto& listener : listeners) Engine::Current().Guard(this, "onClick", listener);
}

bool Button::IsClickable() const {
  return interactable && gameObject()->ActiveInHierarchy() && !gameObject()->IsDestroyed();
}

namespace {

std::vector<Canvas*> CanvasesBottomUp() {
  std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

// Topmost first: children (drawn later) before their parent, later siblings before earlier ones.
// `frame`: what the parent hands `o`.
bool Visit(GameObject* o, const WidgetFrame& frame, Vector2 p, Widgets::Hit& hit) {
  if (!o->ActiveInHierarchy() || o->IsDestroyed()) return false;
  auto* rt = o->GetComponent<RectTransform>();
  const WidgetPlace placed = frame.Place(*o, rt, o->GetComponent<Canvas>() != nullptr);
  const auto& children = o->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Visit(*it, placed.inside, p, hit)) return true;
  if (!rt || !placed.canvas.Contains(p)) return false;
  if (auto* button = o->GetComponent<Button>()) {
    hit.taken = true;
    if (button->interactable) {
      hit.button = button;
      hit.by = o;
      return true;
    }
  }
  auto* image = o->GetComponent<Image>();
  if (image && image->enabled && image->raycastTarget) {
    hit.taken = true;
    hit.by = o;
    return true;
  }
  return false;
}

void Collect(GameObject* o, std::vector<Button*>& out) {
  if (!o->ActiveInHierarchy() || o->IsDestroyed()) return;
  if (auto* b = o->GetComponent<Button>(); b && Widgets::Reachable(b)) out.push_back(b);
  for (GameObject* child : o->Children()) Collect(child, out);
}

// Whether the path of `o` (names from the root joined by '/') is `name` or ends with "/" + `name`,
// compared from the right without building the path.
bool PathEndsWith(const GameObject* o, std::string_view name) {
  for (; o; o = o->Parent()) {
    std::string_view own = o->Name();
    if (name.size() <= own.size())
      return own.ends_with(name) && (name.size() == own.size() || own[own.size() - name.size() - 1] == '/');
    if (!name.ends_with(own) || name[name.size() - own.size() - 1] != '/') return false;
    name.remove_suffix(own.size() + 1);
  }
  return false;
}

// Where a button comes last in drawing order: the canvas drawn last among those above it, and the
// button's place in that canvas's tree. Buttons under no active canvas are not drawn.
struct DrawPlace {
  size_t canvas = 0;       // index into the canvases bottom-up, plus one; 0 for none
  std::vector<int> route;  // child indices from that canvas down to the button
};

DrawPlace PlaceOf(const Button* b, const std::vector<Canvas*>& canvases) {
  DrawPlace place;
  for (size_t i = canvases.size(); i > 0 && !place.canvas; --i) {
    const GameObject* top = canvases[i - 1]->gameObject();
    std::vector<int> route;
    const GameObject* o = b->gameObject();
    for (; o && o != top; o = o->Parent()) route.push_back(o->SiblingIndex());
    if (!o) continue;
    place.canvas = i;
    place.route.assign(route.rbegin(), route.rend());
  }
  return place;
}

}  // namespace

namespace Widgets {

Hit HitTest(Vector2 p) {
  Hit hit;
  auto canvases = CanvasesBottomUp();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    GameObject* top = (*it)->gameObject();
    if (Visit(top, WidgetFrame::Of(top->Parent()), p, hit)) break;
  }
  return hit;
}

bool Reachable(const Button* button) {
  if (!button->IsClickable()) return false;
  auto* rect = button->gameObject()->GetComponent<RectTransform>();
  return rect && HitTest(rect->CanvasRect().Center()).button == button;
}

std::vector<Button*> ClickableButtons() {
  std::vector<Button*> out;
  for (Canvas* c : CanvasesBottomUp()) Collect(c->gameObject(), out);
  return out;
}

Button* FindClickable(const std::string& name, bool reachableOnly) {
  // The matching buttons are few: only they are placed in drawing order, to find the topmost.
  std::vector<Canvas*> canvases;
  Button* found = nullptr;
  DrawPlace foundPlace;
  for (Component* c : Engine::Current().Indexed<Button>()) {
    auto* b = static_cast<Button*>(c);
    if (!b->IsClickable() || !PathEndsWith(b->gameObject(), name)) continue;
    if (b->gameObject()->GetComponent<Button>() != b) continue;  // an object's first button is its button
    if (reachableOnly && !Reachable(b)) continue;
    if (canvases.empty()) canvases = CanvasesBottomUp();
    DrawPlace place = PlaceOf(b, canvases);
    // Pre-order within one canvas: a later route (or a descendant's, which extends it) is drawn later.
    if (place.canvas && (!found || std::tie(place.canvas, place.route) > std::tie(foundPlace.canvas, foundPlace.route)))
      found = b, foundPlace = std::move(place);
  }
  return found;
}

}  // namespace Widgets

}  // namespace kg
