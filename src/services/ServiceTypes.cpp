#include "services/ServiceTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Statics.h"
#include "services/AdManager.h"

namespace game {

void RegisterServiceTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<AdManager>("AdManager")
      .Field("videoID", &AdManager::videoID)
      .Method("FetchRewardedVideoAdsFunc", &AdManager::FetchRewardedVideoAdsFunc)
      .Method("ShowRewardedVideoAdsFunc", &AdManager::ShowRewardedVideoAdsFunc);
  engine::Statics::Register("AdManager", &AdManager::ResetStatics);
}

}  // namespace game
