/*
 * Builds a page that shows the UI's controls, images, shapes, lines, scrolling and fonts side by
 * side, then keeps a clock running on it. Awake makes sure there is a canvas and fills three
 * columns through GalleryBuilder, whose cursor moves down as rows are added. Elements inside a row
 * are placed by hand, relative to that row. Only the clock's text is kept for later, and Update
 * rewrites it from the accumulated time.
 */
#include "platform/ui/UIGallery.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIPolyline.h"
#include "platform/ui/UIShape.h"
#include "platform/ui/style/UILook.h"
#include "platform/ui/text/TextEngine.h"

#include <cmath>
#include <cstdio>

namespace tw
{
namespace
{

// Three columns with a margin on both sides of each take 20 + 3 * 420 = 1280 units across.
constexpr float COLUMN_WIDTH = 400.0f;
constexpr float MARGIN = 20.0f;

struct Language
{
    const char* name;
    const char* line;
};

constexpr Language LANGUAGES[] = {
    {"English", "The quick brown fox jumps over the lazy dog."},
    {"Deutsch", "Zwölf Boxkämpfer jagen Viktor quer über den großen Deich."},
    {"Italiano", "Ogni livello è un piccolo congegno: guida le palline!"},
    {"Español", "¿Cuántas bolas llegarán a la meta antes del final?"},
    {"Português", "Leve as bolas até o gol antes que o tempo acabe."},
    {"Français", "Portez ce vieux whisky au juge blond qui fume."},
    {"简体中文", "把所有的球送进球门，时间不多了！"},
    {"繁體中文", "把所有的球送進球門，時間不多了！"},
    {"日本語", "時間内にすべてのボールをゴールへ運ぼう。"},
    {"한국어", "시간 안에 모든 공을 골대에 넣으세요!"},
    {"Русский", "Съешь же ещё этих мягких французских булок, да выпей чаю."},
};

// These names are looked up through TextEngine::IconCodepoint when the icon row is built.
constexpr const char* ICONS[] = {"pause", "replay",     "settings",   "info",     "lock",
                                 "star",  "arrow_back", "play_arrow", "volume_up"};

// Appends a codepoint as UTF-8.
void AppendUtf8(std::string& out, char32_t cp)
{
    // One byte holds the 7-bit range. Longer forms put the length in the lead byte's high bits and
    // six bits of payload in each byte that follows.
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        // U+00E9 becomes C3 A9: the top bits give 3, the low six give 29 hex.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        // Three bytes carry 16 bits, so this branch serves code points up to U+FFFF. U+20AC
        // becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Builds elements top-down in one column: each Add* places its element at the column's cursor.
class GalleryBuilder
{
public:
    // Only references are kept, so the world and the canvas object must outlive the builder. Awake
    // uses it as a local.
    GalleryBuilder(World& world, GameObject& canvas) : m_world(world), m_canvas(canvas) {}

    void StartColumn(int index)
    {
        // Columns start at x = 20, 440 and 860. The cursor's y starts at -20, because y runs up
        // and the canvas's top edge is 0.
        m_x = MARGIN + static_cast<float>(index) * (COLUMN_WIDTH + MARGIN);
        m_y = -MARGIN;
    }
    // A rectangle hung from the canvas's top-left corner at (x, y) units, size w x h.
    RectTransform* Rect(const std::string& name, float x, float y, float w, float h,
                        GameObject* parent = nullptr)
    {
        // When a parent is given, the position is measured from that parent's top-left corner
        // instead of the canvas's.
        GameObject* go = m_world.CreateObject(name);
        go->GetTransform().SetParent(&(parent ? *parent : m_canvas).GetTransform(), false);
        auto* r = go->AddComponent<RectTransform>();
        // Both anchors sit on one point, so the size delta is the element's actual size.
        // AddButton, AddSlider and AddToggle rely on this when they read SizeDelta() back as width
        // and height.
        r->SetAnchors({0, 1}, {0, 1});
        r->SetPivotRaw({0, 1});
        r->SetSizeDelta({w, h});
        r->SetAnchoredPosition({x, y});
        return r;
    }
    RectTransform* Row(const std::string& name, float h)
    {
        RectTransform* r = Rect(name, m_x, m_y, COLUMN_WIDTH, h);
        // Moves the cursor past the row plus a gap of 10. After a heading of height 30 placed at
        // -20, the next row starts at -60.
        m_y -= h + 10.0f;
        return r;
    }
    Text* AddText(RectTransform* r, const std::string& value, TextFace face, float size, const Color& color,
                  TextHorizontalAlignment h = TextHorizontalAlignment::Left,
                  TextVerticalAlignment v = TextVerticalAlignment::Middle)
    {
        auto* text = r->GetGameObject().AddComponent<Text>();
        text->SetText(value);
        text->SetFace(face);
        text->SetFontSize(size);
        text->SetColor(color);
        text->SetAlignment(h, v);
        // Samples stay on one line. As the text is not a raycast target either, a label lying over
        // a button does not take the pointer from it.
        text->SetWrap(false);
        text->SetRaycastTarget(false);
        return text;
    }
    void Heading(const std::string& title)
    {
        // The title serves both as the object's name and as the text shown.
        AddText(Row(title, 30), title, TextFace::Display, UILook::TEXT_LABEL, UILook::TEXT);
    }
    Image* AddImage(RectTransform* r, const char* sprite, const Color& color,
                    Image::Type type = Image::Type::Simple)
    {
        auto* image = r->GetGameObject().AddComponent<Image>();
        // A null name leaves the image without a sprite, as the background and the horizontal fill
        // want. Otherwise the name is looked up later, and "UIGallery" is what a failed lookup
        // reports as its source file.
        if (sprite)
        {
            image->SetSprite(SpriteRef::Named(sprite, "UIGallery"));
        }
        image->SetColor(color);
        image->SetType(type);
        return image;
    }
    Button* AddButton(RectTransform* r, const std::string& label, Selectable::SelectionState state)
    {
        // The image and the button share one object, while the label is a child of the same size,
        // centred over it.
        AddImage(r, "Button", UILook::PANEL_RAISED, Image::Type::Sliced);
        auto* button = r->GetGameObject().AddComponent<Button>();
        RectTransform* l = Rect(label, 0, 0, r->SizeDelta().x, r->SizeDelta().y, &r->GetGameObject());
        AddText(l, label, TextFace::Display, UILook::TEXT_CAPTION, UILook::TEXT,
                TextHorizontalAlignment::Center);
        // Disabled is a real state, reached by turning interaction off. Highlighted, pressed and
        // selected normally depend on input, so they are forced as previews. Normal needs neither.
        if (state == Selectable::SelectionState::Disabled)
        {
            button->SetInteractable(false);
        }
        else if (state != Selectable::SelectionState::Normal)
        {
            button->SetPreviewState(state);
        }
        return button;
    }
    Slider* AddSlider(RectTransform* r, float value, bool interactable)
    {
        const float w = r->SizeDelta().x, h = r->SizeDelta().y;
        // Centres the 10-unit track vertically. For a row of height 28 its top is at -14 + 5 = -9
        // and its bottom at -19.
        auto* track = Rect("Track", 0, -h * 0.5f + 5, w, 10, &r->GetGameObject());
        auto* trackShape = track->GetGameObject().AddComponent<UIShape>();
        trackShape->SetCornerRadius(5);
        trackShape->SetColor(UILook::OUTLINE);
        auto* area = Rect("FillArea", 0, 0, w, 10, &track->GetGameObject());
        // The zero size is only a start: stretching ties the fill to its area, and the slider then
        // anchors it from the start to the value.
        auto* fill = Rect("Fill", 0, 0, 0, 0, &area->GetGameObject());
        fill->Stretch();
        auto* fillShape = fill->GetGameObject().AddComponent<UIShape>();
        fillShape->SetCornerRadius(5);
        fillShape->SetColor(interactable ? UILook::ACCENT : UILook::DISABLED);
        auto* handle = Rect("Handle", 0, 0, h, h, &area->GetGameObject());
        // Replaces the top-left anchoring that Rect() gave. With a centred pivot and no offset,
        // the handle's middle lies exactly on its anchor point, which the slider moves along the
        // track as the value changes.
        handle->SetAnchors({0, 0.5f}, {0, 0.5f});
        handle->SetPivotRaw({0.5f, 0.5f});
        handle->SetAnchoredPosition({});
        auto* knob = handle->GetGameObject().AddComponent<UIShape>();
        knob->SetShape(UIShape::ShapeType::Circle);
        knob->SetColor(UILook::TEXT);
        auto* slider = r->GetGameObject().AddComponent<Slider>();
        slider->SetTargetGraphic(knob);
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        // The slider keeps its default range of 0 to 1, so the value passed in is also the
        // fraction filled. It is set once the fill and the handle are attached.
        slider->SetValueWithoutNotify(value);
        slider->SetInteractable(interactable);
        return slider;
    }
    Toggle* AddToggle(RectTransform* r, const std::string& label, bool on, bool interactable)
    {
        // In a row of height 40 the 32-unit box leaves 4 above and below. The 20-unit mark is
        // likewise inset by 6 on each side of the box.
        auto* box = Rect("Box", 0, -4, 32, 32, &r->GetGameObject());
        auto* frame = box->GetGameObject().AddComponent<UIShape>();
        frame->SetCornerRadius(8);
        frame->SetColor(UILook::PANEL_RAISED);
        auto* check = Rect("Check", 6, -6, 20, 20, &box->GetGameObject());
        auto* mark = check->GetGameObject().AddComponent<UIShape>();
        mark->SetCornerRadius(5);
        mark->SetColor(interactable ? UILook::ACCENT : UILook::DISABLED);
        // The label starts 12 units to the right of the box and takes the rest of the row's width.
        auto* l = Rect("Label", 44, 0, r->SizeDelta().x - 44, r->SizeDelta().y, &r->GetGameObject());
        AddText(l, label, TextFace::Body, UILook::TEXT_CAPTION,
                interactable ? UILook::TEXT : UILook::DISABLED_TEXT);
        auto* toggle = r->GetGameObject().AddComponent<Toggle>();
        toggle->SetTargetGraphic(frame);
        // Attaching the mark applies the toggle's initial off state and disables it. The next call
        // sets the wanted state and shows the mark again if that is on.
        toggle->SetCheckGraphic(mark);
        toggle->SetIsOnWithoutNotify(on);
        toggle->SetInteractable(interactable);
        return toggle;
    }

    World& m_world;
    GameObject& m_canvas;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

} // namespace

void UIGallery::Awake()
{
    GameObject& root = GetGameObject();
    // The canvas component is added before any element is created, and one already on the object
    // is kept.
    if (!root.GetComponent<Canvas>())
    {
        root.AddComponent<Canvas>();
    }
    GalleryBuilder b(root.GetWorld(), root);
    using State = Selectable::SelectionState;

    // The zero size does not matter once the rectangle is stretched over the canvas. It is not a
    // raycast target, so it does not catch the pointer behind the controls.
    RectTransform* background = b.Rect("Background", 0, 0, 0, 0);
    background->Stretch();
    b.AddImage(background, nullptr, UILook::BACKGROUND)->SetRaycastTarget(false);

    // Column 1: controls in every state, and images.
    b.StartColumn(0);
    b.Heading("Buttons");
    const struct
    {
        const char* label;
        State state;
    } buttons[] = {{"Normal", State::Normal},
                   {"Highlighted", State::Highlighted},
                   {"Pressed", State::Pressed},
                   {"Selected", State::Selected},
                   {"Disabled", State::Disabled}};
    RectTransform* buttonRow = b.Row("ButtonRow1", 56);
    RectTransform* buttonRow2 = b.Row("ButtonRow2", 56);
    for (int i = 0; i < 5; ++i)
    {
        // Three buttons go in the first row and two in the second. The pitch of 134 is a width of
        // 126 plus a gap of 8, so the fourth button (i = 3) starts again at x = 0.
        RectTransform* row = i < 3 ? buttonRow : buttonRow2;
        const float x = static_cast<float>(i < 3 ? i : i - 3) * 134.0f;
        b.AddButton(b.Rect(buttons[i].label, x, 0, 126, 56, &row->GetGameObject()), buttons[i].label,
                    buttons[i].state);
    }
    b.Heading("Toggles");
    RectTransform* toggles = b.Row("Toggles", 40);
    b.AddToggle(b.Rect("On", 0, 0, 130, 40, &toggles->GetGameObject()), "On", true, true);
    b.AddToggle(b.Rect("Off", 134, 0, 130, 40, &toggles->GetGameObject()), "Off", false, true);
    // On as well as disabled, so that the mark is visible and shows the disabled colour.
    b.AddToggle(b.Rect("Disabled", 268, 0, 130, 40, &toggles->GetGameObject()), "Disabled", true, false);
    b.Heading("Sliders");
    b.AddSlider(b.Row("Slider20", 28), 0.2f, true);
    b.AddSlider(b.Row("Slider70", 28), 0.7f, true);
    b.AddSlider(b.Row("SliderDisabled", 28), 0.5f, false);
    b.Heading("Images");
    RectTransform* images = b.Row("Images", 96);
    b.AddImage(b.Rect("Panel", 0, 0, 180, 96, &images->GetGameObject()), "Panel", UILook::PANEL,
               Image::Type::Sliced);
    // The same sprite as the large panel at a much smaller size, to compare how the sliced borders
    // hold up.
    b.AddImage(b.Rect("PanelSmall", 190, 0, 60, 48, &images->GetGameObject()), "Panel", UILook::PANEL_RAISED,
               Image::Type::Sliced);
    b.AddImage(b.Rect("Lock", 260, 0, 64, 64, &images->GetGameObject()), "Lock", UILook::TEXT);
    // The rectangle is deliberately not square, which gives the preserved aspect ratio something
    // to act on.
    b.AddImage(b.Rect("Wide", 330, 0, 70, 96, &images->GetGameObject()), "Star", UILook::GOLD)
        ->SetPreserveAspect(true);
    RectTransform* medals = b.Row("Medals", 64);
    const char* medalSprites[] = {"MedalBronze", "MedalSilver", "MedalGold",
                                  "MedalEmpty",  "RedButton",   "BlueButton"};
    for (int i = 0; i < 6; ++i)
    {
        b.AddImage(
            b.Rect(medalSprites[i], static_cast<float>(i) * 68.0f, 0, 64, 64, &medals->GetGameObject()),
            medalSprites[i], Color::White());
    }
    RectTransform* missing = b.Row("MissingSprite", 40);
    // Asks for a name meant to be absent, to show the placeholder. Resolving an absent name also
    // logs an error, so one from this object is expected.
    b.AddImage(b.Rect("Placeholder", 0, 0, 40, 40, &missing->GetGameObject()), "NotInTheAtlas",
               Color::White());
    b.AddText(b.Rect("Caption", 50, 0, 340, 40, &missing->GetGameObject()), "A sprite the atlas lacks",
              TextFace::Body, UILook::TEXT_CAPTION, UILook::TEXT_MUTED);

    // Column 2: fills, shapes, lines and a scroll view.
    b.StartColumn(1);
    b.Heading("Fills");
    RectTransform* fills = b.Row("Fills", 80);
    const float amounts[] = {0.3f, 0.75f};
    for (int i = 0; i < 2; ++i)
    {
        // The two dials are 80 wide at x = 0 and 90. They end at 170, leaving the space from 190
        // on for the straight fills.
        Image* radial =
            b.AddImage(b.Rect("Radial", static_cast<float>(i) * 90.0f, 0, 80, 80, &fills->GetGameObject()),
                       "Circle", i == 0 ? UILook::ACCENT : UILook::GOLD, Image::Type::Filled);
        radial->SetFillMethod(Image::FillMethod::Radial360);
        radial->SetFillOrigin(2);
        radial->SetFillAmount(amounts[i]);
    }
    Image* horizontal = b.AddImage(b.Rect("Horizontal", 190, -10, 200, 24, &fills->GetGameObject()), nullptr,
                                   UILook::SUCCESS, Image::Type::Filled);
    horizontal->SetFillAmount(0.6f);
    // Starts 10 units below the horizontal bar, which ends at -34, and ends at -74 inside the
    // row's 80.
    Image* vertical = b.AddImage(b.Rect("Vertical", 190, -44, 200, 30, &fills->GetGameObject()), "Pill",
                                 UILook::RED, Image::Type::Filled);
    vertical->SetFillMethod(Image::FillMethod::Vertical);
    vertical->SetFillAmount(0.5f);
    b.Heading("Shapes");
    RectTransform* shapes = b.Row("Shapes", 90);
    auto* rounded =
        b.Rect("Rounded", 0, 0, 120, 90, &shapes->GetGameObject())->GetGameObject().AddComponent<UIShape>();
    rounded->SetCornerRadius(UILook::CORNER_RADIUS);
    rounded->SetColor(UILook::PANEL);
    auto* outline =
        b.Rect("Outline", 130, 0, 120, 90, &shapes->GetGameObject())->GetGameObject().AddComponent<UIShape>();
    outline->SetCornerRadius(UILook::CORNER_RADIUS);
    outline->SetBorderWidth(4);
    outline->SetColor(UILook::OUTLINE);
    auto* circle =
        b.Rect("Circle", 260, 0, 64, 90, &shapes->GetGameObject())->GetGameObject().AddComponent<UIShape>();
    circle->SetShape(UIShape::ShapeType::Circle);
    circle->SetColor(UILook::BLUE);
    auto* ring =
        b.Rect("Ring", 330, 0, 64, 90, &shapes->GetGameObject())->GetGameObject().AddComponent<UIShape>();
    ring->SetShape(UIShape::ShapeType::Circle);
    ring->SetBorderWidth(8);
    ring->SetColor(UILook::GOLD);
    b.Heading("Lines");
    RectTransform* lines = b.Row("Lines", 70);
    auto* polyline = lines->GetGameObject().AddComponent<UIPolyline>();
    std::vector<Vector2> points;
    for (int i = 0; i <= 8; ++i)
    {
        // Nine points make a zigzag from x = 20 to x = 380, with even points low at -55 and odd
        // ones high at -15. That stays inside the 400 x 70 row with room for the line's width.
        points.push_back({20.0f + static_cast<float>(i) * 45.0f, i % 2 == 0 ? -55.0f : -15.0f});
    }
    polyline->SetPoints(points);
    polyline->SetLineWidth(6);
    polyline->SetColor(UILook::TEXT_MUTED);
    b.Heading("Scroll view");
    RectTransform* view = b.Row("ScrollView", 170);
    b.AddImage(view, "Panel", UILook::PANEL, Image::Type::Sliced);
    // The mask sits on the view itself, so the list below, a child of the view, is cut off inside
    // the panel's edge.
    view->GetGameObject().AddComponent<RectMask>()->SetPadding({6, 6, 6, 6});
    // Twelve items at a pitch of 44 plus 8 at the top make 536 units, well over the view's 170, so
    // there is something to scroll. The count here must match the loop below.
    RectTransform* content = b.Rect("Content", 0, 0, COLUMN_WIDTH, 12 * 44.0f + 8.0f, &view->GetGameObject());
    for (int i = 0; i < 12; ++i)
    {
        // Each item is 38 high with a gap of 6. The first starts at -8 and the last at -492,
        // ending at -530, within the content's height.
        RectTransform* item = b.Rect("Item", 10, -8.0f - static_cast<float>(i) * 44.0f, COLUMN_WIDTH - 20, 38,
                                     &content->GetGameObject());
        b.AddButton(item, "Level " + std::to_string(i + 1), State::Normal);
    }
    auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    // The content is exactly as wide as the view, so only vertical scrolling is useful.
    scroll->SetHorizontal(false);

    // Column 3: the font stack in the eleven languages, the icons and a running clock.
    b.StartColumn(2);
    b.Heading("Display · Comfortaa");
    // The upper limit equals the fixed size given, so auto-size can only shrink the sample to fit
    // its row.
    b.AddText(b.Row("DisplaySample", 44), "Tumbleworks 0123456789", TextFace::Display, UILook::TEXT_TITLE,
              UILook::TEXT)
        ->SetAutoSize(true, 16.0f, UILook::TEXT_TITLE);
    b.Heading("Body · eleven languages");
    for (const Language& language : LANGUAGES)
    {
        // Lines differ greatly in length, so each may shrink from 17 down to 10 units to fit the
        // column without wrapping.
        Text* line = b.AddText(b.Row(language.name, 22), language.line, TextFace::Body, 17.0f, UILook::TEXT);
        line->SetAutoSize(true, 10.0f, 17.0f);
    }
    b.Heading("Icons");
    std::string icons;
    for (const char* icon : ICONS)
    {
        // A code point of 0 means the name is unknown. A question mark takes its place, so the gap
        // shows on the page.
        const char32_t cp = TextEngine::IconCodepoint(icon);
        AppendUtf8(icons, cp != 0 ? cp : U'?');
        icons += ' ';
    }
    b.AddText(b.Row("Icons", 48), icons, TextFace::Icon, 40.0f, UILook::TEXT)->SetAutoSize(true, 16.0f, 40.0f);
    b.Heading("Clock");
    // Kept in a member so that Update can reach the text. The initial string has the same layout
    // of digits that Update writes.
    m_clock =
        b.AddText(b.Row("Clock", 48), "00:00.00", TextFace::Display, UILook::TEXT_HEADING, UILook::GOLD);
}

void UIGallery::Update()
{
    Text* clock = m_clock.Get();
    // Without a clock text there is nothing to show, and the elapsed time does not advance either.
    if (!clock)
    {
        return;
    }
    m_elapsed += Time::UnscaledDeltaTime();
    // At 75.5 seconds this is 7550, which splits into 1 minute (7550 / 6000), 15 seconds (75 % 60)
    // and 50 hundredths: "01:15.50". Minutes wrap to 00 after 99, so each part keeps to two
    // digits.
    const int hundredths = static_cast<int>(m_elapsed * 100.0f);
    const int written = std::snprintf(m_clockText, sizeof(m_clockText), "%02d:%02d.%02d",
                                      (hundredths / 6000) % 100, (hundredths / 100) % 60, hundredths % 100);
    if (written > 0)
    {
        // The view covers just the characters written into the member buffer, so no temporary
        // string is built. SetText ignores an equal string, so a frame within the same hundredth
        // causes no new layout.
        clock->SetText(std::string_view(m_clockText, static_cast<std::size_t>(written)));
    }
}

} // namespace tw
