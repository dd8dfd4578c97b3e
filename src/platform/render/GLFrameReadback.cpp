/*
 * Copies finished frames out of the back buffer through a ring of pixel-buffer objects, so the CPU
 * need not stall for the GPU. Capture fills the slot at m_next, sets a fence behind the copy and
 * advances; Collect, in the header, walks the ring from m_next and takes each pending slot through
 * Ready, Map and Release. Release ends a slot's mapping and fence but keeps its buffer object for
 * the next capture.
 */
#include "platform/render/GLFrameReadback.h"

#include <epoxy/gl.h>

namespace tw
{
namespace
{
// Saves the read-back state a frame's own drawing may rely on, restores it when done.
class ReadState
{
public:
    // Construct it before the first bind in a scope, because what is bound at this moment is what
    // the destructor puts back.
    ReadState()
    {
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &m_packBuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_readFramebuffer);
        glGetIntegerv(GL_PACK_ALIGNMENT, &m_packAlignment);
    }
    ~ReadState()
    {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(m_packBuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_readFramebuffer));
        glPixelStorei(GL_PACK_ALIGNMENT, m_packAlignment);
    }
    ReadState(const ReadState&) = delete;
    ReadState& operator=(const ReadState&) = delete;

private:
    GLint m_packBuffer = 0;
    GLint m_readFramebuffer = 0;
    GLint m_packAlignment = 4;
};
} // namespace

GLFrameReadback::~GLFrameReadback()
{
    for (Buffer& buffer : m_buffers)
    {
        if (buffer.fence != nullptr)
        {
            glDeleteSync(static_cast<GLsync>(buffer.fence));
        }
        if (buffer.pbo != 0)
        {
            glDeleteBuffers(1, &buffer.pbo);
        }
    }
}

bool GLFrameReadback::Pending() const
{
    for (const Buffer& buffer : m_buffers)
    {
        if (buffer.pending)
        {
            return true;
        }
    }
    return false;
}

void GLFrameReadback::Capture(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        return;
    }
    Buffer& buffer = m_buffers[static_cast<std::size_t>(m_next)];
    if (buffer.pending)
    {
        // After captures into slots 0, 1 and 2, m_next is 0 again, so a fourth capture with
        // nothing collected gives up slot 0, the oldest.
        Release(buffer);
        ++m_dropped;
    }
    ReadState state;
    if (buffer.pbo == 0)
    {
        glGenBuffers(1, &buffer.pbo);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer.pbo);
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (buffer.capacity < bytes)
    {
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
        buffer.capacity = bytes;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // RGBA rows are multiples of 4 bytes, so this adds no padding; an inherited alignment of 8
    // would pad a 3-pixel row from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // With a pack buffer bound, the null pointer means offset 0 in that buffer. The fence must
    // follow this call, or it could signal before the copy is done.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    buffer.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    buffer.width = width;
    buffer.height = height;
    buffer.pending = true;
    m_next = (m_next + 1) % RING;
}

bool GLFrameReadback::Ready(Buffer& buffer, bool wait)
{
    if (buffer.fence == nullptr)
    {
        return true;
    }
    // The timeout is in nanoseconds: one second for a wait, zero for a mere poll. The flush bit
    // makes sure the fence reaches the GPU.
    const GLuint64 timeout = wait ? 1'000'000'000ull : 0;
    const GLenum status =
        glClientWaitSync(static_cast<GLsync>(buffer.fence), wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, timeout);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

const std::uint8_t* GLFrameReadback::Map(Buffer& buffer)
{
    glGetError(); // so a failure below is ours
    GLint previous = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &previous);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer.pbo);
    const auto bytes = static_cast<GLsizeiptr>(buffer.width) * buffer.height * 4;
    const void* pixels = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT);
    // The mapping belongs to the buffer object, not the binding, so the pointer stays valid until
    // Release unmaps it.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(previous));
    return static_cast<const std::uint8_t*>(pixels);
}

void GLFrameReadback::Release(Buffer& buffer)
{
    GLint previous = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &previous);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer.pbo);
    if (buffer.pending)
    {
        GLint mapped = GL_FALSE;
        // A slot given up by Capture was not mapped, and unmapping it would raise a GL error.
        glGetBufferParameteriv(GL_PIXEL_PACK_BUFFER, GL_BUFFER_MAPPED, &mapped);
        if (mapped == GL_TRUE)
        {
            glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        }
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(previous));
    if (buffer.fence != nullptr)
    {
        glDeleteSync(static_cast<GLsync>(buffer.fence));
        buffer.fence = nullptr;
    }
    buffer.pending = false;
}

} // namespace tw
