#pragma once
// A linked GLSL ES 3.00 program. Compile and link errors come back as text, never as an abort:
// a driver that rejects a shader leaves the game running with that pass skipped.
#include <string>

#include "backend/gl.h"

namespace mf {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Builds from vertex and fragment sources; attribute locations come from layout qualifiers.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    bool IsReady() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint Id() const { return program_; }

private:
    GLuint program_ = 0;
};

}  // namespace mf
