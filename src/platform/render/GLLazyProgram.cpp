/*
 * Compiles and links the shader pair behind Ensure, which calls Link at most once per object.
 * Success stores the program id and leaves the program in use for the onLinked callback; failure
 * sets m_failed, which makes later Ensure calls return false at once.
 */
#include "platform/render/GLLazyProgram.h"

#include "platform/core/Log.h"
#include "platform/render/GLShaderSources.h"

#include <epoxy/gl.h>

namespace tw
{
namespace
{

GLuint CompileShader(GLenum type, std::initializer_list<const char*> parts, const std::string& name)
{
    // Slot 0 is the version line, which GLSL wants ahead of all other code, leaving room for seven
    // parts.
    const char* sources[8] = {GLShaderSources::VERSION_LINE};
    GLsizei count = 1;
    for (const char* part : parts)
    {
        if (count < 8)
        {
            sources[count++] = part;
        }
    }
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, count, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        Log::Error(Concat("GL shader ", name, ": ", log));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLLazyProgram::~GLLazyProgram()
{
    if (m_id != 0)
    {
        glDeleteProgram(m_id);
    }
}

int GLLazyProgram::Uniform(const char* name) const
{
    // GL ignores uniform writes to location -1, so callers may set a uniform the shader lacks.
    return m_id != 0 ? glGetUniformLocation(m_id, name) : -1;
}

bool GLLazyProgram::Link(std::initializer_list<const char*> vertex,
                         std::initializer_list<const char*> fragment, const std::string& name)
{
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, name);
    // Both stages are compiled before this check, so one attempt logs the errors of both. Deleting
    // shader 0 does nothing.
    if (vs == 0 || fs == 0)
    {
        glDeleteShader(vs);
        glDeleteShader(fs);
        m_failed = true;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        Log::Error(Concat("GL program ", name, ": ", log));
        glDeleteProgram(program);
        m_failed = true;
        return false;
    }
    m_id = program;
    glUseProgram(program);
    return true;
}

} // namespace tw
