/*
 * Ties the presentation classes to the string names under which the component registry knows them,
 * along with the fields and methods each one offers by name. A single call does it all: the
 * floating texts through their own function, then the cue, camera, colour, tween and utility
 * components, and last the functions that reset static state. Each entry pairs a string with a
 * member pointer, so the compiler checks the pointer but not the spelling of the string.
 */
#include "presentation/PresentationTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Statics.h"
#include "platform/ui/Text.h"
#include "presentation/CamHandler.h"
#include "presentation/CameraFollow.h"
#include "presentation/CameraMove.h"
#include "presentation/CameraShake.h"
#include "presentation/FloatingTexts.h"
#include "presentation/FpsReadouts.h"
#include "presentation/MeshColorChanger.h"
#include "presentation/OrbitCameraShake.h"
#include "presentation/RotateAround.h"
#include "presentation/SceneUtilities.h"
#include "presentation/ScriptedTweens.h"
#include "presentation/ThreatCues.h"

namespace game {

void RegisterPresentationTypes() {
  using engine::ComponentRegistry;
  // These components are listed in a function of their own, so a new floating text is added there
  // and not below.
  RegisterFloatingTextTypes();
  ComponentRegistry::Register<ThreatCues>("ThreatCues")
      .Field("arrowColor", &ThreatCues::arrowColor)
      .Field("flashColor", &ThreatCues::flashColor)
      .Field("edgeMargin", &ThreatCues::edgeMargin);
  // DoShake is offered by name besides the fields; Shake and Noise are left to C++ callers.
  ComponentRegistry::Register<OrbitCameraShake>("OrbitCameraShake")
      .Field("amplitudeGain", &OrbitCameraShake::amplitudeGain)
      .Field("frequemcyGain", &OrbitCameraShake::frequemcyGain)
      .Field("cmFreeCam", &OrbitCameraShake::cmFreeCam)
      .Method("DoShake", &OrbitCameraShake::DoShake);
  // `offset` is not listed because Start derives it from the target's position. Start also sets
  // canOffMainCam and onlyOnce to true, whatever values they were given before.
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

  // Only the public settings are listed. The target colour and the key index are private running
  // state, which C++ code reads through the const accessors.
  ComponentRegistry::Register<MeshColorChanger>("MeshColorChanger")
      .Field("buildingColorChangingSpeed", &MeshColorChanger::buildingColorChangingSpeed)
      .Field("buildingColorChangingDelayArcade",
             &MeshColorChanger::buildingColorChangingDelayArcade)
      .Field("buildingColorChangingDelayStory", &MeshColorChanger::buildingColorChangingDelayStory)
      .Field("selectedGradientNumber", &MeshColorChanger::selectedGradientNumber)
      .Field("isArcadeMode", &MeshColorChanger::isArcadeMode)
      .Field("isStoryMode", &MeshColorChanger::isStoryMode)
      .Field("allColorGradients", &MeshColorChanger::allColorGradients)
      .Field("buildingsMat", &MeshColorChanger::buildingsMat);

  // The registry knows the path types by these strings, so an enumerator added to CustomPathTypes
  // needs its own pair here to have a name.
  ComponentRegistry::RegisterEnum<CustomPathTypes>(
      {{"none", CustomPathTypes::none},
       {"circlePath", CustomPathTypes::circlePath},
       {"trianglePath", CustomPathTypes::trianglePath},
       {"squarePath", CustomPathTypes::squarePath},
       {"verticalPath", CustomPathTypes::verticalPath},
       {"horizontalPath", CustomPathTypes::horizontalPath},
       {"zigzag", CustomPathTypes::zigzag}});
  // currentPathName, currentPoint, customPaths and selfRotation are public in the class but have
  // no registered name. Of the methods, the two plain ones are listed and the coroutine
  // CustomDelayFunc is not.
  ComponentRegistry::Register<pathCustomTween>("pathCustomTween")
      .Field("usePathTween", &pathCustomTween::usePathTween)
      .Field("canSelfRotate", &pathCustomTween::canSelfRotate)
      .Field("currentPathType", &pathCustomTween::currentPathType)
      .Field("startPoint", &pathCustomTween::startPoint)
      .Field("rotationDirection", &pathCustomTween::rotationDirection)
      .Field("moveTime", &pathCustomTween::moveTime)
      .Method("MoveToCompletedFunc", &pathCustomTween::MoveToCompletedFunc)
      .Method("MoveToFunc", &pathCustomTween::MoveToFunc);
  // The tween handle is left out here, as it is for the other tween components: it refers to a
  // running tween and is no setting.
  ComponentRegistry::Register<MoveTween>("MoveTween")
      .Field("x", &MoveTween::x)
      .Field("y", &MoveTween::y)
      .Field("destination", &MoveTween::destination)
      .Field("directionString", &MoveTween::directionString);
  // Has no fields to list, since its one data member is the tween handle.
  ComponentRegistry::Register<RotateTween>("RotateTween");
  ComponentRegistry::Register<RotateContinueTween>("RotateContinueTween")
      .Field("x", &RotateContinueTween::x)
      .Field("y", &RotateContinueTween::y)
      .Field("z", &RotateContinueTween::z)
      .Field("directionString", &RotateContinueTween::directionString);
  ComponentRegistry::Register<Snake_Head_Rotate>("Snake_Head_Rotate")
      .Field("x", &Snake_Head_Rotate::x)
      .Field("y", &Snake_Head_Rotate::y)
      .Field("z", &Snake_Head_Rotate::z)
      .Field("directionString", &Snake_Head_Rotate::directionString);
  ComponentRegistry::Register<PowerupHover>("PowerupHover");
  ComponentRegistry::Register<punchScaleTween>("punchScaleTween");
  ComponentRegistry::Register<tutorial_hand>("tutorial_hand")
      .Field("destination", &tutorial_hand::destination);

  ComponentRegistry::Register<Destroy>("Destroy").Field("destroyTime", &Destroy::destroyTime);
  // The field is inherited, so its pointer has the type `float Destroy::*`; the cast makes it a
  // member pointer of ObjectDestroyer, the class being registered. The name "delayTime" thus
  // writes destroyTime, which the constructor has set to 1. A delayTime of 3 removes the object 3
  // s after its Start.
  ComponentRegistry::Register<ObjectDestroyer>("ObjectDestroyer")
      .Field("delayTime", static_cast<float ObjectDestroyer::*>(&Destroy::destroyTime));
  ComponentRegistry::Register<Rotate>("Rotate").Field("speed", &Rotate::speed);
  ComponentRegistry::Register<TextFPSCounter>("TextFPSCounter")
      .Field("text", &TextFPSCounter::text)
      .Field("show", &TextFPSCounter::show);
  // Both of its floats are running state, so there is nothing to list.
  ComponentRegistry::Register<FPSDisplay>("FPSDisplay");
  ComponentRegistry::Register<FpsReadoutToggle>("FpsReadoutToggle")
      .Field("readouts", &FpsReadoutToggle::readouts);

  // Static members outlive the objects of a scene, so each class with such state hands over a
  // function that clears it. This one puts `shown` back to false.
  engine::Statics::Register("FpsReadoutToggle", &FpsReadoutToggle::ResetStatics);
  engine::Statics::Register("ThreatCues", [] { ThreatCues::_mainInstance.Reset(); });
  // One entry clears the instance holders of both camera classes; another class that joins this
  // group needs its Reset added to the lambda.
  engine::Statics::Register("PresentationCameras", [] {
    OrbitCameraShake::_mainInstance.Reset();
    RotateAround::_mainInstance.Reset();
  });
}

}  // namespace game
