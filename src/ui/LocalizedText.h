#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tw
{

class Text;

// Shows the current language's translation of m_term in the Text on its object, and writes it
// again whenever the game's language changes (DebugOptions::OnLanguageChanged); the Text lays itself
// out again for the new string. A term the language lacks shows the key (Localization).
class LocalizedText : public Component
{
public:
    static void Describe(TypeDescriptor<LocalizedText>& d);

    void Awake() override;
    void Refresh();
    const std::string& Term() const { return m_term; }

private:
    std::string m_term;
    Ref<Text> m_text;
    ScopedConnection m_debugLanguageConnection;
};

} // namespace tw
