#pragma once

namespace engine {

// Makes the tween components known to the content files ("TweenPath" with its fields
// "pathName" and "nodes").
void RegisterTweenTypes();

}  // namespace engine
