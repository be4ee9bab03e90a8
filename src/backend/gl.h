#pragma once
// One place that pulls in the OpenGL ES 3 declarations, so every backend file sees the same ones.
#include <GLES3/gl3.h>
