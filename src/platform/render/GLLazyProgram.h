#pragma once

#include <initializer_list>
#include <string>

namespace tw
{

// A GL program linked the first time a draw needs it. The sources follow the version line in
// order (defines, shared functions, the shader's body). A failed compile or link is logged once,
// with the driver's message, and remembered, so a broken variant costs nothing on later frames.
// Needs the GL context current; deletes its program when destroyed.
class GLLazyProgram
{
public:
    GLLazyProgram() = default;
    ~GLLazyProgram();
    GLLazyProgram(const GLLazyProgram&) = delete;
    GLLazyProgram& operator=(const GLLazyProgram&) = delete;

    // Links on the first call and then runs `onLinked(programId)` once, with the program in use
    // (to read uniform locations and set samplers). True while the program is usable.
    template <typename OnLinked>
    bool Ensure(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
                const std::string& name, OnLinked&& onLinked)
    {
        if (m_id != 0 || m_failed)
        {
            return m_id != 0;
        }
        if (!Link(vertex, fragment, name))
        {
            return false;
        }
        onLinked(m_id);
        return true;
    }
    bool Ready() const { return m_id != 0; }
    bool Failed() const { return m_failed; }
    unsigned Id() const { return m_id; }
    // The uniform's location in the linked program, -1 when it has none.
    int Uniform(const char* name) const;

private:
    bool Link(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
              const std::string& name);

    unsigned m_id = 0;
    bool m_failed = false;
};

} // namespace tw
