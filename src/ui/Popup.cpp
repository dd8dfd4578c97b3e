/*
 * Switches a popup's object on and off and records which in m_showing.
 */
#include "ui/Popup.h"

#include "platform/core/GameObject.h"

namespace tw
{

void Popup::Show()
{
    GetGameObject().SetActive(true);
    m_showing = true;
}

void Popup::Hide()
{
    GetGameObject().SetActive(false);
    m_showing = false;
}

} // namespace tw
