#pragma once

namespace engine {

// Registers the UI components, their field structs and enums, and sprites as assets by name,
// so content files can author canvases, rect transforms, images, texts, outlines, gradients,
// canvas groups and buttons. A button's clicks are authored as
//   "onClick": {"bindings": [{"target": "/GameplayManager", "component": "GameplayManager",
//                             "method": "SoundOnAndOffBtnFunc", "arg": 1}]}
void RegisterUiTypes();

}  // namespace engine
