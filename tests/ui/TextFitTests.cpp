// Every text of every screen and popup of the real UI, in every language, at a phone's and a
// desktop's size: each glyph drawn by a font, and each text inside its box (auto-size may shrink
// it within its range, no further). The screens and popups come from the UI controller and the
// popup layer, and every other localised text of the UI is switched on by itself, so a screen,
// popup or overlay added to the UI template is checked without a change here.
#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "debug/DebugOptions.h"
#include "game/GameController.h"
#include "platform/device/Screen.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/text/TextEngine.h"
#include "support/LogCapture.h"
#include "ui/LocalizedText.h"
#include "ui/Popup.h"
#include "ui/Popups.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tw
{
namespace
{

using ScreenType = UIController::ScreenType;

// How far past its box a text may reach, in canvas units: the rounding of line metrics.
constexpr float TOLERANCE = 0.5f;
// Long enough for a screen's or a popup's entry transition to settle.
constexpr float SETTLE_SECONDS = 1.2f;

struct ScreenSize
{
    const char* name;
    int width, height;
};
constexpr ScreenSize SIZES[] = {{"phone 390x844", 390, 844}, {"desktop 1280x720", 1280, 720}};

// The English table's keys, to name the term of a text that code wrote.
std::vector<std::string> TermKeys()
{
    std::vector<std::string> keys;
    if (const auto json = AssetDatabase::Instance().ReadJson("Localisation/English", ".terms.json"))
    {
        for (auto it = (*json)["terms"].begin(); it != (*json)["terms"].end(); ++it)
        {
            keys.push_back(it.key());
        }
    }
    return keys;
}

// Whether `text` is `translation` with its {PLACEHOLDERS} filled in.
bool Fills(std::string_view translation, std::string_view text)
{
    size_t at = 0;
    size_t from = 0;
    bool first = true;
    while (true)
    {
        const size_t open = translation.find('{', from);
        const size_t close = open == std::string_view::npos ? open : translation.find('}', open);
        const std::string_view literal =
            translation.substr(from, open == std::string_view::npos ? open : open - from);
        if (close == std::string_view::npos)
        {
            // The last literal ends the text.
            return text.size() >= at + literal.size() &&
                   text.substr(text.size() - literal.size()) == literal && (!first || text == literal);
        }
        const size_t found = first ? (text.substr(0, literal.size()) == literal ? 0 : std::string_view::npos)
                                   : text.find(literal, at);
        if (found == std::string_view::npos)
        {
            return false;
        }
        at = found + literal.size();
        from = close + 1;
        first = false;
    }
}

// The key whose current translation is `text`, exactly or with its placeholders filled.
std::string TermOf(std::string_view text)
{
    static const std::vector<std::string> keys = TermKeys();
    const Localization& localization = Localization::Instance();
    for (const std::string& key : keys)
    {
        if (localization.Translate(key) == text)
        {
            return key;
        }
    }
    for (const std::string& key : keys)
    {
        const std::string& translation = localization.Translate(key);
        if (translation.find('{') != std::string::npos && Fills(translation, text))
        {
            return key;
        }
    }
    return "(none: set by code)";
}

std::string PathBelow(const GameObject& object, const GameObject& root)
{
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t && &t->GetGameObject() != &root;
         t = t->Parent())
    {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return root.Name() + "/" + path;
}

class TextFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameController::ResetStatics();
        SettingsStore::Install(std::make_unique<SettingsStore>());
        Localization::Instance().LoadFolder("Localisation");
        Localization::Instance().SetLanguage("English");
    }
    void TearDown() override
    {
        DebugOptions::Current().SetLanguage(DebugOptions::LanguageName::English);
        ui.world.DestroyAllObjects();
        GameController::ResetStatics();
        SettingsStore::Install(nullptr);
    }

    UIController* Boot()
    {
        auto* controller = ui.world.CreateObject("GameController")->AddComponent<GameController>();
        for (int frame = 0; frame < 20 && !controller->Loaded(); ++frame)
        {
            ui.world.Step(test::UITestWorld::FRAME);
        }
        ui.world.Step(test::UITestWorld::FRAME);
        // The screens that show a level show the first one.
        if (GameData* data = controller->GetGameData(); data && !data->Areas().empty())
        {
            controller->SetLevel(data->Areas().front()->SharedLevel(0));
        }
        return controller->GetUIController();
    }

    // Every active text below `root` that does not fit or lacks a glyph, one line each.
    void Inspect(const GameObject& root, std::string_view where, std::vector<std::string>& problems)
    {
        for (Text* text : root.GetComponentsInChildren<Text>())
        {
            if (!text->GetGameObject().ActiveInHierarchy() || text->Value().empty())
            {
                continue;
            }
            m_seen.insert(text);
            ++m_checked;
            const TextLayoutResult& layout = text->Layout();
            const RectTransform* rect = text->GetRectTransform();
            const float width = rect ? rect->Width() : 0.0f;
            const float height = rect ? rect->Height() : 0.0f;
            std::string what;
            if (layout.missingGlyphs > 0)
            {
                what += " " + std::to_string(layout.missingGlyphs) + " missing glyphs;";
            }
            if (width > 0.0f && layout.preferredWidth > width + TOLERANCE)
            {
                what +=
                    " " + std::to_string(layout.preferredWidth) + " wide in " + std::to_string(width) + ";";
            }
            if (height > 0.0f && layout.preferredHeight > height + TOLERANCE)
            {
                what +=
                    " " + std::to_string(layout.preferredHeight) + " high in " + std::to_string(height) + ";";
            }
            if (what.empty())
            {
                continue;
            }
            const LocalizedText* localized = text->GetGameObject().GetComponent<LocalizedText>();
            problems.push_back(std::string(where) + " " + PathBelow(text->GetGameObject(), root) + " term " +
                               (localized ? localized->Term() : TermOf(text->Value())) + " \"" +
                               text->Value() + "\" at size " + std::to_string(layout.fontSize) + ":" + what);
        }
    }

    // The localised texts no screen or popup showed (overlays of their own, parts shown only in
    // some states): each is switched on with whatever hides it, for a frame, and inspected.
    void InspectTheRest(const GameObject& uiRoot, std::string_view where, std::vector<std::string>& problems)
    {
        for (LocalizedText* localized : uiRoot.GetComponentsInChildren<LocalizedText>(true))
        {
            GameObject& object = localized->GetGameObject();
            Text* text = object.GetComponent<Text>();
            if (!text || m_seen.contains(text))
            {
                continue;
            }
            std::vector<GameObject*> woken;
            for (Transform* t = &object.GetTransform(); t && &t->GetGameObject() != &uiRoot; t = t->Parent())
            {
                if (!t->GetGameObject().ActiveSelf())
                {
                    woken.push_back(&t->GetGameObject());
                }
            }
            for (auto it = woken.rbegin(); it != woken.rend(); ++it)
            {
                (*it)->SetActive(true);
            }
            ui.Run(2 * test::UITestWorld::FRAME);
            Inspect(object, where, problems);
            for (GameObject* o : woken)
            {
                o->SetActive(false);
            }
        }
        ui.Run(test::UITestWorld::FRAME);
    }

    test::LogCapture log;
    test::UITestWorld ui;
    int m_checked = 0;
    std::set<const Text*> m_seen;
};

TEST_F(TextFitTest, EveryScreenAndPopupFitsItsTextsInEveryLanguageOnPhoneAndDesktop)
{
    UIController* controller = Boot();
    ASSERT_NE(controller, nullptr);
    Popups* popups = controller->GetPopups();
    DebugOptions& options = DebugOptions::Current();
    const auto languages = options.Languages();
    ASSERT_EQ(languages.size(), static_cast<size_t>(DebugOptions::LanguageName::NumLanguages))
        << "every language has its table";

    std::vector<std::string> problems;
    int screensShown = 0;
    for (const ScreenSize& size : SIZES)
    {
        Screen::SetSize(size.width, size.height);
        for (const auto& language : languages)
        {
            options.SetLanguage(language.language);
            m_seen.clear();
            const std::string where = Localization::Instance().CurrentLanguage() + ", " + size.name + ":";
            for (int i = 0; i < UIController::NUM_SCREENS; ++i)
            {
                const auto type = static_cast<ScreenType>(i);
                GameObject* screen = controller->FindScreenObject(type);
                if (!screen)
                {
                    continue;
                }
                controller->ShowScreen(type);
                ui.Run(SETTLE_SECONDS);
                Inspect(*screen, where, problems);
                ++screensShown;
            }
            for (int i = 0; popups && i < static_cast<int>(Popups::Type::NumTypes); ++i)
            {
                const auto type = static_cast<Popups::Type>(i);
                const Popup* popup = popups->FindPopup(type);
                if (!popup)
                {
                    continue;
                }
                popups->Show(type, 0.1f, {});
                ui.Run(SETTLE_SECONDS);
                Inspect(popup->GetGameObject(), where, problems);
                popups->Hide();
                ui.Run(SETTLE_SECONDS);
            }
            InspectTheRest(controller->GetGameObject(), where, problems);
        }
    }
    EXPECT_GT(screensShown, 0);
    EXPECT_GT(m_checked, 0) << "the UI has texts to check";
    std::string report;
    for (const std::string& p : problems)
    {
        report += p + "\n";
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:\n" << report;
}

TEST_F(TextFitTest, ALanguageChangeRewritesEveryLocalizedTextAndTheNextFrameLaysItOut)
{
    UIController* controller = Boot();
    ASSERT_NE(controller, nullptr);
    controller->ShowScreen(ScreenType::SectionSelect);
    ui.Run(SETTLE_SECONDS);
    struct Seen
    {
        Text* text;
        std::string value;
        int layouts;
    };
    std::vector<Seen> seen;
    // The texts on show: one that was never active has not read its term yet, and does so when it
    // first is.
    for (LocalizedText* localized : controller->GetGameObject().GetComponentsInChildren<LocalizedText>())
    {
        Text* text = localized->GetGameObject().GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        seen.push_back({text, text->Value(), text->LayoutCount()});
    }
    ASSERT_FALSE(seen.empty());
    DebugOptions::Current().SetLanguage(DebugOptions::LanguageName::Russian);
    ui.Run(test::UITestWorld::FRAME);
    int relaid = 0;
    for (const Seen& s : seen)
    {
        const LocalizedText* localized = s.text->GetGameObject().GetComponent<LocalizedText>();
        EXPECT_EQ(s.text->Value(), Localization::Instance().Translate(localized->Term()))
            << localized->Term();
        if (s.text->GetGameObject().ActiveInHierarchy() && s.text->Value() != s.value)
        {
            EXPECT_GT(s.text->LayoutCount(), s.layouts)
                << localized->Term() << " was drawn without a new layout";
            ++relaid;
        }
    }
    EXPECT_GT(relaid, 0) << "the section select shows translated texts";
}

} // namespace
} // namespace tw
