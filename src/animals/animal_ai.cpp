#include "animals/animal_ai.h"

namespace mf {

Vector3 AnimalAI::PickDestination(Vector3 from) { return from; }
void AnimalAI::OnEnabled() {}
void AnimalAI::OnDisabled() {}
void AnimalAI::OnDestroyed() {}

}  // namespace mf
