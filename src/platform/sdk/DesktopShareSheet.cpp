/*
 * Logs each share request and, when there is a current engine, builds an in-game sheet for it out
 * of UI objects. Show stores the text before building, and the Copy button later hands that stored
 * text to the clipboard function. The button callbacks hold no pointer to the share sheet; they
 * find it through the current SDK set when pressed. sheet_ refers to the open sheet's root object,
 * and Close destroys that root together with the reference.
 */
#include "platform/sdk/DesktopShareSheet.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// Equal anchors make `size` the real size and `position` the offset of the centre from that point.
// Anchors from 0 to 1 with zero size fill the parent.
RectTransform* Place(GameObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                     Vector2 size) {
  auto* rect = dynamic_cast<RectTransform*>(object->transform());
  rect->Place(anchorMin, anchorMax, {0.5f, 0.5f}, position, size);
  return rect;
}

Text* AddText(GameObject* object, std::string value, int size, TextAnchor alignment) {
  auto* text = object->AddComponent<Text>();
  text->text = std::move(value);
  text->fontSize = size;
  text->alignment = alignment;
  text->color = Color::white();
  text->raycastTarget = false;
  return text;
}

// The sheet's buttons reach the stand-in through the SDK set, so they never outlive it.
DesktopShareSheet* Installed() {
  // Null when a different share sheet is installed, so the callbacks test it before use.
  return dynamic_cast<DesktopShareSheet*>(&Sdk::Current().Share());
}

// `name` is both the object's name and the visible label. `position` is measured from the middle
// of the parent's bottom edge to the button's centre: at y 110 a button 120 high spans 50 to 170.
void AddButton(Transform* parent, const char* name, Vector2 position, Color color,
               std::function<void()> action) {
  GameObject* button = CreateUiObject(name, parent);
  Place(button, {0.5f, 0.0f}, {0.5f, 0.0f}, position, {300.0f, 120.0f});
  auto* image = button->AddComponent<Image>();
  image->color = color;
  image->sprite = Sprite::RoundedRect(60.0f);
  button->AddComponent<Button>()->onClick.AddListener(std::move(action));
  GameObject* label = CreateUiObject("Label", button->transform());
  Place(label, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  AddText(label, name, 56, TextAnchor::MiddleCenter);
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(Clipboard clipboard) : clipboard_(std::move(clipboard)) {}

bool DesktopShareSheet::SdlClipboard(const std::string& text) {
  // SDL returns 0 for success here.
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  Log::Write(std::string("Share sheet: nothing copied, ") + SDL_GetError());
  return false;
}

void DesktopShareSheet::Show(const ShareRequest& request) {
  // JSON quoting keeps line feeds of the text from splitting the log line.
  auto quoted = [](const std::string& text) {
    // Invalid UTF-8 is replaced by a substitute character; with the default handler dump would
    // throw on it.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string line =
      "Share sheet: subject " + quoted(request.subject) + ", text " + quoted(request.text);
  if (!request.imagePath.empty()) line += ", image " + quoted(request.imagePath);
  Log::Write(line);

  // Stored even when no sheet is built, so Copy and shownText also work without an engine.
  text_ = request.text;
  if (Engine::Current()) BuildSheet(request);
}

void DesktopShareSheet::BuildSheet(const ShareRequest& request) {
  // At most one sheet is open: the old one must go before sheet_ is pointed at the new root, or
  // nothing would refer to it any more.
  Close();
  GameObject* root = CreateUiObject("ShareSheet");
  root->AddComponent<Canvas>()->sortingOrder = kSheetSortingOrder;

  GameObject* dimmer = CreateUiObject("Dimmer", root->transform());
  Place(dimmer, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // Takes every press, so nothing of the game under the sheet reacts.
  dimmer->AddComponent<Image>()->color = Color{0.02f, 0.03f, 0.08f, 0.8f};

  GameObject* card = CreateUiObject("Card", dimmer->transform());
  Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 900.0f});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->color = Color{0.12f, 0.14f, 0.28f, 1.0f};
  cardImage->sprite = Sprite::RoundedRect(40.0f);
  // Presses on the card go through to the dimmer behind it, while the buttons still take their
  // own.
  cardImage->raycastTarget = false;

  GameObject* title = CreateUiObject("Title", card->transform());
  Place(title, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {800.0f, 100.0f});
  AddText(title, "Share " + request.subject, 64, TextAnchor::MiddleCenter);

  GameObject* body = CreateUiObject("Text", card->transform());
  // Fits between title and buttons: on the 900-unit card the text spans 210 to 770 from the
  // bottom, the title starts at 770 and the buttons end at 170.
  Place(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {800.0f, 560.0f});
  AddText(body, request.text, 40, TextAnchor::UpperLeft);

  AddButton(card->transform(), "Copy", {-170.0f, 110.0f}, Color{0.32f, 0.8f, 0.42f, 1.0f}, [] {
    if (DesktopShareSheet* sheet = Installed()) sheet->Copy();
  });
  AddButton(card->transform(), "Close", {170.0f, 110.0f}, Color{1.0f, 0.45f, 0.4f, 1.0f}, [] {
    if (DesktopShareSheet* sheet = Installed()) sheet->Close();
  });
  sheet_ = Ref<GameObject>(root);
}

bool DesktopShareSheet::Copy() {
  // An empty clipboard function counts as a failed copy instead of throwing when called.
  const bool copied = clipboard_ && clipboard_(text_);
  if (copied) Log::Write("Share sheet: text copied to the clipboard");
  return copied;
}

void DesktopShareSheet::Close() {
  // Does nothing when no sheet is open, which BuildSheet relies on for the first request.
  if (GameObject* root = sheet_.get()) Destroy(root);
  sheet_ = {};
}

}  // namespace engine
