/*
 * Builds two level-scene windows as node trees and hands their parts to the behaviours that run
 * them. The shop gets a container whose children are put in a grid each frame, a template for one
 * skin's cell and a popup for too few coins; the skin-progress panel gets a covered picture and a
 * percent label. Button callbacks hold a Ref to their behaviour, so each behaviour is added before
 * the buttons that call it.
 */
#include "ui/LevelShop.h"

#include "ui/PanelSkinProgress.h"
#include "ui/ShopWindow.h"
#include "ui/UiKit.h"
#include "ui/UiScript.h"

namespace kg {

using namespace ui_kit;

namespace {

constexpr Vector2 kCell{280, 290};
constexpr Vector2 kGap{30, 20};
constexpr int kColumns = 3;

// Lays its children out in rows of `columns` cells from the top left, in child order.
class GridLayout : public Behaviour {
 public:
  Vector2 cell = kCell, gap = kGap;
  int columns = kColumns;
  // Runs every frame, so children added later find their place without a call, and a position set
  // elsewhere on a child lasts only until the next pass.
  void LateUpdate() override {
    const auto& children = gameObject()->Children();
    for (size_t i = 0; i < children.size(); ++i) {
      auto* rect = children[i]->GetComponent<RectTransform>();
      // A child without a RectTransform is skipped but still uses up its index, and so does an
      // inactive one: both leave a gap in the grid.
      if (!rect) continue;
      const int column = static_cast<int>(i) % columns, line = static_cast<int>(i) / columns;
      float col = static_cast<float>(column), row = static_cast<float>(line);
      rect->anchorMin = rect->anchorMax = {0, 0};
      rect->pivot = {0, 0};
      // With the default cell and gap, child 4 is in column 1, row 1, and lands at (310, 310).
      rect->anchoredPosition = {col * (cell.x + gap.x), row * (cell.y + gap.y)};
    }
  }
};

Template ItemTemplate(const UiTheme& theme) {
  // The lambda keeps a pointer to the theme, not a copy, so the theme must outlive the template.
  return Template("ShopItem", [t = &theme] {
    const UiTheme& th = *t;
    Button* button = MakeButton("ShopItem", nullptr, {{0, 0}, {0, 0}, kCell, {0, 0}}, th.upgradeOff, "", th);
    GameObject* o = button->gameObject();
    auto* view = o->AddComponent<Shop_Item>();
    view->image = AddImage(Node("Image", o, {{0.5f, 0}, {0, 110}, {180, 180}}), "", Color::White());
    view->image->enabled = false;  // until the shop gives it a skin's picture
    GameObject* price = Node("Price", o, {{0.5f, 1}, {0, -40}, {240, 60}});
    AddImage(Node("Coin", price, {{0, 0.5f}, {30, 0}, {50, 50}}), th.iconCoin, Color::White());
    view->price_txt = Label("PriceText", price, {{0.5f, 0.5f}, {30, 0}, {170, 60}}, "", th.smallSize, th.accent);
    price->SetActive(false);
    view->price = price;
    GameObject* lock = Node("Lock", o, {{0.5f, 0.5f}, {0, 0}, {140, 140}});
    AddImage(lock, "icon_lock", Color::White());
    lock->SetActive(false);
    view->lock_image = lock;
    // Takes the same rectangle as the price, so the two would overlap if shown together; both
    // start hidden.
    GameObject* owned =
        Label("Owned", o, {{0.5f, 1}, {0, -40}, {240, 60}}, "OWNED", th.smallSize, th.textDim)->gameObject();
    owned->SetActive(false);
    view->owned_mark = owned;
    GameObject* selected = Stretch("Selected", o);
    AddImage(selected, "frame_selected", th.accent);
    selected->SetActive(false);
    view->selected_mark = selected;
    return o;
  });
}

}  // namespace

void BuildShop(GameObject* shopLayer, GameObject* window, const UiTheme& theme, UiScript& ui) {
  Ref<UiScript> uiRef(&ui);
  auto* shop = shopLayer->AddComponent<ShopWindow>();
  shop->UiScript = uiRef;
  Ref<ShopWindow> shopRef(shop);
  Label("Title", window, {{0.5f, 0}, {0, 90}, {860, 120}}, "SKINS", theme.titleSize, theme.accent);
  MakeCloseButton("CloseShop", window, theme, [shopRef] { shopRef->CloseShop(); });
  // Exactly 3 columns by 4 rows: 3 * 280 + 2 * 30 = 900 wide and 4 * 290 + 3 * 20 = 1220 high. A
  // thirteenth item would fall below the container.
  GameObject* items = Node("Items", window, {{0.5f, 0}, {0, 190}, {900, 1220}, {0.5f, 0}});
  items->AddComponent<GridLayout>();
  shop->itemsContainer = items;
  shop->item = ItemTemplate(theme);

  GameObject* popup = ModalWindow("NoManyPopup", window, {780, 480}, theme);
  // The message and button go in the popup's inner node, looked up by name.
  GameObject* notice = popup->Find("Window");
  Label("Message", notice, {{0.5f, 0}, {0, 140}, {720, 120}}, "NOT ENOUGH COINS", theme.titleSize * 0.75f, theme.text);
  MakeButton("NoManyOk", notice, {{0.5f, 1}, {0, -110}, {360, kMinTouch}}, theme.button, "OK", theme,
             [shopRef] { shopRef->PressNomanyOk(); });
  shop->NoManyPopup = popup;
}

GameObject* BuildSkinProgress(GameObject* root, const UiTheme& theme) {
  GameObject* layer = Stretch("PanelSkinProgress", root);
  Backdrop(layer, theme.backdrop);
  GameObject* window = Node("Window", layer, {{0.5f, 0.5f}, {0, 0}, {900, 900}});
  AddImage(window, "panel", theme.panel);
  Label("Title", window, {{0.5f, 0}, {0, 100}, {820, 120}}, "NEW SKIN", theme.titleSize, theme.accent);
  GameObject* picture = Node("Skin", window, {{0.5f, 0}, {0, 400}, {360, 360}});
  AddImage(picture, "skin_next", Color::White());
  auto* panel = layer->AddComponent<PanelSkinProgress>();
  // The cover is a child of the picture, stretched over it in the backdrop's colour.
  panel->imageProgress = AddImage(Stretch("Cover", picture), "", theme.backdrop);
  panel->textProgress = Label("Percent", window, {{0.5f, 0}, {0, 640}, {500, 100}}, "0%", theme.titleSize, theme.text);
  Ref<PanelSkinProgress> panelRef(panel);
  MakeButton("SkinProgressOk", window, {{0.5f, 1}, {0, -110}, {420, kMinTouch}}, theme.button, "OK", theme,
             [panelRef] { panelRef->OnOk(); });
  layer->SetActive(false);
  return layer;
}

}  // namespace kg
