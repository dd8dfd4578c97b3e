#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace tw
{

template <typename T> class TypeDescriptor;
class Image;

// What the loading indicator shows: whether the game controller has finished booting and how many
// boot phases it has completed.
struct BootStatus
{
    bool loaded = false;
    int loadPhase = 0;
};

// The boot scene's loading indicator: one indicator per boot phase, lit as the phases complete,
// and the canvas holding them hidden once the game has loaded.
//
// The game controller tells it the boot status through a provider it installs at start-up (reading
// the controller's instance, which creates the controller on demand in a scene without one).
// Without a provider there is no boot to show and the indicator changes nothing.
//
// Each indicator is a UI image of the loading canvas; only its alpha changes.
class Loading : public Component
{
public:
    static constexpr float DEACTIVATED_ALPHA = 0.2f;
    static constexpr float ACTIVATED_ALPHA = 0.8f;

    using BootStatusProvider = BootStatus (*)();
    // Replaces the provider; null removes it.
    static void SetBootStatusProvider(BootStatusProvider provider) { s_bootStatusProvider = provider; }
    static BootStatusProvider GetBootStatusProvider() { return s_bootStatusProvider; }

    // Every frame: once loaded, deactivates the canvas object; before that, indicator i gets
    // ACTIVATED_ALPHA when i < loadPhase, else DEACTIVATED_ALPHA (phase k lights the first k).
    void Update() override;

    int IndicatorCount() const { return static_cast<int>(m_loadingIndicators.size()); }
    // The alpha of indicator i; 0 outside the list or for a missing image.
    float IndicatorAlpha(int i) const;
    GameObject* ContainingCanvas() const { return m_countainingCanvas.Get(); }

    static void Describe(TypeDescriptor<Loading>& d);

private:
    std::vector<Ref<Image>> m_loadingIndicators; // in boot-phase order (authored)
    Ref<GameObject> m_countainingCanvas;         // the canvas that holds them (authored; spelled so)

    static inline BootStatusProvider s_bootStatusProvider = nullptr;
};

} // namespace tw
