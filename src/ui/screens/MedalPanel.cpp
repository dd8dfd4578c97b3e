/*
 * Switches a level's medal objects on and off and fades their images. The images are gathered
 * once, by whichever of Awake, Reset or Fade comes first, and both Reset and Fade work on that
 * list. Running fades are kept in m_fades, so that either call can stop them before it sets alpha
 * anew.
 */
#include "ui/screens/MedalPanel.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"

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
    CollectImages();
}

void MedalPanel::OnDestroy()
{
    // Stops the fades together with the panel that started them.
    KillFades();
}

void MedalPanel::CollectImages()
{
    if (m_collected)
    {
        return;
    }
    // A flag rather than a test for an empty list, so a panel without images is not searched
    // again.
    m_collected = true;
    for (Image* image : GetGameObject().GetComponentsInChildren<Image>(true))
    {
        m_medalImages.emplace_back(image);
    }
}

void MedalPanel::Reset(bool complete, LevelData::Medal medal)
{
    // A panel reset before its own creation (an entry refreshed while the screen was still
    // inactive) collects its images here.
    CollectImages();
    // Must precede the alpha reset, or a running fade would pull the images back to 0.
    KillFades();
    const auto show = [](const Ref<GameObject>& object, bool active)
    {
        if (GameObject* o = object.Get())
        {
            o->SetActive(active);
        }
    };
    show(m_gold, medal == LevelData::Medal::Gold);
    show(m_silver, medal == LevelData::Medal::Silver);
    show(m_bronze, medal == LevelData::Medal::Bronze);
    // A level not yet completed and without a medal shows none of the four objects.
    show(m_noMedal, complete && medal == LevelData::Medal::NoMedal);
    for (const Ref<Image>& image : m_medalImages)
    {
        if (Image* i = image.Get())
        {
            i->SetAlpha(1.0f);
        }
    }
}

void MedalPanel::Fade(float duration)
{
    CollectImages();
    // Keeps two fades from driving one image; the new one starts at the alpha reached so far.
    KillFades();
    for (const Ref<Image>& image : m_medalImages)
    {
        m_fades.push_back(TweenService::Instance().To(
            [image]
            {
                const Image* i = image.Get();
                return i ? i->Alpha() : 0.0f;
            },
            [image](float alpha)
            {
                if (Image* i = image.Get())
                {
                    i->SetAlpha(alpha);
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
