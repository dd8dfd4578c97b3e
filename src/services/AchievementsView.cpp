/*
 * Shows the achievements of the local game services provider as a scrolling list. Init builds the
 * row widgets once, subscribes to the provider's show event and the close button, and hides the
 * object. The event leads to Open, which fills the existing widgets with fresh rows from
 * AchievementRows and makes the object active; the close button and the back button both lead to
 * Close. Widgets are held through references that are checked before use, and m_rows keeps the
 * achievement order shared by BuildRows, Open and Row.
 */
#include "services/AchievementsView.h"

#include "input/HardwareBackButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/GameServicesPlatform.h"
#include "platform/services/LocalGameServicesPlatform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIShape.h"
#include "platform/ui/style/UILook.h"
#include "services/AchievementRows.h"
#include "services/GameServicesController.h"

#include <algorithm>
#include <string>

namespace tw
{
namespace
{
constexpr float ROW_PADDING = 24.0f;
constexpr float BAR_HEIGHT = 14.0f;
constexpr float BAR_SHARE = 0.5f; // of the row's width; the status takes the rest

// A rectangle hung from its parent's top edge, stretched across its width less `inset` on each side.
RectTransform* TopRow(World& world, GameObject& parent, const char* name, float top, float height,
                      float inset)
{
    GameObject* object = world.CreateObject(name);
    object->GetTransform().SetParent(&parent.GetTransform(), false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivotRaw({0.5f, 1.0f});
    // The anchors span the parent's width, so the size delta is what is taken off it: in a parent
    // 600 wide, an inset of 24 gives -48 and a row 552 wide.
    rect->SetSizeDelta({-2.0f * inset, height});
    // The y axis points up, so a distance down from the parent's top edge is negative.
    rect->SetAnchoredPosition({0.0f, -top});
    return rect;
}

Text* AddText(RectTransform& rect, TextFace face, float size, const Color& color,
              TextHorizontalAlignment alignment)
{
    auto* text = rect.GetGameObject().AddComponent<Text>();
    text->SetFace(face);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(alignment, TextVerticalAlignment::Middle);
    text->SetRaycastTarget(false);
    text->SetWrap(false);
    return text;
}
} // namespace

void AchievementsView::Describe(TypeDescriptor<AchievementsView>& d)
{
    // The code below reads these four references but does not set them, and copes with an empty
    // one.
    d.Field("m_panel", &AchievementsView::m_panel);
    d.Field("m_scrollRect", &AchievementsView::m_scrollRect);
    d.Field("m_content", &AchievementsView::m_content);
    d.Field("m_closeButton", &AchievementsView::m_closeButton);
}

void AchievementsView::Init()
{
    if (m_initialised)
    {
        return;
    }
    // Set before the work starts, because a second pass would add every row again and register
    // another back button listener.
    m_initialised = true;
    BuildRows();
    if (Button* close = m_closeButton.Get())
    {
        m_closeConnection = close->OnClick().Subscribe([this] { Close(); });
    }
    // With any other provider the cast gives null and no show event is subscribed to.
    if (auto* local = dynamic_cast<LocalGameServicesPlatform*>(&GameServicesPlatform::Current()))
    {
        m_showConnection = local->OnShowAchievementsView().Subscribe([this, local] { Open(*local); });
    }
    // The listener holds a Ref instead of a bare pointer and answers false once that is empty, as
    // OnDestroy does not unregister it.
    HardwareBackButton::RegisterListener(
        [self = Ref<AchievementsView>(this)]
        {
            AchievementsView* view = self.Get();
            return view != nullptr && view->HandleBackPressed();
        });
    // Hidden only after everything is built and connected; Open makes the object active again.
    GetGameObject().SetActive(false);
}

void AchievementsView::BuildRows()
{
    RectTransform* content = m_content.Get();
    if (content == nullptr)
    {
        Log::Error(Concat("AchievementsView on '", GetGameObject().Name(),
                          "': no scroll content to put the achievements in"));
        // m_rows stays empty, so the loop in Open has nothing to fill.
        return;
    }
    World& world = GetGameObject().GetWorld();
    const int count = GameServicesController::NUM_ACHIEVEMENTS;
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivotRaw({0.5f, 1.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    // There is one gap fewer than there are rows: 3 rows need 3 * (ROW_HEIGHT + ROW_SPACING) -
    // ROW_SPACING, that is 3 heights and 2 spacings.
    content->SetSizeDelta({0.0f, static_cast<float>(count) * (ROW_HEIGHT + ROW_SPACING) - ROW_SPACING});
    m_rows.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const auto type = static_cast<GameServicesController::ACHIEVEMENT_TYPE>(i);
        RowWidgets& widgets = m_rows[static_cast<size_t>(i)];
        // Row i hangs i * (ROW_HEIGHT + ROW_SPACING) below the content's top edge, so the position
        // follows from the index and no layout component is added.
        RectTransform* row =
            TopRow(world, content->GetGameObject(), GameServicesController::AchievementId(type).c_str(),
                   static_cast<float>(i) * (ROW_HEIGHT + ROW_SPACING), ROW_HEIGHT, 0.0f);
        GameObject& rowObject = row->GetGameObject();
        auto* card = rowObject.AddComponent<UIShape>();
        card->SetCornerRadius(UILook::CORNER_RADIUS * 0.75f);
        card->SetColor(UILook::PANEL_RAISED);
        card->SetRaycastTarget(false);

        // A gold border of the card's own size, which Open shows for unlocked rows only.
        RectTransform* frame = TopRow(world, rowObject, "UnlockedFrame", 0.0f, ROW_HEIGHT, 0.0f);
        auto* frameShape = frame->GetGameObject().AddComponent<UIShape>();
        frameShape->SetCornerRadius(UILook::CORNER_RADIUS * 0.75f);
        frameShape->SetBorderWidth(3.0f);
        frameShape->SetColor(UILook::GOLD);
        frameShape->SetRaycastTarget(false);
        widgets.unlockedFrame = &frame->GetGameObject();

        widgets.name =
            AddText(*TopRow(world, rowObject, "Name", 12.0f, 38.0f, ROW_PADDING), TextFace::Display,
                    UILook::TEXT_LABEL, UILook::TEXT, TextHorizontalAlignment::Left);
        Text* description =
            AddText(*TopRow(world, rowObject, "Description", 52.0f, 52.0f, ROW_PADDING), TextFace::Body,
                    UILook::TEXT_BODY, UILook::TEXT_MUTED, TextHorizontalAlignment::Left);
        // AddText turns wrapping off. A description may need several lines in its box of 52, so it
        // wraps and may also shrink below the body size.
        description->SetWrap(true);
        description->SetAutoSize(true, UILook::TEXT_CAPTION - 4.0f, UILook::TEXT_BODY);
        widgets.description = description;

        // The bar on the bottom line, the status to its right.
        RectTransform* track =
            TopRow(world, rowObject, "ProgressBar", ROW_HEIGHT - 20.0f - BAR_HEIGHT, BAR_HEIGHT, ROW_PADDING);
        // Replaces the full width from TopRow with the left part of the row and keeps the vertical
        // offsets. In a row 600 wide the bar runs from 24 to 300.
        track->SetAnchors({0.0f, 1.0f}, {BAR_SHARE, 1.0f});
        track->SetOffsetMin({ROW_PADDING, track->OffsetMin().y});
        track->SetOffsetMax({0.0f, track->OffsetMax().y});
        auto* trackShape = track->GetGameObject().AddComponent<UIShape>();
        trackShape->SetCornerRadius(BAR_HEIGHT * 0.5f);
        trackShape->SetColor(UILook::OUTLINE);
        trackShape->SetRaycastTarget(false);
        GameObject* fillObject = world.CreateObject("Fill");
        fillObject->GetTransform().SetParent(&track->GetGameObject().GetTransform(), false);
        auto* fill = fillObject->AddComponent<RectTransform>();
        // Both anchors start at the left edge and the size delta is zero, so the anchors alone
        // decide the width. Open moves the right one: 0.25 fills a quarter of the track.
        fill->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        fill->SetPivotRaw({0.0f, 0.5f});
        fill->SetSizeDelta({0.0f, 0.0f});
        fill->SetAnchoredPosition({0.0f, 0.0f});
        auto* fillShape = fillObject->AddComponent<UIShape>();
        fillShape->SetCornerRadius(BAR_HEIGHT * 0.5f);
        fillShape->SetColor(UILook::ACCENT);
        fillShape->SetRaycastTarget(false);
        widgets.fill = fill;
        widgets.fillShape = fillShape;

        RectTransform* status = TopRow(world, rowObject, "Status", ROW_HEIGHT - 46.0f, 40.0f, ROW_PADDING);
        // Starts 2 percent of the width after the bar ends: in a row 600 wide it runs from 312 to
        // 576. Its centre is 26 above the row's bottom edge and the bar's is 27, so the two read
        // as one line.
        status->SetAnchors({BAR_SHARE + 0.02f, 1.0f}, {1.0f, 1.0f});
        status->SetOffsetMin({0.0f, status->OffsetMin().y});
        status->SetOffsetMax({-ROW_PADDING, status->OffsetMax().y});
        widgets.status = AddText(*status, TextFace::Body, UILook::TEXT_CAPTION, UILook::TEXT_MUTED,
                                 TextHorizontalAlignment::Right);
        widgets.status->SetAutoSize(true, UILook::TEXT_CAPTION - 6.0f, UILook::TEXT_CAPTION);
    }
}

void AchievementsView::Open(const LocalGameServicesPlatform& provider)
{
    // Built anew on each opening, so the texts follow the current language and the progress is up
    // to date. The widgets are reused.
    const std::vector<AchievementRows::Row> rows = AchievementRows::Build(provider);
    for (size_t i = 0; i < m_rows.size() && i < rows.size(); ++i)
    {
        RowWidgets& widgets = m_rows[i];
        const AchievementRows::Row& row = rows[i];
        // Progress and unlocked state are kept as plain values for Row, which would otherwise have
        // to work them out from anchors and colours.
        widgets.progress = row.progress;
        widgets.unlocked = row.unlocked;
        if (Text* name = widgets.name.Get())
        {
            name->SetText(row.name);
            name->SetColor(row.unlocked ? UILook::GOLD : UILook::TEXT);
        }
        if (Text* description = widgets.description.Get())
        {
            description->SetText(row.description);
        }
        if (Text* status = widgets.status.Get())
        {
            status->SetText(row.status);
            status->SetColor(row.unlocked ? UILook::TEXT : UILook::TEXT_MUTED);
        }
        if (RectTransform* fill = widgets.fill.Get())
        {
            fill->SetAnchorMax({row.progress, 1.0f});
            // At zero progress the fill is switched off instead of being left as a rounded shape
            // without width.
            fill->GetGameObject().SetActive(row.progress > 0.0f);
        }
        if (UIShape* fillShape = widgets.fillShape.Get())
        {
            fillShape->SetColor(row.unlocked ? UILook::SUCCESS : UILook::ACCENT);
        }
        if (GameObject* frame = widgets.unlockedFrame.Get())
        {
            frame->SetActive(row.unlocked);
        }
    }
    GetGameObject().SetActive(true);
    // The panel gets its size before the scroll position is set, so the position applies to the
    // fitted size.
    FitPanel();
    if (ScrollRect* scroll = m_scrollRect.Get())
    {
        // Movement left over from the last visit is stopped first, so it cannot carry the list
        // away from the position set next.
        scroll->StopMovement();
        scroll->SetNormalizedPosition({0.0f, 1.0f});
    }
    if (EventSystem* events = EventSystem::Current(); events && m_closeButton)
    {
        // Close gives this selection up again.
        events->SetSelected(&m_closeButton->GetGameObject());
    }
}

void AchievementsView::Close()
{
    if (!IsOpen())
    {
        return;
    }
    // The selection is cleared only while it is still on the close button, which is about to be
    // hidden; a selection moved elsewhere is left alone.
    if (EventSystem* events = EventSystem::Current();
        events && m_closeButton && events->CurrentSelected() == &m_closeButton->GetGameObject())
    {
        events->SetSelected(nullptr);
    }
    GetGameObject().SetActive(false);
}

bool AchievementsView::IsOpen() const
{
    return GetGameObject().ActiveInHierarchy();
}

bool AchievementsView::HandleBackPressed()
{
    if (!IsOpen())
    {
        // Tells the back button listener that a closed view did not use the press.
        return false;
    }
    Close();
    return true;
}

AchievementsView::RowView AchievementsView::Row(int index) const
{
    RowView view;
    if (index < 0 || index >= RowCount())
    {
        // An index outside the list gives a default RowView instead of an error.
        return view;
    }
    const RowWidgets& widgets = m_rows[static_cast<size_t>(index)];
    // The texts are read back from the widgets, so they are what the row displays, and come out
    // empty if a widget is gone. Before the first Open they hold no achievement texts.
    view.name = widgets.name ? widgets.name->Value() : std::string();
    view.description = widgets.description ? widgets.description->Value() : std::string();
    view.status = widgets.status ? widgets.status->Value() : std::string();
    view.progress = widgets.progress;
    view.unlocked = widgets.unlocked;
    return view;
}

ScrollRect* AchievementsView::GetScrollRect() const
{
    return m_scrollRect.Get();
}

void AchievementsView::FitPanel()
{
    RectTransform* panel = m_panel.Get();
    const RectTransform* parent = panel != nullptr ? panel->ParentRectTransform() : nullptr;
    if (parent == nullptr)
    {
        return;
    }
    // The width stops growing at MAX_PANEL_WIDTH, while the height always takes what the parent
    // has left between the margins.
    const float width = std::min(MAX_PANEL_WIDTH, parent->Width() - 2.0f * PANEL_MARGIN);
    const float height = parent->Height() - 2.0f * PANEL_MARGIN;
    // Update calls this repeatedly, so an unchanged size returns early and leaves the layout
    // alone. Exact comparison works because the same parent size gives the same results.
    if (width == m_fittedWidth && height == m_fittedHeight)
    {
        return;
    }
    m_fittedWidth = width;
    m_fittedHeight = height;
    // A parent smaller than its two margins would give a negative size, so it is held at zero. The
    // values remembered above are the ones before this limit, to match the comparison.
    panel->SetSizeDelta({std::max(width, 0.0f), std::max(height, 0.0f)});
}

void AchievementsView::Update()
{
    // The window may change size while the view is open.
    FitPanel();
}

void AchievementsView::OnDestroy()
{
    // Both handlers captured this view, so they are disconnected before an event could call into a
    // destroyed object.
    m_showConnection.Disconnect();
    m_closeConnection.Disconnect();
}

} // namespace tw
