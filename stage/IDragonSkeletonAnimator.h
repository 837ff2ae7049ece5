#pragma once
// The dragons' skeletal animator as cut-scene actors see it: a skeletal
// animator whose current animation a cut-scene may force to give way.
#include "engine/core/TypeRegistry.h"
#include "gameplay/ISkeletonAnimator.h"

class IDragonSkeletonAnimator : public ISkeletonAnimator {};
ENGINE_INTERFACE(IDragonSkeletonAnimator, ISkeletonAnimator);
