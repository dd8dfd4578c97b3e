/*
 * Writes the translation of a stored term into a text component, at creation and on each language
 * change.
 */
#include "ui/LocalizedText.h"

#include "debug/DebugOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Text.h"

namespace tw
{

void LocalizedText::Describe(TypeDescriptor<LocalizedText>& d)
{
    d.Field("m_term", &LocalizedText::m_term);
}

void LocalizedText::Awake()
{
    m_text = Ref<Text>(GetGameObject().GetComponent<Text>());
    // Returns before subscribing, so a missing Text is reported once and later language changes do
    // nothing.
    if (!m_text)
    {
        Log::Error(Concat(GetGameObject().Name(), ": LocalizedText needs a Text on its object"));
        return;
    }
    m_debugLanguageConnection = DebugOptions::OnLanguageChanged.Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedText::Refresh()
{
    // Looked up again each time, since the Text may have been destroyed since Awake.
    if (Text* text = m_text.Get())
    {
        text->SetText(Localization::Instance().Translate(m_term));
    }
}

} // namespace tw
