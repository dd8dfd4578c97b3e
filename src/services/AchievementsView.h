#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace tw
{

template <typename T> class TypeDescriptor;
class Button;
class GameObject;
class LocalGameServicesPlatform;
class RectTransform;
class ScrollRect;
class Text;
class UIShape;

// The local game-services provider's achievements view: a panel over whatever screen is on show
// (the child "AchievementsView" of the UI object) with one row per achievement, in the game's
// order: its name and description in the current language, a progress bar, and whether and when
// it was unlocked. The rows scroll where they do not all fit.
//
// The UI controller calls Init when it finds the view. From then on the provider's
// OnShowAchievementsView opens it: the screens' achievements buttons call
// GameServicesController::ShowAchievements, which signs the player in first when needed. The
// close button and the back action close it. The rows are read again every time it opens, so they
// show what the provider holds at that moment; a provider that keeps no rows of its own (an online
// one, which shows its own view) never opens it.
class AchievementsView : public Component
{
public:
    static constexpr float ROW_HEIGHT = 150.0f;
    static constexpr float ROW_SPACING = 12.0f;
    static constexpr float MAX_PANEL_WIDTH = 1100.0f;
    static constexpr float PANEL_MARGIN = 24.0f;

    // What one row shows, for tests and tools.
    struct RowView
    {
        std::string name;
        std::string description;
        std::string status;
        float progress = 0.0f;
        bool unlocked = false;
    };

    // Builds the rows, hides the view and listens to the installed provider.
    void Init();
    // Fills the rows from `provider` and shows the view, scrolled to the top.
    void Open(const LocalGameServicesPlatform& provider);
    void Close();
    bool IsOpen() const;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // What row `index` shows; an empty view for an index outside the rows.
    RowView Row(int index) const;
    ScrollRect* GetScrollRect() const;

    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<AchievementsView>& d);

private:
    struct RowWidgets
    {
        Ref<Text> name;
        Ref<Text> description;
        Ref<Text> status;
        Ref<RectTransform> fill;
        Ref<UIShape> fillShape;
        Ref<GameObject> unlockedFrame;
        float progress = 0.0f;
        bool unlocked = false;
    };

    void BuildRows();
    // The panel as wide as the screen allows, up to MAX_PANEL_WIDTH.
    void FitPanel();
    bool HandleBackPressed();

    Ref<RectTransform> m_panel;
    Ref<ScrollRect> m_scrollRect;
    Ref<RectTransform> m_content;
    Ref<Button> m_closeButton;
    std::vector<RowWidgets> m_rows;
    float m_fittedWidth = -1.0f;
    float m_fittedHeight = -1.0f;
    bool m_initialised = false;
    ScopedConnection m_showConnection;
    ScopedConnection m_closeConnection;
};

} // namespace tw
