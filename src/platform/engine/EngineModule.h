// A subsystem that takes part in the frame (physics, widgets): the engine calls it in its frame steps.
#pragma once

namespace kg {

class GameObject;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void InputStep() {}                   // step 1, after the input state is updated
  virtual void PhysicsStep(float /*delta*/) {}  // step 2
  virtual void ObjectDestroyed(GameObject& /*object*/) {}
};

}  // namespace kg
