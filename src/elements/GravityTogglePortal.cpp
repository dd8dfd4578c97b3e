#include "elements/GravityTogglePortal.h"

#include "balls/Ball.h"
#include "game/SRResources.h"
#include "level/Level.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace tw
{

std::span<const ResourceEntry> GravityTogglePortal::AudioResources() const
{
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::GravityPortal()};
    return s_groups;
}

void GravityTogglePortal::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    m_userPressed = true;
}

void GravityTogglePortal::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    m_userPressed = false;
}

void GravityTogglePortal::Awake()
{
    InteractiveElement::Awake();
    m_levelResetConnection =
        Level::OnLevelReset.Subscribe([this](Level& level) { HandleOnLevelReset(level); });
}

void GravityTogglePortal::Update()
{
    IChargeable* charger = m_charger.Get();
    const bool empty = charger != nullptr && charger->IsEmpty();
    m_on = m_userPressed && !empty;
    if (m_userPressed && charger != nullptr)
    {
        charger->UseCharge();
    }
    if (m_activated && empty)
    {
        SetActivated(false);
    }
}

void GravityTogglePortal::OnTriggerEnter(Collider& other)
{
    if (!m_on)
    {
        return;
    }
    if (Ball* ball = other.GetGameObject().GetComponent<Ball>())
    {
        ball->ToggleGravity();
        AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::GravityPortal().Name(),
                                         1.0f);
    }
}

void GravityTogglePortal::OnDestroy()
{
    InteractiveElement::OnDestroy();
    m_levelResetConnection.Disconnect();
}

void GravityTogglePortal::HandleOnLevelReset(Level&)
{
    // A portal whose charge ran out is no longer activated, so the controller's release of the
    // activated elements passes it by, and a release while input was locked never arrives. The
    // reset forgets the hold: the refilled portal waits for a new press.
    m_userPressed = false;
    m_on = false;
    if (IChargeable* charger = m_charger.Get())
    {
        charger->Reset();
    }
}

void GravityTogglePortal::Describe(TypeDescriptor<GravityTogglePortal>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_charger", &GravityTogglePortal::m_charger);
}

} // namespace tw
