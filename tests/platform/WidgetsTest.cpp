// Widgets: layout by anchors, pivot and scale on a canvas fitted to the screen; which widget a tap
// reaches, and that a tap a widget takes never reaches the world; widget tweens and animation states.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "platform/engine/Presentation.h"
#include "platform/physics/Physics.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/WidgetTweens.h"

namespace kg {
namespace {

using test::TestHost;

// The tests build small widget trees under a Canvas, queue pointer events or start tweens, and
// advance the host by frames before reading the results. Node is the shared builder: it puts both
// anchors on one point, so sizeDelta is the widget's size itself and anchoredPosition is the
// offset of its pivot from that point. Widgets made later are drawn later and so are met first by
// a tap. Taps need an EventSystem in the scene and take effect only when the host ticks, which is
// why TapScene bundles both.
GameObject* Node(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

void ExpectRect(Rect r, Rect want) {
  EXPECT_FLOAT_EQ(r.x, want.x);
  EXPECT_FLOAT_EQ(r.y, want.y);
  EXPECT_FLOAT_EQ(r.width, want.width);
  EXPECT_FLOAT_EQ(r.height, want.height);
}

TEST(Layout, AnchorsPivotStretchAndScale) {
  TestHost host;
  GameObject* canvas = GameObject::Create("UI");
  canvas->AddComponent<Canvas>();
  // Anchored to the bottom middle, pivot at its bottom edge, 40 units up.
  GameObject* panel = Node("panel", canvas, {0.5f, 1}, {0, -40}, {1000, 300});
  panel->GetComponent<RectTransform>()->pivot = {0.5f, 1};
  // The canvas is 1080 by 1920 with y growing downward, so the anchor is (540, 1920) and the pivot
  // lands on (540, 1880). From there the panel reaches 500 to each side and 300 up, which gives x
  // 40 and y 1580.
  ExpectRect(panel->GetComponent<RectTransform>()->LayoutRect(), {40, 1580, 1000, 300});
  // A child stretched over its parent with a 20-unit margin.
  GameObject* inner = GameObject::Create("inner", panel);
  auto* rt = inner->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  // With stretched anchors sizeDelta is added to the parent's size: 1000 - 40 is 960 and 300 - 40
  // is 260. The default centre pivot splits the difference into 20 on each side.
  rt->sizeDelta = {-40, -40};
  ExpectRect(rt->LayoutRect(), {60, 1600, 960, 260});
  // Scaling the parent about its pivot (bottom middle) scales the child with it.
  panel->SetLocalScale({0.5f, 0.5f, 1});
  // CanvasRect includes the scale of the ancestors, while LayoutRect above does not. Distances
  // from the panel's pivot (540, 1880) are halved: x 60 becomes 540 - 240 = 300 and y 1600 becomes
  // 1880 - 140 = 1740.
  ExpectRect(rt->CanvasRect(), {300, 1740, 480, 130});
}

TEST(Layout, TheCanvasFitsTheScreenAndGrowsAlongTheAxisWithRoom) {
  TestHost host;
  struct Case {
    int w, h;
    float scale;
    Vector2 size;
  };
  // The scale is the smaller of width / 1080 and height / 1920, so the reference area always fits.
  // For 1920 by 1080 that is 0.5625, and the canvas widens to 1920 / 0.5625 = 3413.33 units.
  const Case cases[] = {{1080, 1920, 1.f, {1080, 1920}},
                        {540, 960, 0.5f, {1080, 1920}},
                        {1080, 2400, 1.f, {1080, 2400}},
                        {1920, 1080, 0.5625f, {3413.3333f, 1920}}};
  for (const Case& c : cases) {
    host.engine().screen() = {c.w, c.h};
    EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale) << c.w << "x" << c.h;
    EXPECT_NEAR(Canvas::Size().x, c.size.x, 1e-2) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(Canvas::Size().y, c.size.y) << c.w << "x" << c.h;
  }
  host.engine().screen() = {540, 960};
  // At scale 0.5 each screen pixel covers two canvas units, so the middle of the screen maps to
  // the middle of the canvas.
  Vector2 p = Canvas::ScreenToCanvas({270, 480});
  EXPECT_FLOAT_EQ(p.x, 540);
  EXPECT_FLOAT_EQ(p.y, 960);
}

// A canvas with two overlapping buttons and an event system, counting clicks.
struct TapScene {
  TestHost host;
  GameObject* canvas;
  Button *below, *above;
  int belowClicks = 0, aboveClicks = 0;
  TapScene() {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = GameObject::Create("UI");
    canvas->AddComponent<Canvas>();
    // Positions are centres, so "below" spans x 100 to 300 and "above" x 200 to 400, both with y
    // 100 to 300. Only x 200 to 300 is shared; the tests pick their tap points by this.
    below = Node("below", canvas, {0, 0}, {200, 200}, {200, 200})->AddComponent<Button>();
    above = Node("above", canvas, {0, 0}, {300, 200}, {200, 200})->AddComponent<Button>();
    // The listeners hold this scene's address, so a TapScene must stay where it was built and not
    // be copied or moved.
    below->AddListener([this] { ++belowClicks; });
    above->AddListener([this] { ++aboveClicks; });
  }
  // Press and release are queued together and handled in a single frame, the shortest tap there
  // can be.
  void Tap(Vector2 at) {
    host.engine().input().QueuePointerDown(at);
    host.engine().input().QueuePointerUp(at);
    host.Tick();
  }
};

TEST(Taps, ReachTheTopmostInteractableButtonAndAreConsumed) {
  TapScene s;
  s.Tap({250, 200});  // both cover it; "above" was made later, so it is drawn on top
  EXPECT_EQ(s.aboveClicks, 1);
  EXPECT_EQ(s.belowClicks, 0);
  EXPECT_TRUE(s.host.engine().input().PointerConsumed());

  s.above->interactable = false;  // lets the tap through to what lies below
  s.Tap({250, 200});
  EXPECT_EQ(s.belowClicks, 1);

  s.above->interactable = true;
  s.above->gameObject()->SetActive(false);
  s.Tap({350, 200});  // only the hidden button is there: the tap goes to the world
  EXPECT_EQ(s.aboveClicks, 1);
  EXPECT_FALSE(s.host.engine().input().PointerConsumed());
}

TEST(Taps, ABackdropBlocksWhatLiesBelowAndAPressNeedsItsReleaseOnTheSameButton) {
  TapScene s;
  // The cover spans the whole canvas and is the newest child, so it lies over both buttons. It has
  // no Button: an Image with raycastTarget set is enough to stop a tap.
  GameObject* cover = Node("cover", s.canvas, {0, 0}, {540, 960}, {1080, 1920});
  cover->AddComponent<Image>()->raycastTarget = true;
  s.Tap({250, 200});
  EXPECT_EQ(s.aboveClicks + s.belowClicks, 0);
  EXPECT_TRUE(s.host.engine().input().PointerConsumed()) << "the backdrop keeps the tap from the world";
  cover->SetActive(false);

  // Pressed on one button, released on another: no click. Held over frames on the same one: a click.
  s.host.engine().input().QueuePointerDown({120, 200});
  s.host.Tick();
  // x 120 lies only on "below" and x 380 only on "above", so the release meets a different button
  // from the press.
  s.host.engine().input().QueuePointerUp({380, 200});
  s.host.Tick();
  EXPECT_EQ(s.aboveClicks + s.belowClicks, 0);
  s.host.engine().input().QueuePointerDown({120, 200});
  s.host.Tick(3);
  // The pointer has moved 10 units since the press but is still on the same button, so this counts
  // as a click.
  s.host.engine().input().QueuePointerUp({130, 210});
  s.host.Tick();
  EXPECT_EQ(s.belowClicks, 1);
}

TEST(Taps, AListenerThatThrowsIsLoggedAndTheOthersStillRun) {
  TapScene s;
  // Listeners run in the order they were added: the scene's counter, then this one, then the one
  // below, which shows that the exception ends only its own listener.
  s.above->AddListener([] { throw MissingReference("window is not set"); });
  int after = 0;
  s.above->AddListener([&] { ++after; });
  // A queued click needs no pointer position, and it too is delivered on the next tick.
  EventSystem::current->QueueClick(s.above);
  s.host.Tick();
  EXPECT_EQ(s.aboveClicks, 1);
  EXPECT_EQ(after, 1);
  ASSERT_EQ(s.host.Errors().size(), 1u);
  EXPECT_NE(s.host.Errors()[0].find("window is not set"), std::string::npos);
}

// Counts the taps that get through to a world object's collider.
struct TapCounter : Behaviour {
  int taps = 0;
  void OnTap() override { ++taps; }
};

TEST(Taps, ATapAWidgetTakesNeverReachesTheWorld) {
  TapScene s;
  GameObject::Create("Camera")->AddComponent<Camera>();
  GameObject* box = GameObject::Create("box");
  box->SetPosition({0, 0, 10});
  box->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
  auto* counter = box->AddComponent<TapCounter>();
  GameObject* middle = Node("middle", s.canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
  int clicks = 0;
  middle->AddComponent<Button>()->AddListener([&] { ++clicks; });
  s.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(counter->taps, 0);
  middle->SetActive(false);
  // The same point is tapped again without the button. This shows the box could be reached all
  // along, so the zero above was the button's doing and not a miss.
  s.Tap({540, 960});
  EXPECT_EQ(counter->taps, 1);
}

TEST(Lookup, FindsTheTopmostClickableButtonWhosePathEndsWithTheName) {
  TestHost host;
  // Two canvases, the later drawn first by its order, one nested in the other's tree.
  GameObject* top = GameObject::Create("Top");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  GameObject* base = GameObject::Create("Base");
  base->AddComponent<Canvas>();
  // Each button on a spot of its own, so that none covers another.
  float x = -480;
  auto button = [&x](const std::string& name, GameObject* parent) {
    GameObject* o = Node(name, parent, {0.5f, 0.5f}, {x += 110, 0}, {100, 100});
    o->AddComponent<Button>();
    return o;
  };
  GameObject* window = Node("Window", base, {0.5f, 0.5f}, {0, 0}, {500, 500});
  GameObject* ok = button("Ok", window);
  GameObject* okOnTop = button("Ok", Node("Window", top, {0.5f, 0.5f}, {0, 0}, {500, 500}));
  GameObject* nested = GameObject::Create("Inner", window);
  nested->AddComponent<Canvas>()->sortingOrder = 9;
  GameObject* deep = button("Ok", button("Ok", nested));
  button("NotOk", base);
  GameObject* named = button("Play/Ok", base);  // a name with the separator in it
  button("Ok", GameObject::Create("Loose"));    // under no canvas: never drawn

  auto path = [](GameObject* o) { return o ? o->Path() : std::string("none"); };
  auto find = [&](const std::string& name) {
    Button* b = Widgets::FindClickable(name);
    return path(b ? b->gameObject() : nullptr);
  };
  // The reference: the last match in drawing order of every clickable button.
  auto reference = [&](const std::string& name) {
    GameObject* last = nullptr;
    for (Button* b : Widgets::ClickableButtons()) {
      std::string p = b->gameObject()->Path();
      if (p == name || (p.size() > name.size() && p.ends_with("/" + name))) last = b->gameObject();
    }
    return path(last);
  };
  const std::vector<std::string> names{"Ok",  "Window/Ok", "Base/Window/Ok", "Top/Window/Ok", "Inner/Ok/Ok", "NotOk",
                                       "kOk", "Play/Ok",   "Base/Play/Ok",   "Loose/Ok",      "Window",      "/Ok",
                                       "Ok/"};
  auto check = [&](const char* when) {
    for (const std::string& name : names) EXPECT_EQ(find(name), reference(name)) << name << ", " << when;
  };
  check("all shown");
  EXPECT_EQ(find("Ok"), path(deep)) << "the nested canvas is drawn last";
  nested->SetActive(false);
  check("nested canvas hidden");
  EXPECT_EQ(find("Ok"), path(okOnTop));
  okOnTop->GetComponent<Button>()->interactable = false;
  check("top button not interactable");
  EXPECT_EQ(find("Ok"), path(named));
  Destroy(named);
  check("a button being destroyed");
  EXPECT_EQ(find("Ok"), path(ok));
}

// What a finger can tap is what scripts, bots and tests can click: a button whose middle lies under
// another widget that takes taps is neither found nor listed, and a click queued on it before it was
// covered is dropped.
TEST(Lookup, ACoveredButtonIsNeitherFoundNorListedNorClicked) {
  TapScene s;
  auto paths = [] {
    std::vector<std::string> out;
    for (Button* b : Widgets::ClickableButtons()) out.push_back(b->gameObject()->Path());
    return out;
  };
  EXPECT_EQ(paths(), std::vector<std::string>{"UI/above"}) << "the middle of \"below\" lies under \"above\"";
  EXPECT_FALSE(Widgets::FindClickable("below"));
  EXPECT_EQ(Widgets::FindClickable("below", false), s.below) << "there all the same";
  EXPECT_EQ(Widgets::HitTest(s.below->gameObject()->GetComponent<RectTransform>()->CanvasRect().Center()).by,
            s.above->gameObject());

  s.above->interactable = false;  // lets taps through
  EXPECT_EQ(Widgets::FindClickable("below"), s.below);
  EXPECT_EQ(paths(), std::vector<std::string>{"UI/below"});

  // A panel opens over it after the click was queued (a card panel in the same frame).
  EventSystem::current->QueueClick(s.below);
  GameObject* panel = Node("panel", s.canvas, {0, 0}, {540, 960}, {1080, 1920});
  panel->AddComponent<Image>()->raycastTarget = true;
  s.host.Tick();
  EXPECT_EQ(s.belowClicks, 0);
  EXPECT_TRUE(paths().empty());
  panel->SetActive(false);
  EventSystem::current->QueueClick(s.below);
  s.host.Tick();
  EXPECT_EQ(s.belowClicks, 1);
}

TEST(WidgetTweens, DriveTheirValuesAndAnimatorStatesBecomeTweens) {
  TestHost host;
  GameObject* o = Node("w", nullptr, {0, 0}, {0, 0}, {100, 100});
  auto* image = o->AddComponent<Image>();
  auto* rt = o->GetComponent<RectTransform>();
  image->color = Color::Black();
  WidgetTweens::ImageColor(image, Color::White(), 0.5f).SetEase(Ease::Linear);
  // The material's colour is separate from the image's own, so both tweens run side by side on one
  // image.
  WidgetTweens::MaterialColor(image, Color::Red(), 0.5f);
  WidgetTweens::AnchorPosX(rt, 90, 0.5f);
  WidgetTweens::Size(rt, {300, 70}, 0.5f);
  // Half of the 0.5 seconds with linear easing takes black half way to white; the tolerance allows
  // for whole frames.
  host.Seconds(0.25f);
  EXPECT_NEAR(image->color.r, 0.5f, 0.02f);
  host.Seconds(0.3f);
  EXPECT_EQ(image->color, Color::White());
  EXPECT_EQ(image->material.color, Color::Red());
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 90);
  EXPECT_EQ(rt->sizeDelta, (Vector2{300, 70}));

  auto* animator = o->AddComponent<Animator>();
  WidgetTweens::UseWidgetStates(*animator);
  // The test adds no CanvasGroup itself, so this has to come after UseWidgetStates, when the
  // object has one.
  auto* group = o->GetComponent<CanvasGroup>();
  // Despite its name this state ends with the widget visible: Play sets alpha to 0 at once and the
  // tween raises it to 1. "Out" is the state that ends at 0.
  animator->Play("FadeOut");
  EXPECT_FLOAT_EQ(group->alpha, 0);
  host.Seconds(0.6f);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  animator->Play("In");
  EXPECT_FLOAT_EQ(o->LocalScale().x, 0.8f);
  host.Seconds(0.4f);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  animator->Play("Out");
  host.Seconds(0.3f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

}  // namespace
}  // namespace kg
