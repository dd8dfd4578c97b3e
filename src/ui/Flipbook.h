#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/SpriteRef.h"

#include <vector>

namespace tw
{

template <typename T> class TypeDescriptor;
class Image;

// Plays a list of sprites on the image of its object at ImagesPerSecond, looping, on game time.
// At most one sprite step happens per frame, so a long frame never skips sprites.
class Flipbook : public Component
{
public:
    float ImagesPerSecond = 24.0f;

    void Awake() override;
    void Update() override;

    void Play();
    // Stops; the current sprite stays.
    void Stop() { m_isPlaying = false; }
    // Back to sprite 0, timer 0.
    void ResetAnimation();

    bool IsPlaying() const { return m_isPlaying; }
    int Index() const { return m_index; }

    static void Describe(TypeDescriptor<Flipbook>& d);

private:
    void ShowSprite();

    std::vector<SpriteRef> m_sprites; // authored
    Ref<Image> m_image;
    bool m_isPlaying = false;
    int m_index = 0;
    float m_timer = 0.0f;
};

} // namespace tw
