#pragma once

#include "game/SceneReference.h"
#include "platform/scene/DataAsset.h"

#include <string>

namespace tw
{

template <typename T> class TypeDescriptor;

// One level scene's authored settings: its nickname, the scene itself, the countdown's starting
// time and the least time left for each medal. Every field is content; the game only reads them.
class SceneData : public DataAsset
{
public:
    const std::string& NickName() const { return m_nickName; }
    const SceneReference& Scene() const { return m_scene; }
    float TimeLimit() const { return m_timeLimit; }
    float GoldTimeLimit() const { return m_goldTimeLimit; }
    float SilverTimeLimit() const { return m_silverTimeLimit; }
    float BronzeTimeLimit() const { return m_bronzeTimeLimit; }

    // Logs (but keeps) limits that make a medal unreachable or out of order.
    void OnLoaded() override;

    static void Describe(TypeDescriptor<SceneData>& d);

private:
    std::string m_nickName;
    SceneReference m_scene;
    float m_timeLimit = 45.0f;
    float m_goldTimeLimit = 30.0f;
    float m_silverTimeLimit = 20.0f;
    float m_bronzeTimeLimit = 10.0f;
};

} // namespace tw
