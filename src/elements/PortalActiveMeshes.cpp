/*
 * Animates two meshes from a single progress value, m_amountIn, which runs from 0 to 1. Update
 * picks the direction through the state and moves the value, and Refresh then derives both heights
 * and scales from it and the authored values stored by the constructor. Nothing is accumulated on
 * the transforms themselves, so repeated cycles do not drift.
 */
#include "elements/PortalActiveMeshes.h"

#include "platform/math/Mathf.h"

#include <algorithm>

namespace tw
{

PortalActiveMeshes::PortalActiveMeshes(GameObject* inMesh, GameObject* outMesh) : m_in(inMesh), m_out(outMesh)
{
    // The authored height and scale must be read before Refresh below, which overwrites both on
    // the transform.
    if (inMesh != nullptr)
    {
        m_inDefaultDistance = inMesh->GetTransform().LocalPosition().y;
        m_inDefaultScale = inMesh->GetTransform().LocalScale().x;
    }
    if (outMesh != nullptr)
    {
        m_outDefaultDistance = outMesh->GetTransform().LocalPosition().y;
        m_outDefaultScale = outMesh->GetTransform().LocalScale().x;
    }
    Refresh();
}

void PortalActiveMeshes::Update(float time, bool on)
{
    // The share of a full move that this frame covers: 0.05 s of 0.2 s is 0.25, so four such
    // frames complete it.
    const float amount = time / CHANGE_TIME;
    if (on)
    {
        if (m_state == STATE::OFF || m_state == STATE::TURNING_OFF)
        {
            m_state = STATE::TURNING_ON;
        }
        if (m_state == STATE::TURNING_ON && MoveIn(amount))
        {
            m_state = STATE::ON;
        }
    }
    else
    {
        if (m_state == STATE::ON || m_state == STATE::TURNING_ON)
        {
            m_state = STATE::TURNING_OFF;
        }
        if (m_state == STATE::TURNING_OFF && MoveOut(amount))
        {
            m_state = STATE::OFF;
        }
    }
}

bool PortalActiveMeshes::MoveIn(float amount)
{
    // The clamp lands exactly on 1 even after a long frame, which lets the comparison below report
    // the end of the move.
    m_amountIn = std::min(m_amountIn + amount, 1.0f);
    Refresh();
    return Mathf::Approximately(m_amountIn, 1.0f);
}

bool PortalActiveMeshes::MoveOut(float amount)
{
    m_amountIn = std::max(m_amountIn - amount, 0.0f);
    Refresh();
    return Mathf::Approximately(m_amountIn, 0.0f);
}

void PortalActiveMeshes::Refresh()
{
    RefreshDistance();
    RefreshScale();
}

void PortalActiveMeshes::RefreshDistance()
{
    // At m_amountIn 0.25 this is 0.75 * -0.15 = -0.1125, added to each authored height; at 1 it is
    // 0.
    const float out = (1.0f - m_amountIn) * OUT_DISTANCE;
    if (GameObject* in = m_in.Get())
    {
        SetDistance(*in, m_inDefaultDistance + out);
    }
    if (GameObject* outMesh = m_out.Get())
    {
        SetDistance(*outMesh, m_outDefaultDistance + out);
    }
}

void PortalActiveMeshes::RefreshScale()
{
    if (GameObject* in = m_in.Get())
    {
        SetScale(*in, m_amountIn * m_inDefaultScale);
    }
    if (GameObject* out = m_out.Get())
    {
        SetScale(*out, m_amountIn * m_outDefaultScale);
    }
}

void PortalActiveMeshes::SetDistance(GameObject& obj, float distance)
{
    Transform& t = obj.GetTransform();
    Vector3 p = t.LocalPosition();
    p.y = distance;
    t.SetLocalPosition(p);
}

void PortalActiveMeshes::SetScale(GameObject& obj, float scale)
{
    obj.GetTransform().SetLocalScale(Vector3::One() * scale);
}

} // namespace tw
