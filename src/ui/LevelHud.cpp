// The heads-up widgets and the card panel's content, laid out for the portrait canvas (1080 wide, 1920
// or taller, origin top left, y down). Below the top row of pause button, wave label (with the wave's
// progress bar) and speed button come the coin counter (left) and the diamond counter (right), then
// the kill meter across the middle: all of it above the band where the fight is seen. The wave banner
// and the upgrade notice appear in that band. The card panel's window holds three cards side by
// side, the table of current values, and the lasting-upgrade buttons.
//
// Sections: scene helpers; counters and kill meter; banner, notice, floating text; level strip and
// progress bar; card panel.
#include "ui/LevelHud.h"

#include "battle/EnemyGroup.h"
#include "battle/EnemyManager.h"
#include "platform/data/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "progress/GameManager.h"
#include "ui/CurrencyInformers.h"
#include "ui/FlyText.h"
#include "ui/GameProgress.h"
#include "ui/Improvements.h"
#include "ui/UiKit.h"
#include "ui/UiScript.h"
#include "ui/UserInformer.h"
#include "ui/WaveBanner.h"
#include "ui/WorldMarks.h"

namespace kg {

using namespace ui_kit;

namespace {

// Colours of the heads-up display that the theme does not name.
constexpr Color kMeterTrack{0.05f, 0.08f, 0.15f, 0.9f};
constexpr Color kMeterBack{0.85f, 0.55f, 0.1f, 0.6f};
constexpr Color kMeterFlash{1, 1, 1, 1};
constexpr Color kMeterFill{1.f, 0.78f, 0.2f, 1};
constexpr Color kCardFace{0.2f, 0.3f, 0.5f, 1};
const std::vector<Color> kNoticeColours{
    {0.2f, 0.45f, 0.8f, 0.96f}, {0.25f, 0.6f, 0.35f, 0.96f}, {0.8f, 0.6f, 0.15f, 0.96f}};
const std::vector<Color> kStripColours{{0.3f, 0.35f, 0.45f, 1}, {1.f, 0.78f, 0.2f, 1}, {0.25f, 0.6f, 0.35f, 1}};

// ---- Scene helpers -------------------------------------------------------------------------------

// Hides its object a while (unscaled seconds) after it shows.
class HideAfter : public Behaviour {
 public:
  float seconds = 2.f;
  void OnEnable() override {
    StartRoutine(
        seconds, [this] { gameObject()->SetActive(false); }, true);
  }
};

// Hides the wave banner once its bonus is all sent, and no sooner than `seconds` after it showed.
class HideWhenPaid : public Behaviour {
 public:
  Ref<WaveBanner> banner;
  float seconds = 1.8f;
  float shown = 0;
  void OnEnable() override { shown = 0; }
  void Update() override {
    shown += Time::UnscaledDeltaTime();
    if (shown >= seconds && banner->coins <= 0) gameObject()->SetActive(false);
  }
};

// Fills the progress bar under the wave number as the wave's enemies and crates go: empty when a wave
// comes in, full when it is beaten. The bar is for the eye alone: where nothing watches the interface
// it is left as it is.
class WaveProgress : public Behaviour {
 public:
  void Start() override { watched_ = Engine::Current().Watched(); }
  void Update() override {
    if (!watched_) return;
    EnemyManager* waves = EnemyManager::instance.Get();
    if (!waves) return;
    GameObject* group = nullptr;
    for (GameObject* child : waves->gameObject()->Children())
      if (child->GetComponent<EnemyGroup>() && !child->IsDestroyed()) group = child;
    if (!group) return;  // between waves the bar stays as the last one left it
    if (seen_.Get() != group) {
      seen_ = group;
      most_ = 0;
    }
    // The most it has held: a wave thinned after a loss counts from what is left of it.
    int left = group->ChildCount();
    most_ = std::max(most_, left);
    UiScript::instance->SetProgress(most_ > 0 ? 1.f - static_cast<float>(left) / static_cast<float>(most_) : 1.f);
  }

 private:
  Ref<GameObject> seen_;
  int most_ = 0;
  bool watched_ = true;  // something watches the interface (Engine::Watched)
};

Text* AlignedLabel(const std::string& name, GameObject* parent, const Place& place, const std::string& text, float size,
                   Color color, TextAlign align) {
  Text* label = Label(name, parent, place, text, size, color);
  label->alignment = align;
  return label;
}

// ---- Counters and kill meter ---------------------------------------------------------------------

// A counter: an icon and a background that grows away from it. `side` is 0 on the left, 1 on the right.
// The icon sits over the background's inner end; the text keeps clear of it even while it swells.
struct Counter {
  RectTransform* self;
  RectTransform* bg;
  RectTransform* icon;
  Text* txt;
};

constexpr float kCounterIcon = 100;    // the icon's size, at the counter's outer end
constexpr float kCounterBgStart = 60;  // where the background begins, from the outer end
constexpr float kIconClearance = kCounterIcon * (0.5f + CoinInformer::kPunch / 2) - kCounterBgStart + 5;

Counter MakeCounter(const std::string& name, GameObject* root, const UiTheme& theme, const std::string& picture,
                    float side) {
  float outward = side == 0 ? 1.f : -1.f;
  GameObject* o = Node(name, root, {{side, 0}, {40 * outward, 285}, {340, kCounterIcon}, {side, 0.5f}});
  GameObject* bg = Node("Background", o, {{side, 0.5f}, {kCounterBgStart * outward, 0}, {78, 80}, {side, 0.5f}});
  AddImage(bg, "panel", theme.panel);
  GameObject* count = Stretch("Count", bg);
  auto* area = count->GetComponent<RectTransform>();
  area->sizeDelta.x = -kIconClearance;
  area->anchoredPosition.x = kIconClearance / 2 * outward;
  Text* txt = AddText(count, "0", 44, theme.text);
  GameObject* icon = Node("Icon", o, {{side, 0.5f}, {kCounterIcon / 2 * outward, 0}, {kCounterIcon, kCounterIcon}});
  AddImage(icon, picture, Color::White());
  return {o->GetComponent<RectTransform>(), bg->GetComponent<RectTransform>(), icon->GetComponent<RectTransform>(),
          txt};
}

void Counters(const UiTheme& theme, GameObject* root, GameObject*& coinIcon, GameObject*& diamondIcon) {
  auto fill = [](CurrencyCounter& counter, const Counter& made) {
    counter.txt = made.txt;
    counter.thisPos = made.self;
    counter.bg = made.bg;
    counter.iconClearance = kIconClearance;
  };
  Counter coins = MakeCounter("CoinInformer", root, theme, theme.iconCoin, 0);
  auto* coin = coins.self->gameObject()->AddComponent<CoinInformer>();
  fill(*coin, coins);
  coin->icon = coins.icon;
  coinIcon = coins.icon->gameObject();

  Counter diamonds = MakeCounter("DiamondInformer", root, theme, theme.iconDiamond, 1);
  diamondIcon = diamonds.icon->gameObject();
  fill(*diamonds.self->gameObject()->AddComponent<DiamondInformer>(), diamonds);
}

void KillMeter(const UiTheme& theme, GameObject* root) {
  GameObject* meter = Node("UserInformer", root, {{0.5f, 0}, {0, 390}, {640, 64}});
  AddImage(meter, "bar_back", kMeterTrack);
  auto* informer = meter->AddComponent<UserInformer>();
  informer->progress_bg = AddImage(Stretch("ProgressBack", meter), "bar_fill", kMeterBack);
  informer->progress_txt = AddImage(Node("Progress", meter, {{0.5f, 0.5f}, {0, 0}, {628, 52}}), "bar_fill", kMeterFill);
  informer->progress_bg->fillAmount = informer->progress_txt->fillAmount = 0;
  informer->color_start = kMeterFlash;
  informer->color_finish = kMeterFill;
  Label("Caption", meter, {{0.5f, 0.5f}, {0, 0}, {620, 60}}, "NEXT BONUS CARD", theme.smallSize, theme.text);
}

// ---- Banner, notice, floating text ---------------------------------------------------------------

void Banner(const UiTheme& theme, UiScript& ui, GameObject* root, GameObject* coinIcon) {
  GameObject* o = Node("waveBanner", root, {{0.5f, 0}, {0, 660}, {900, 250}});
  AddImage(o, "banner", theme.panel);
  auto* banner = o->AddComponent<WaveBanner>();
  banner->title = Label("Title", o, {{0.5f, 0}, {0, 80}, {860, 110}}, "", theme.titleSize, theme.accent);
  banner->image = AddImage(Node("Coin", o, {{0.5f, 0}, {-170, 185}, {80, 80}}), theme.iconCoin, Color::White());
  banner->bonus = Label("Bonus", o, {{0.5f, 0}, {50, 185}, {380, 80}}, "", theme.labelSize, theme.text);
  banner->targetCoins = coinIcon;
  o->AddComponent<HideWhenPaid>()->banner = banner;
  o->SetActive(false);
  ui.waveBanner = o;
}

void Notice(const UiTheme& theme, UiScript& ui, GameObject* root) {
  GameObject* o = Node("UpdateInformer", root, {{0.5f, 0}, {0, 960}, {900, 150}});
  auto* notice = o->AddComponent<UpdateInformer>();
  notice->bg = AddImage(o, "banner", kNoticeColours[0]);
  notice->icon = AddImage(Node("Icon", o, {{0, 0.5f}, {90, 0}, {110, 110}}), theme.iconHero, Color::White());
  notice->txt_label =
      AlignedLabel("Label", o, {{0, 0.5f}, {500, 0}, {660, 110}}, "", theme.labelSize, theme.text, TextAlign::Left);
  notice->icons = {theme.iconHero, theme.iconSlot, theme.iconCoin};
  notice->bg_colors = kNoticeColours;
  notice->txt_labels = {"EXTRA STARTING HERO", "EXTRA OPEN SLOT", "MORE COINS PER KILL"};
  o->AddComponent<HideAfter>();
  o->SetActive(false);
  ui.UpdateInformer = o;
}

Template FlyTextTemplate(const UiTheme& theme) {
  return Template("FlyText", [coin = theme.iconCoin, size = theme.labelSize] {
    GameObject* o = Node("FlyText", nullptr, {{0, 0}, {0, 0}, {300, 80}});
    auto* fly = o->AddComponent<FlyText>();
    fly->rect = o->GetComponent<RectTransform>();
    GameObject* label = Stretch("Text", o);
    fly->text = AddText(label, "", size, Color::White());
    // The icon sits on the number's object, so it shows and hides with the number.
    fly->icon = AddImage(Node("Icon", label, {{0, 0.5f}, {30, 0}, {56, 56}}), coin, Color::White());
    fly->coins = coin;
    fly->damage = "icon_hit";
    return o;
  });
}

}  // namespace

void BuildHud(const UiTheme& theme, UiScript& ui, GameObject* root) {
  GameObject* coinIcon = nullptr;
  GameObject* diamondIcon = nullptr;
  Counters(theme, root, coinIcon, diamondIcon);
  // Over the battle, under the build panel, the heads-up display and every window.
  auto* marks = root->Find("WorldMarks")->AddComponent<WorldMarks>();
  marks->layer = marks->gameObject();
  marks->coinTarget = coinIcon->GetComponent<RectTransform>();
  marks->diamondTarget = diamondIcon->GetComponent<RectTransform>();
  marks->coinPicture = theme.iconCoin;
  marks->diamondPicture = theme.iconDiamond;
  marks->badgePicture = "bar_back";
  marks->badgeTextSize = theme.smallSize;
  marks->titleColour = theme.accent;
  KillMeter(theme, root);
  Banner(theme, ui, root, coinIcon);
  Notice(theme, ui, root);
  ui.FlyText = FlyTextTemplate(theme);

  GameObject* bar = ui.ProgressBar.Get();
  auto* progress = bar->AddComponent<ProgressBar>();
  progress->slider = bar->GetComponent<Slider>();
  progress->bar = AddImage(Stretch("Fill", bar), "bar_fill", theme.accent);
  progress->bar->fillAmount = progress->slider->value;
  bar->AddComponent<WaveProgress>();
}

// ---- Level strip ---------------------------------------------------------------------------------

void BuildLevelStrip(const UiTheme& theme, UiScript& ui) {
  GameObject* strip = ui.GameProgress.Get();
  auto* progress = strip->AddComponent<GameProgress>();
  progress->bg_colors = kStripColours;
  for (int j = 0; j < 3; ++j) {
    GameObject* place = Node(Format("Level{}", j), strip, {{0.5f, 0.5f}, {(j - 1) * 250.f, 0}, {180, 60}});
    progress->levelsBg.push_back(AddImage(place, "panel", kStripColours[0]));
    progress->levelsNumbers.push_back(AddText(Stretch("Number", place), "", theme.labelSize, theme.text));
  }
}

// ---- Card panel ----------------------------------------------------------------------------------

namespace {

Template CardTemplate(const UiTheme& theme) {
  return Template("Card", [theme] {
    GameObject* o = Node("Card", nullptr, {{0.5f, 0}, {0, 0}, {300, 540}, {0.5f, 0}});
    AddImage(o, "card", kCardFace);
    auto* button = o->AddComponent<Button>();
    auto* card = o->AddComponent<ButtonBonus>();
    card->icon = AddImage(Node("Icon", o, {{0.5f, 0}, {0, 130}, {170, 170}}), "", Color::White());
    card->textValue = Label("Value", o, {{0.5f, 0}, {0, 300}, {290, 90}}, "", theme.labelSize + 8, theme.accent);
    card->textInfo = Label("Info", o, {{0.5f, 0}, {0, 410}, {290, 80}}, "", theme.smallSize, theme.text);
    button->AddListener([c = Ref<ButtonBonus>(card)] { c->OnClick(); });
    return o;
  });
}

void ValueTable(const UiTheme& theme, GameObject* window) {
  GameObject* table = Node("ImprovementsInfo", window, {{0.5f, 0}, {0, 990}, {860, 320}});
  auto* info = table->AddComponent<ImprovementsInfo>();
  const char* captions[] = {"HEALTH", "DAMAGE", "ATTACK SPEED", "INCOME", "RANGE"};
  for (int i = 0; i < 5; ++i) {
    GameObject* line = Node(Format("ImpItem{}", i), table, {{0.5f, 0}, {0, 32 + 64.f * i}, {860, 60}});
    auto* item = line->AddComponent<ImpItem>();
    item->textName = AlignedLabel("Name", line, {{0, 0.5f}, {220, 0}, {440, 60}}, captions[i], theme.smallSize,
                                  Color::White(), TextAlign::Left);
    item->textValue = AlignedLabel("Value", line, {{1, 0.5f}, {-220, 0}, {440, 60}}, "", theme.smallSize,
                                   Color::White(), TextAlign::Right);
    info->items.push_back(item);
  }
}

void UpgradeButtons(const UiTheme& theme, GameObject* window) {
  Label("UpgradesCaption", window, {{0.5f, 0}, {0, 1200}, {900, 60}}, "LASTING UPGRADES FOR DIAMONDS", theme.smallSize,
        theme.textDim);
  struct Kind {
    const char* name;
    UpgradeType type;
    const std::string& icon;
    float x;
  };
  const Kind kinds[] = {{"ImproveStartUnit", UpgradeType::addStartUnit, theme.iconHero, -320},
                        {"ImproveOpenSlot", UpgradeType::addOpenSlot, theme.iconSlot, 0},
                        {"ImproveCoinLoot", UpgradeType::addMoney, theme.iconCoin, 320}};
  for (const Kind& k : kinds) {
    // The value may take two lines; the smallest text is still 11 CSS pixels on the narrowest phone.
    UpgradeButtonLayout layout{{{0.5f, 0}, {k.x, 1420}, {300, 340}}, {{0.5f, 0}, {0, 62}, {96, 96}},
                               {{0.5f, 0}, {0, 156}, {290, 100}},    {{0.5f, 0}, {-50, 292}, {56, 56}},
                               {{0.5f, 0}, {40, 292}, {120, 64}},    theme.smallSize - 2,
                               {{0.5f, 0}, {0, 228}, {290, 48}},     theme.smallSize - 2};
    MakeUpgradeButton(k.name, window, k.type, k.icon, true, layout, theme);
  }
}

}  // namespace

void BuildCardPanel(const UiTheme& theme, GameObject* window) {
  GameObject* panel = window->Parent();
  auto* improvements = panel->AddComponent<Improvements>();
  improvements->prefab = CardTemplate(theme);
  improvements->root = Node("Cards", window, {{0.5f, 0}, {0, 160}, {960, 640}, {0.5f, 0}});
  improvements->bg_image = panel->Find("Fade")->GetComponent<Image>();
  improvements->startColor_bg = theme.backdrop.WithAlpha(0);
  improvements->finishColor_bg = theme.backdrop;
  improvements->btn_pos = {-320, 0, 320};
  ValueTable(theme, window);
  UpgradeButtons(theme, window);
}

}  // namespace kg
