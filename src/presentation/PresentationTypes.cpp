#include "presentation/PresentationTypes.h"

#include "platform/camera/BezierPath.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Statics.h"
#include "presentation/CamHandler.h"
#include "presentation/CameraFollow.h"
#include "presentation/CameraMove.h"
#include "presentation/CameraShake.h"
#include "presentation/FloatingTexts.h"
#include "presentation/OrbitCameraShake.h"
#include "presentation/RotateAround.h"

namespace game {

void RegisterPresentationTypes() {
  using engine::ComponentRegistry;
  RegisterFloatingTextTypes();
  ComponentRegistry::Register<OrbitCameraShake>("OrbitCameraShake")
      .Field("amplitudeGain", &OrbitCameraShake::amplitudeGain)
      .Field("frequemcyGain", &OrbitCameraShake::frequemcyGain)
      .Field("cmFreeCam", &OrbitCameraShake::cmFreeCam)
      .Method("DoShake", &OrbitCameraShake::DoShake);
  ComponentRegistry::Register<RotateAround>("RotateAround")
      .Field("target", &RotateAround::target)
      .Field("canOffMainCam", &RotateAround::canOffMainCam)
      .Field("onlyOnce", &RotateAround::onlyOnce);
  ComponentRegistry::Register<CameraShake>("CameraShake")
      .Field("camTransform", &CameraShake::camTransform)
      .Field("shakeDuration", &CameraShake::shakeDuration)
      .Field("shakeAmount", &CameraShake::shakeAmount)
      .Field("decreaseFactor", &CameraShake::decreaseFactor);
  ComponentRegistry::Register<CameraFollow>("CameraFollow");
  ComponentRegistry::Register<CamHandler>("CamHandler")
      .Field("distanceTravelled", &CamHandler::distanceTravelled);
  ComponentRegistry::Register<CameraMove>("CameraMove");
  ComponentRegistry::Register<engine::BezierPath>("BezierPath")
      .Field("anchors", &engine::BezierPath::anchors);

  engine::Statics::Register("PresentationCameras", [] {
    OrbitCameraShake::_mainInstance.Reset();
    RotateAround::_mainInstance.Reset();
  });
}

}  // namespace game
