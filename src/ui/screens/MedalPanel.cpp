#include "ui/screens/MedalPanel.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Graphic.h"

namespace tw
{

void MedalPanel::Describe(TypeDescriptor<MedalPanel>& d)
{
    d.Field("m_gold", &MedalPanel::m_gold);
    d.Field("m_silver", &MedalPanel::m_silver);
    d.Field("m_bronze", &MedalPanel::m_bronze);
    d.Field("m_noMedal", &MedalPanel::m_noMedal);
}

void MedalPanel::Awake()
{
    std::vector<Graphic*> graphics;
    GetGameObject().GetComponentsInChildren(graphics, true);
    m_medalImages.clear();
    for (Graphic* graphic : graphics)
    {
        m_medalImages.emplace_back(graphic);
    }
    m_fades.reserve(m_medalImages.size());
}

void MedalPanel::OnDestroy()
{
    KillFades();
}

void MedalPanel::Reset(bool complete, LevelData::Medal medal)
{
    KillFades();
    const auto show = [](const Ref<GameObject>& object, bool on)
    {
        if (GameObject* o = object.Get())
        {
            o->SetActive(on);
        }
    };
    show(m_gold, medal == LevelData::Medal::Gold);
    show(m_silver, medal == LevelData::Medal::Silver);
    show(m_bronze, medal == LevelData::Medal::Bronze);
    m_shownNoMedal = complete && medal == LevelData::Medal::NoMedal;
    show(m_noMedal, m_shownNoMedal);
    m_shownMedal = medal;
    for (const Ref<Graphic>& image : m_medalImages)
    {
        if (Graphic* g = image.Get())
        {
            g->SetAlpha(1.0f);
        }
    }
}

void MedalPanel::Fade(float duration)
{
    KillFades();
    for (const Ref<Graphic>& image : m_medalImages)
    {
        m_fades.push_back(TweenService::Instance().To(
            [image]
            {
                const Graphic* g = image.Get();
                return g ? g->Alpha() : 0.0f;
            },
            [image](float alpha)
            {
                if (Graphic* g = image.Get())
                {
                    g->SetAlpha(alpha);
                }
            },
            0.0f, duration));
    }
}

void MedalPanel::KillFades()
{
    for (Tween& fade : m_fades)
    {
        fade.Kill();
    }
    m_fades.clear();
}

} // namespace tw
