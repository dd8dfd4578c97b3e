/*
 * Links a held control, an optional charger and two portal ends. The button callbacks only record
 * the hold; Update combines it with the charge into m_on, which drives the active meshes and
 * decides whether HandleBallEntered passes a ball to the exit. Awake makes the two subscriptions
 * that call back into this object, and a level reset clears both the hold and the on state.
 */
#include "elements/Portal.h"

#include "elements/InteractiveElementMaterialCache.h"
#include "elements/PortalEntry.h"
#include "elements/PortalExit.h"
#include "game/SRResources.h"
#include "level/Level.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/MeshFilter.h"

namespace tw
{

std::span<const ResourceEntry> Portal::AudioResources() const
{
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::Portal()};
    return s_groups;
}

void Portal::OnElementTypeChanged()
{
    // Read once so that both ends are given the same look.
    const bool activatedLook = ShowsActivatedLook();
    if (PortalEntry* entry = m_entry.Get())
    {
        InteractiveElementMaterialCache::ApplyMaterial(entry->GetGameObject(), m_elementType, false,
                                                       activatedLook);
    }
    if (PortalExit* exit = m_exit.Get())
    {
        InteractiveElementMaterialCache::ApplyMaterial(exit->GetGameObject(), m_elementType, false,
                                                       activatedLook);
    }
}

// Records the hold only; m_on is left to Update, since the charger has a say in it.
void Portal::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    m_userPressed = true;
}

void Portal::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    m_userPressed = false;
}

void Portal::CreateClickableChild()
{
    // Either end may be missing. It then becomes a null entry that the loop skips, so the other
    // end still gets its clickable.
    for (GameObject* end :
         {m_entry ? &m_entry->GetGameObject() : nullptr, m_exit ? &m_exit->GetGameObject() : nullptr})
    {
        if (end == nullptr)
        {
            continue;
        }
        const MeshFilter* filter = end->GetComponent<MeshFilter>();
        // Zero offset, identity rotation and unit scale lay the clickable exactly over the end it
        // belongs to. An end without a MeshFilter passes a null mesh.
        CreateClickable(filter != nullptr ? filter->GetMesh() : nullptr, end->GetTransform(), Vector3::Zero(),
                        Quaternion::Identity(), Vector3::One());
    }
}

void Portal::Awake()
{
    InteractiveElement::Awake();
    // The callback captures this, so the connection must not outlive the portal; OnDestroy
    // disconnects it.
    m_levelResetConnection =
        Level::OnLevelReset.Subscribe([this](Level& level) { HandleOnLevelReset(level); });
    if (PortalEntry* entry = m_entry.Get())
    {
        m_ballEnteredConnection = entry->OnBallEntered().Subscribe([this](Ball& ball, PortalEntry& e)
                                                                   { HandleBallEntered(ball, e); });
    }
    else
    {
        Log::Error(Concat(GetGameObject().Name(), ": a portal needs m_entry; no ball goes through it"));
    }
    if (!m_exit)
    {
        Log::Error(Concat(GetGameObject().Name(), ": a portal needs m_exit; no ball goes through it"));
    }
    if (!m_entryMesh || !m_exitMesh)
    {
        Log::Error(
            Concat(GetGameObject().Name(), ": a portal needs m_entryMesh and m_exitMesh to show it is on"));
    }
    // Built even when a mesh is missing, as PortalActiveMeshes accepts null and animates whichever
    // one is there.
    m_activeMeshes.emplace(m_entryMesh.Get(), m_exitMesh.Get());
}

void Portal::Update()
{
    IChargeable* charger = m_charger.Get();
    // Decided before the charge is used below, so a frame that uses up the last charge still
    // counts as on and the portal goes off in the next Update.
    m_on = m_userPressed && !(charger != nullptr && charger->IsEmpty());
    if (m_userPressed && charger != nullptr)
    {
        charger->UseCharge();
    }
    if (m_activeMeshes)
    {
        m_activeMeshes->Update(Time::DeltaTime(), m_on);
    }
    // Must follow the computation of m_on: a press since the last frame has already turned it on
    // here, so its activation is kept. Testing m_activated first avoids repeating the call in each
    // frame the portal is off.
    if (m_activated && !m_on)
    {
        SetActivated(false);
    }
}

void Portal::OnDestroy()
{
    InteractiveElement::OnDestroy();
    m_levelResetConnection.Disconnect();
    m_ballEnteredConnection.Disconnect();
}

void Portal::HandleBallEntered(Ball& ball, PortalEntry& entry)
{
    if (!m_on)
    {
        return;
    }
    if (PortalExit* exit = m_exit.Get())
    {
        // Runs inside the entry's event, during the trigger callback, so the ball is moved in the
        // same step in which it entered. Without an exit the ball carries on and no sound plays.
        exit->EmitBall(ball, entry);
        AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::Portal().Name(), 1.0f);
    }
}

void Portal::HandleOnLevelReset(Level&)
{
    // A portal whose charge ran out is no longer activated, so the controller's release of the
    // activated elements passes it by, and a release while input was locked never arrives. The
    // reset forgets the hold: the refilled portal waits for a new press.
    m_userPressed = false;
    // Cleared at once rather than in the next Update, so a ball entering in between is not
    // carried.
    m_on = false;
    if (IChargeable* charger = m_charger.Get())
    {
        charger->Reset();
    }
}

void Portal::Describe(TypeDescriptor<Portal>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_entry", &Portal::m_entry);
    d.Field("m_exit", &Portal::m_exit);
    d.Field("m_entryMesh", &Portal::m_entryMesh);
    d.Field("m_exitMesh", &Portal::m_exitMesh);
    d.Field("m_charger", &Portal::m_charger);
}

} // namespace tw
