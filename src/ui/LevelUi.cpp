// The level scene's interface, laid out for a portrait phone (1080 x 1920 canvas units, origin top
// left): the game screen (pause, wave label, speed; the build panel at the bottom), the menu elements,
// the start offer, the improvements panel, the shop, the settings, the win and fail popups, the diamond
// display and the full-screen fade, drawn in that order. Windows, panels and buttons carry the names
// the runner's `click` and `dump game` use. Colours, pictures and text sizes come from content/ui.json.
//
// Sections: scene helpers; game screen; menu; panels (offer, improvements, shop); settings; popups.
#include "ui/LevelUi.h"

#include "core/DataBase.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/WidgetTweens.h"
#include "progress/GameManager.h"
#include "ui/ButtonControl.h"
#include "ui/CurrencyInformers.h"
#include "ui/FirstGameHints.h"
#include "ui/LevelHud.h"
#include "ui/LevelShop.h"
#include "ui/PausingPanels.h"
#include "ui/RunSummary.h"
#include "ui/SettingsPopup.h"
#include "ui/UiKit.h"
#include "ui/UiScript.h"
#include "ui/WinFailPopup.h"

namespace kg {

using namespace ui_kit;

namespace {

// ---- Scene helpers -------------------------------------------------------------------------------

// Keeps its rectangle as wide as the canvas but for a margin on each side, up to `most`: a phone's
// width on a phone, more on a tablet, whichever way it is held.
class EdgeToEdge : public Behaviour {
 public:
  float margin = 0, most = 1e9f;
  void LateUpdate() override {
    gameObject()->GetComponent<RectTransform>()->sizeDelta.x = std::min(Canvas::Size().x - 2 * margin, most);
  }
};

struct Builder {
  const UiTheme& theme;
  GameManager& game;
  UiScript& ui;
  GameObject* root;
  Ref<UiScript> uiRef() const { return Ref<UiScript>(&ui); }

  // A full-screen layer, hidden, with a backdrop and a centred window.
  GameObject* Layer(const std::string& name, GameObject*& window, Vector2 size, Color color) {
    GameObject* layer = Stretch(name, root);
    Backdrop(layer, theme.backdrop);
    window = Node("Window", layer, {{0.5f, 0.5f}, {0, 0}, size});
    AddImage(window, "panel", color);
    layer->SetActive(false);
    return layer;
  }

  Text* Title(GameObject* window, const std::string& text, float y = 90) {
    return Label("Title", window, {{0.5f, 0}, {0, y}, {860, 120}}, text, theme.titleSize, theme.accent);
  }

  // ---- Game screen -------------------------------------------------------------------------------

  void GameScreen() {
    MakeButton("PauseButton", root, {{0, 0}, {110, 120}, {160, 160}}, theme.iconPause, "", theme, [u = uiRef()] {
      u->SettPause(true);
      u->SettingsPopupOn();
    });
    Label("WaveCaption", root, {{0.5f, 0}, {0, 55}, {420, 60}}, "WAVE", theme.smallSize, theme.textDim);
    ui.Level_number = Label("Level_number", root, {{0.5f, 0}, {0, 122}, {420, 90}}, "0", theme.titleSize, theme.text);
    // The speed button reads as the speed it runs at: x1 or x2.
    Button* speed = MakeButton("SpeedButton", root, {{1, 0}, {-110, 120}, {160, 160}}, theme.button, "", theme,
                               [u = uiRef()] { u->SpeedUp(); });
    ui.speedImage = AddImage(Stretch("Icon", speed->gameObject()), theme.speedX1, Color::White());
    ui.sppedX1 = theme.speedX1;
    ui.sppedX2 = theme.speedX2;

    GameObject* refresh = Node("RefreshBtn", root, {{1, 0}, {-110, 300}, {160, 160}});
    AddImage(refresh, "icon_refresh", Color::White());
    refresh->SetActive(false);
    ui.RefreshBtn = refresh;

    // Under the wave number, between the pause and speed buttons: how much of the wave is beaten.
    GameObject* bar = Node("ProgressBar", root, {{0.5f, 0}, {0, 200}, {380, 26}});
    AddImage(bar, "bar_back", theme.panel);
    bar->AddComponent<Slider>();
    ui.ProgressBar = bar;

    GameObject* container = Stretch("FlyTextContainer", root);
    ui.FlyTextContainer = container;
    Stretch("WorldMarks", root);  // heroes' badges and flying pickups, under the build panel (src/ui/LevelHud.cpp)
    BuildPanel();
  }

  // Along the bottom edge, as wide as the screen but for a margin, up to a landscape tablet's comfortable
  // reach; the three buttons share it in thirds, apart enough that at the top of their pulse (5 %
  // larger, src/ui/ButtonControl.cpp) a rim of the panel still shows around each.
  void BuildPanel() {
    GameObject* panel = Node("panelControl", root, {{0.5f, 1}, {0, -40}, {1040, 340}, {0.5f, 1}});
    AddImage(panel, "panel", theme.panel);
    auto* width = panel->AddComponent<EdgeToEdge>();
    width->margin = 20;
    width->most = 1400;
    struct Kind {
      const char* name;
      ButtonControlType type;
      const char* caption;
      const std::string& icon;
    };
    const Kind kinds[] = {{"AddHeroButton", ButtonControlType::addHero, "HERO", theme.iconHero},
                          {"MergeButton", ButtonControlType::merge, "MERGE", theme.iconMerge},
                          {"AddSlotButton", ButtonControlType::addSlot, "SLOT", theme.iconSlot}};
    float third = 0;
    for (const Kind& k : kinds) {
      Button* button =
          MakeButton(k.name, panel, {{third + 1 / 6.f, 0.5f}, {0, 0}, {320, 300}}, theme.buildOff, "", theme);
      GameObject* o = button->gameObject();
      auto* rect = o->GetComponent<RectTransform>();
      rect->anchorMin.x = third;
      rect->anchorMax.x = third + 1 / 3.f;
      rect->sizeDelta.x = -46;
      third += 1 / 3.f;
      AddImage(Node("Icon", o, {{0.5f, 0}, {0, 90}, {130, 130}}), k.icon, Color::White());
      Label("Caption", o, {{0.5f, 0}, {0, 185}, {300, 60}}, k.caption, theme.smallSize, theme.text);
      Image* coin = AddImage(Node("Coin", o, {{0.5f, 0}, {-70, 250}, {50, 50}}), theme.iconCoin, Color::White());
      auto* control = o->AddComponent<ButtonControl>();
      control->costIcon = coin->gameObject();
      control->type = k.type;
      control->sr = o->GetComponent<Image>();
      control->normal_on = theme.buildOn;
      control->normal_off = theme.buildOff;
      control->textCost = Label("Cost", o, {{0.5f, 0}, {25, 250}, {200, 60}}, "", theme.labelSize, theme.accent);
      button->AddListener([c = Ref<ButtonControl>(control)] { c->OnClick(); });
    }
    ui.panelControl = panel;
    Hints(panel);
  }

  // A new player's first-run hints over the build buttons (src/ui/FirstGameHints.h).
  void Hints(GameObject* panel) {
    GameObject* hint = Node("Hint", root, {{0, 0}, {0, 0}, {0, 0}});
    auto* hints = hint->AddComponent<FirstGameHints>();
    hints->panel = panel;
    GameObject* caption = Node("Caption", hint, {{0, 0}, {0, 0}, {560, 96}});
    AddImage(caption, "bar_back", theme.panel);
    hints->captionText = AddText(Stretch("Text", caption), "", theme.smallSize + 4, theme.accent);
    hints->caption = caption->GetComponent<RectTransform>();
    GameObject* hand = Node("Hand", hint, {{0, 0}, {0, 0}, {110, 110}});
    AddImage(hand, theme.iconHand, Color::White());
    hints->hand = hand->GetComponent<RectTransform>();
    caption->SetActive(false);
    hand->SetActive(false);
    struct Kind {
      const char* button;
      const char* key;
      const char* text;
      const char* goal;
    };
    const auto& keys = FirstGameHints::kStepKeys;
    for (const Kind& k : {Kind{"AddHeroButton", keys[0], "ADD A HERO", "{} COINS FOR A HERO"},
                          Kind{"MergeButton", keys[1], "MERGE TWO HEROES", "{} COINS TO MERGE"},
                          Kind{"AddSlotButton", keys[2], "OPEN A NEW SLOT", "{} COINS FOR A SLOT"}})
      hints->steps.push_back({panel->Find(k.button)->GetComponent<ButtonControl>(), k.key, k.text, k.goal});
  }

  // ---- Menu --------------------------------------------------------------------------------------

  // The menu: reached by closing the shop (or key H), over a paused game. A tap anywhere but on its
  // buttons plays on; its buttons open the shop and the settings again.
  void Menu() {
    GameObject* informer = Stretch("Informer", root);
    informer->AddComponent<Button>()->AddListener([u = uiRef()] { u->ResumeGame(); });
    Label("Caption", informer, {{0.5f, 0.5f}, {0, 300}, {900, 120}}, "TAP TO PLAY", theme.titleSize, theme.text);
    ui.Informer = informer;
    Button* settings = MakeButton("SettingsBtn", root, {{0, 0.45f}, {90, 210}, {160, 160}}, theme.iconSettings, "",
                                  theme, [u = uiRef()] {
                                    u->SettPause(true);
                                    u->SettingsPopupOn();
                                  });
    ui.SettingsBtn = settings->gameObject();
    ui.InformerTapToPlay = Label("InformerTapToPlay", root, {{0.5f, 0.5f}, {0, 420}, {900, 80}}, "Tap to start",
                                 theme.labelSize, theme.textDim)
                               ->gameObject();
    GameObject* progress = Node("GameProgress", root, {{0.5f, 0}, {0, 540}, {800, 60}});
    AddImage(progress, "bar_back", theme.panel);
    ui.GameProgress = progress;
    Button* shop = MakeButton("ShopBnt", root, {{0, 0.45f}, {90, 0}, {170, 170}}, theme.iconShop, "", theme,
                              [u = uiRef()] { u->ShowShop(); });
    ui.ShopBnt = shop->gameObject()->GetComponent<RectTransform>();
    ui.BonusText = Label("BonusText", root, {{0.5f, 0}, {0, 420}, {900, 100}}, "BONUS", theme.titleSize, theme.accent)
                       ->gameObject();
    // The menu is away while a game runs; UiScript brings it in.
    for (GameObject* o :
         {ui.SettingsBtn.Get(), informer, ui.InformerTapToPlay.Get(), progress, shop->gameObject(), ui.BonusText.Get()})
      o->SetActive(false);
  }

  // ---- Panels: start offer, improvements, shop, placeholders -------------------------------------

  void StartOffer() {
    GameObject* window = nullptr;
    GameObject* offer = Layer("StartStuff", window, {940, 1280}, theme.panel);
    Title(window, "START BOOST");
    Label("Subtitle", window, {{0.5f, 0}, {0, 190}, {860, 70}}, "Spend diamonds on a lasting upgrade", theme.smallSize,
          theme.textDim);
    struct Kind {
      const char* name;
      UpgradeType type;
      const std::string& icon;
    };
    const Kind kinds[] = {{"StartUnitButton", UpgradeType::addStartUnit, theme.iconHero},
                          {"OpenSlotButton", UpgradeType::addOpenSlot, theme.iconSlot},
                          {"CoinLootButton", UpgradeType::addMoney, theme.iconCoin}};
    float y = 370;
    for (const Kind& k : kinds) {
      UpgradeButtonLayout layout{{{0.5f, 0}, {0, y}, {840, 230}},       {{0, 0.5f}, {110, 0}, {150, 150}},
                                 {{0.5f, 0.5f}, {-10, -22}, {400, 80}}, {{1, 0.5f}, {-190, 0}, {60, 60}},
                                 {{1, 0.5f}, {-90, 0}, {120, 80}},      theme.smallSize + 4,
                                 {{0.5f, 0.5f}, {-10, 42}, {400, 50}},  theme.smallSize - 2};
      MakeUpgradeButton(k.name, window, k.type, k.icon, false, layout, theme);
      y += 260;
    }
    MakeButton("NoThanks", window, {{0.5f, 1}, {0, -110}, {520, kMinTouch}}, theme.button, "NO, THANKS", theme,
               [u = uiRef(), o = Ref<GameObject>(offer)] { u->SettOffPauseOff(o.Get()); });
    ui.StartStuff = offer;
    root->AddComponent<OfferAtStart>();
  }

  void ImprovementsPanel() {
    GameObject* window = nullptr;
    GameObject* panel = Layer("Improvements", window, {1000, 1720}, theme.panel);
    Title(window, "CHOOSE A BONUS")->fontSize = theme.titleSize * 0.85f;  // clear of the close button
    BuildCardPanel(theme, window);
    panel->AddComponent<PauseWhileShown>();
    MakeCloseButton("CloseImprovements", window, theme, [u = uiRef()] { u->HideImprove(); });
    ui.Improvements = panel;
  }

  // Opened from the settings (so over a paused game) or the menu; closing it hands back to the menu
  // (src/ui/LevelShop.cpp).
  void Shop() {
    GameObject* window = nullptr;
    GameObject* shop = Layer("ShopWindow", window, {960, 1500}, theme.panel);
    BuildShop(shop, window, theme, ui);
    ui.ShopWindow = shop;
  }

  void Placeholders() {
    auto hidden = [this](const std::string& name) {
      GameObject* o = Node(name, root, {{0.5f, 0.5f}, {0, 0}, {800, 400}});
      o->SetActive(false);
      return o;
    };
    ui.PanelSkinProgress = BuildSkinProgress(root, theme);
    ui.StarBuyPopup = hidden("StarBuyPopup");
    GameObject* star = hidden("StarPopup");
    ui.textStars = AddText(star, "0", theme.titleSize, theme.accent);
    ui.StarPopup = star;
  }

  // ---- Settings ----------------------------------------------------------------------------------

  void Settings() {
    GameObject* window = nullptr;
    // As tall as what it holds, sized below: the rows, the buttons (with the cheat buttons when they
    // are on), the game's name and version.
    GameObject* layer = Layer("SettingsPopup", window, {940, 1500}, theme.panel);
    auto* settings = layer->AddComponent<SettingsPopup>();
    Title(window, "SETTINGS");
    // Closing the settings always goes back to the running game, wherever they were opened from.
    MakeCloseButton("CloseSettings", window, theme, [u = uiRef(), o = Ref<GameObject>(layer)] {
      u->SettOff(o.Get());
      u->ResumeGame();
    });
    // One row per switch, stacked from under the title; the buttons follow the last.
    struct Setting {
      const char* name;
      const char* caption;
    };
    float y = 200;
    for (const Setting& row :
         {Setting{"vibration", "VIBRATION"}, Setting{"music", "MUSIC"}, Setting{"sound", "SOUND"} /* the effects */,
          Setting{kShareStatsSwitch, "SHARE STATS"} /* analytics to the publisher */}) {
      MakeSwitchRow(row.name, window, {{0.5f, 0}, {0, y}, {800, kMinTouch}, {0.5f, 0}}, row.caption, theme);
      y += kMinTouch + 10;
    }
    y += 40;
    // The way to the skin shop: the settings are the game's pause.
    MakeButton("SkinsButton", window, {{0.5f, 0}, {0, y}, {680, 160}, {0.5f, 0}}, theme.buildOn, "SKINS", theme,
               [u = uiRef(), o = Ref<GameObject>(layer)] {
                 u->SettOff(o.Get());
                 u->ShowShop();
               });
    y += 180;
    MakeButton("ResetButton", window, {{0.5f, 0}, {0, y}, {680, 160}, {0.5f, 0}}, theme.button, "RESET PROGRESS", theme,
               [s = Ref<SettingsPopup>(settings)] { s->ResetPress(); });
    y += 180;
    if (game.IsCheat) {
      MakeButton("Cheat1", window, {{0.5f, 0}, {-200, y}, {360, kMinTouch}, {0.5f, 0}}, theme.button, "+100", theme,
                 [u = uiRef()] { u->OnCheat1(); });
      MakeButton("Cheat2", window, {{0.5f, 0}, {200, y}, {360, kMinTouch}, {0.5f, 0}}, theme.button, "SPEED", theme,
                 [u = uiRef()] { u->OnCheat2(); });
      y += 180;
    }
    settings->GameName =
        Label("GameName", window, {{0.5f, 0}, {0, y + 10}, {860, 80}, {0.5f, 0}}, "", theme.labelSize, theme.text);
    settings->GameVersion = Label("GameVersion", window, {{0.5f, 0}, {0, y + 90}, {860, 60}, {0.5f, 0}}, "",
                                  theme.smallSize, theme.textDim);
    window->GetComponent<RectTransform>()->sizeDelta.y = y + 200;

    GameObject* sure = ModalWindow("SureWindow", window, {900, 720}, theme);
    GameObject* question = sure->Find("Window");
    Label("Question", question, {{0.5f, 0}, {0, 150}, {820, 200}}, "Delete all progress?", theme.titleSize, theme.text);
    Label("Warning", question, {{0.5f, 0}, {0, 300}, {820, 80}}, "Coins, diamonds and upgrades are lost",
          theme.smallSize, theme.textDim);
    MakeButton("ResetYes", question, {{0.5f, 1}, {-210, -140}, {360, 160}}, theme.danger, "DELETE", theme,
               [s = Ref<SettingsPopup>(settings)] { s->ResetYesPress(); });
    MakeButton("ResetNo", question, {{0.5f, 1}, {210, -140}, {360, 160}}, theme.button, "KEEP", theme,
               [s = Ref<SettingsPopup>(settings)] { s->ResetNoPress(); });
    settings->SureWindow = sure;
    ui.SettingsPopup = layer;
  }

  // ---- Popups, diamond display, fade -------------------------------------------------------------

  // The popups' window, centred a little below the middle; the diamond display sits above it.
  static constexpr float kPopupY = 60, kPopupHeight = 840;

  GameObject* Popup(const std::string& name, const std::string& title, const std::string& subtitle,
                    const std::string& caption, Color color, bool isFail) {
    GameObject* layer = Stretch(name, root);
    Image* fade = Backdrop(layer, theme.backdrop);
    GameObject* window = Node("Window", layer, {{0.5f, 0.5f}, {0, kPopupY}, {920, kPopupHeight}});
    Image* bg = AddImage(window, "panel", color);
    auto* animator = window->AddComponent<Animator>();
    WidgetTweens::UseWidgetStates(*animator);
    Title(window, title, 120);
    Text* reason =
        Label("Subtitle", window, {{0.5f, 0}, {0, 255}, {840, 150}}, subtitle, theme.labelSize, theme.textDim);
    Button* button = MakeButton("button", window, {{0.5f, 1}, {0, -130}, {560, 180}}, theme.buildOn, caption, theme);
    auto* popup = layer->AddComponent<WinFailPopup>();
    popup->button = button->gameObject();
    popup->animator = animator;
    popup->fade = fade;
    button->AddListener([p = Ref<WinFailPopup>(popup)] { p->ClosePopup(); });
    if (isFail) {
      auto* tint = layer->AddComponent<FailPopup>();
      tint->bg_image = bg;
      tint->startColor_bg = theme.failStart;
      tint->finishColor_bg = theme.failFinish;
      RunFigures(window, reason);
    }
    layer->SetActive(false);
    return layer;
  }

  // The lost run's figures, a row each between the reason and the button.
  void RunFigures(GameObject* window, Text* reason) {
    auto* summary = window->Parent()->AddComponent<RunSummary>();
    summary->reason = reason;
    struct Row {
      const char* name;
      const char* caption;
      Ref<Text> RunSummary::*value;
    };
    float y = 385;
    for (const Row& r :
         {Row{"WavesCleared", "WAVES CLEARED", &RunSummary::wavesCleared},
          Row{"BestWave", "BEST WAVE", &RunSummary::bestWave}, Row{"DiamondsWon", "DIAMONDS", &RunSummary::diamonds}}) {
      GameObject* row = Node(r.name, window, {{0.5f, 0}, {0, y}, {720, 66}});
      Label("Caption", row, {{0, 0.5f}, {240, 0}, {480, 66}}, r.caption, theme.labelSize, theme.text)->alignment =
          TextAlign::Left;
      Text* value = Label("Value", row, {{1, 0.5f}, {-110, 0}, {220, 66}}, "0", theme.labelSize, theme.accent);
      value->alignment = TextAlign::Right;
      summary->*r.value = value;
      y += 72;
    }
  }

  void Popups() {
    ui.WinPopup = Popup("WinPopup", "VICTORY", "The waves are beaten", "CONTINUE", theme.winPanel, false);
    ui.FailPopup = Popup("FailPopup", "DEFEAT", RunSummary::kFell, "TRY AGAIN", theme.panel, true);

    // Just above the popup's window, wherever the screen's height puts it.
    const float above = kPopupY - kPopupHeight / 2 - 30 - 65;
    GameObject* diamonds = Node("FinalDiamands", root, {{0.5f, 0.5f}, {0, above}, {520, 130}});
    AddImage(diamonds, "panel", theme.panel);
    AddImage(Node("Icon", diamonds, {{0, 0.5f}, {80, 0}, {90, 90}}), theme.iconDiamond, Color::White());
    Text* count = Label("Count", diamonds, {{0.5f, 0.5f}, {50, 0}, {340, 110}}, "0", theme.titleSize, theme.text);
    auto show = [c = Ref<Text>(count)] {
      if (c) c->text = CounterText(DataBase::PlayerState().diamond, c->fontSize, 300);
    };
    show();
    GameManager::OnDiamondChanged.AddListener(count, show);
    diamonds->SetActive(false);
    ui.FinalDiamands = diamonds;

    GameObject* cover = Stretch("FadeCover", root);
    AddImage(cover, "", theme.fadeCover);
    auto* fader = cover->AddComponent<Animator>();
    WidgetTweens::UseWidgetStates(*fader);
    cover->GetComponent<CanvasGroup>()->alpha = 0;
    ui.FadeAnimator = fader;
  }
};

}  // namespace

GameObject* BuildLevelUi(const UiTheme& theme, GameManager& game) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* root = GameObject::Create("UI");
  root->AddComponent<Canvas>();
  auto* ui = root->AddComponent<UiScript>();
  Builder b{theme, game, *ui, root};
  b.GameScreen();
  BuildHud(theme, *ui, root);
  b.Menu();
  BuildLevelStrip(theme, *ui);
  b.StartOffer();
  b.ImprovementsPanel();
  b.Shop();
  b.Placeholders();
  b.Settings();
  b.Popups();
  return root;
}

}  // namespace kg
