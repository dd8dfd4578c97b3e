#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tw
{

// Reads finished frames back from the default framebuffer without waiting for them: Capture
// starts a copy of the back buffer into one of a ring of pixel-buffer objects, and Collect hands
// over the copies that have finished, oldest first, typically a frame or two later. Frames keep
// GL's bottom-up row order, RGBA, tightly packed.
//
// Call both with the game's GL context current, after the frame is drawn and before the buffers
// are swapped. GL state touched here (pack buffer, read framebuffer, read buffer, pack alignment)
// is restored. Buffers grow once per frame size; steady-state frames allocate nothing.
class GLFrameReadback
{
public:
    static constexpr int RING = 3;

    GLFrameReadback() = default;
    // Deletes the buffers; needs the context that made them (or none was made).
    ~GLFrameReadback();
    GLFrameReadback(const GLFrameReadback&) = delete;
    GLFrameReadback& operator=(const GLFrameReadback&) = delete;

    // Starts reading a `width` x `height` frame. When every buffer still holds an uncollected
    // frame, the oldest is given up (counted in Dropped) rather than waited for.
    void Capture(int width, int height);

    // Calls consume(pixels, width, height) for each finished copy, oldest first. With `wait`, also
    // waits for the unfinished ones (the end of a clip).
    template <typename Consume> void Collect(Consume&& consume, bool wait = false)
    {
        for (int i = 0; i < RING; ++i)
        {
            Buffer& buffer = m_buffers[static_cast<std::size_t>((m_next + i) % RING)];
            if (!buffer.pending)
            {
                continue;
            }
            if (!Ready(buffer, wait))
            {
                break; // later copies wait too: frames leave in order
            }
            if (const std::uint8_t* pixels = Map(buffer))
            {
                consume(pixels, buffer.width, buffer.height);
            }
            Release(buffer);
        }
    }

    bool Pending() const;
    std::int64_t Dropped() const { return m_dropped; }

private:
    struct Buffer
    {
        unsigned int pbo = 0;
        void* fence = nullptr;
        std::size_t capacity = 0;
        int width = 0;
        int height = 0;
        bool pending = false;
    };

    bool Ready(Buffer& buffer, bool wait);
    const std::uint8_t* Map(Buffer& buffer);
    void Release(Buffer& buffer);

    std::array<Buffer, RING> m_buffers{};
    int m_next = 0; // the buffer the next Capture fills; also the oldest pending one
    std::int64_t m_dropped = 0;
};

} // namespace tw
