#pragma once
// MathU, the game's stateless math toolbox: the eases and every helper, in one include.
#include "math/easing.h"
#include "math/math_u_canvas.h"
#include "math/math_u_collections.h"
#include "math/math_u_curves.h"
#include "math/math_u_geometry.h"
#include "math/math_u_interpolation.h"
#include "math/math_u_rotation.h"
#include "math/math_u_scene.h"
