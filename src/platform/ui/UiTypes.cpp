/*
 * Maps the names used in content files to the UI's enums, components, structs and members. A
 * single call makes all the registrations: enums and the sprite lookup first, then the components,
 * with the two structs that Button holds registered ahead of it. The strings are the contract with
 * content: a C++ member can be renamed as long as its string stays, but a changed string no longer
 * matches files that use the old one.
 */
#include "platform/ui/UiTypes.h"

#include "platform/content/AssetResolver.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CornerGradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace engine {

// A new enumerator has to be added to its list as well before content can refer to it by name.
void RegisterUiTypes() {
  ComponentRegistry::RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                               {"UpperCenter", TextAnchor::UpperCenter},
                                               {"UpperRight", TextAnchor::UpperRight},
                                               {"MiddleLeft", TextAnchor::MiddleLeft},
                                               {"MiddleCenter", TextAnchor::MiddleCenter},
                                               {"MiddleRight", TextAnchor::MiddleRight},
                                               {"LowerLeft", TextAnchor::LowerLeft},
                                               {"LowerCenter", TextAnchor::LowerCenter},
                                               {"LowerRight", TextAnchor::LowerRight}});
  ComponentRegistry::RegisterEnum<ImageType>(
      {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
  ComponentRegistry::RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                               {"Vertical", FillMethod::Vertical},
                                               {"Radial360", FillMethod::Radial360}});
  // The callback hands back only success or failure, so the reason that FromName writes stays
  // local to it.
  AssetResolver::Register<Sprite>("sprite", [](const std::string& name, Sprite& out) {
    std::string error;
    return Sprite::FromName(name, out, error);
  });

  // A RectTransform serves as the object's transform, which UiSystem finds by casting transform().
  // It is therefore attached through AddTo, the call that UiSystem also uses for a canvas without
  // one.
  ComponentRegistry::Register<RectTransform>("RectTransform")
      .AttachWith([](GameObject& object) { return RectTransform::AddTo(object); })
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  // sortingOrder ranks root canvases: one with 10 is painted over one with 0 and is offered
  // presses first.
  ComponentRegistry::Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("shrinkToFit", &Canvas::shrinkToFit)
      .Field("sortingOrder", &Canvas::sortingOrder);
  // UiSystem's walk combines alpha and blocksRaycasts down the hierarchy, and ignoreParentGroups
  // restarts both from this group's own values.
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  // color and raycastTarget are read through Graphic by UiSystem, yet are listed here and again
  // for Text, as each registration names its own fields. Left Simple, with no sprite and full
  // alpha, an image can count as an opaque cover for the screen.
  ComponentRegistry::Register<Image>("Image")
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::imageType)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount)
      .Field("preserveAspect", &Image::preserveAspect);
  ComponentRegistry::Register<Text>("Text")
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
  ComponentRegistry::Register<Outline>("Outline")
      .Field("effectColor", &Outline::effectColor)
      .Field("effectDistance", &Outline::effectDistance)
      .Field("useGraphicAlpha", &Outline::useGraphicAlpha);
  // Corner alphas matter beyond looks: a single corner below 1 keeps the image from counting as
  // opaque in OpaquePanelCoversScreen.
  ComponentRegistry::Register<CornerGradient>("CornerGradient")
      .Field("topLeft", &CornerGradient::topLeft)
      .Field("topRight", &CornerGradient::topRight)
      .Field("bottomLeft", &CornerGradient::bottomLeft)
      .Field("bottomRight", &CornerGradient::bottomRight);

  // ColorBlock and ClickEvent are values inside a Button, not components of their own, so they are
  // registered as structs.
  ComponentRegistry::RegisterStruct<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
  ComponentRegistry::RegisterStruct<ClickEvent>("ClickEvent")
      .Field("bindings", &ClickEvent::bindings);
  // colors and onClick are nested values, described by the two struct registrations just above.
  ComponentRegistry::Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("colors", &Button::colors)
      .Field("onClick", &Button::onClick);
  // There are no fields to author: the walk asks only whether an enabled RectMask is present, then
  // clips the children to the object's own rect.
  ComponentRegistry::Register<RectMask>("RectMask");
  ComponentRegistry::Register<Panel>("Panel");
  ComponentRegistry::Register<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("wheelStep", &ScrollRect::wheelStep)
      .Field("dragThreshold", &ScrollRect::dragThreshold);
}

}  // namespace engine
