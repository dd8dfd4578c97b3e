/*
 * Holds the generated-style catalogues of scenes, resources, layers, tags and input axes to their
 * exact contents and order. Scenes are looked up by name and yield a build index. Resources form a
 * tree of folders that can be listed for one folder or with everything below it, filtered by kind
 * or by data class. Layers carry a number and a bit mask that must agree with each other. Changing
 * a catalogue usually means changing the expected lists and counts here as well.
 */
#include "game/SRInput.h"
#include "game/SRLayerMask.h"
#include "game/SRLayers.h"
#include "game/SRResources.h"
#include "game/SRScenes.h"
#include "game/SRTags.h"

#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// Reduces entries to their names, so that a failed comparison prints readable lists and order
// counts as well as content.
std::vector<std::string> Names(const std::vector<ResourceEntry>& entries)
{
    std::vector<std::string> names;
    for (const ResourceEntry& entry : entries)
    {
        names.emplace_back(entry.Name());
    }
    return names;
}

std::vector<std::string> Names(std::span<const ResourceEntry> entries)
{
    // The copy into a vector selects the other overload by exact match. Passing the span on as it
    // is would call this function again without end.
    return Names(std::vector<ResourceEntry>(entries.begin(), entries.end()));
}

TEST(SRScenes, SceneIndexFromNameFindsExactNamesAndFallsBackToTheBootScene)
{
    struct Case
    {
        std::string_view name;
        int index;
    };
    // The picks sit on the seams between groups, where a missing or added scene shows up as a
    // shift: "L10_05" at 59 is followed by "Z01_L01" at 60, and "A_27" at 87 by "NewARUpdate_01"
    // at 88.
    const Case cases[] = {
        {"Systems", 0},
        {"L01_01", 1},
        {"L10_05", 59},
        {"Z01_L01", 60},
        {"A_01", 61},
        {"A_27", 87},
        {"NewARUpdate_01", 88},
        {"NewARUpdate_15", 102},
        {"NewARUpdate_GR01", 103},
        {"NewARUpdate_GR03", 105},
        // Not in the list: the boot scene's index.
        {"NoSuchScene", 0},
        {"", 0},
        {"z01_l01", 0},
        {"Z01_L01 ", 0},
        {"Spare_01", 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SRScenes::SceneIndexFromName(c.name), c.index) << "scene \"" << c.name << "\"";
    }
    // Fails the build rather than the run, and keeps the lookup constexpr, since a static_assert
    // accepts nothing else.
    static_assert(SRScenes::SceneIndexFromName("Z01_L01") == 60, "usable at compile time");
}

TEST(SceneList, LastExactMatchWinsAndTheFirstEntryIsTheFallback)
{
    // A list whose first entry is not index 0 shows that the fallback is the first entry's index.
    const std::array<SceneEntry, 4> scenes = {{{"Boot", 7}, {"Twin", 8}, {"Other", 9}, {"Twin", 10}}};
    // "Twin" is listed with 8 and with 10, so a search that stopped at the first match would
    // return 8.
    EXPECT_EQ(SceneList::BuildIndexFromName(scenes, "Twin"), 10);
    EXPECT_EQ(SceneList::BuildIndexFromName(scenes, "Other"), 9);
    EXPECT_EQ(SceneList::BuildIndexFromName(scenes, "Missing"), 7);
    // An empty list has no first entry to fall back on, so the answer is -1, which cannot be
    // mistaken for a build index.
    EXPECT_EQ(SceneList::BuildIndexFromName({}, "Boot"), -1);
}

TEST(SRScenes, Holds106GameScenesAndTheGalleryAtTheirBuildIndices)
{
    // Stops the test on a wrong size, because the loops below index the list at fixed positions up
    // to 102.
    ASSERT_EQ(SRScenes::Entries().size(), 107u);
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < SRScenes::Entries().size(); ++i)
    {
        const SceneEntry& scene = SRScenes::Entries()[i];
        // Position and build index have to be the same number, because code that walks the list by
        // position also hands out the stored index.
        EXPECT_EQ(scene.BuildIndex(), static_cast<int>(i));
        // insert reports false in second when the name is already present. A duplicate matters
        // because the last match wins, which would leave the earlier scene out of reach by name.
        EXPECT_TRUE(names.insert(scene.Name()).second) << "duplicate scene " << scene.Name();
    }
    EXPECT_EQ(SRScenes::Systems().BuildIndex(), 0);
    EXPECT_EQ(SRScenes::Z01_L01().BuildIndex(), 60);
    // "A_01" sits at 60 + 1 = 61 and "A_27" at 60 + 27 = 87. Numbers below 10 are padded to two
    // digits, hence the two prefixes.
    for (int i = 1; i <= 27; ++i)
    {
        const std::string name = (i < 10 ? "A_0" : "A_") + std::to_string(i);
        EXPECT_EQ(SRScenes::Entries()[60 + i].Name(), name);
    }
    // Continues where the previous group ends: i = 1 gives 88 and i = 15 gives 102, leaving 103
    // for the first "GR" scene.
    for (int i = 1; i <= 15; ++i)
    {
        const std::string name = (i < 10 ? "NewARUpdate_0" : "NewARUpdate_") + std::to_string(i);
        EXPECT_EQ(SRScenes::Entries()[87 + i].Name(), name);
    }
    EXPECT_EQ(SRScenes::NewARUpdate_GR01().BuildIndex(), 103);
    EXPECT_EQ(SRScenes::NewARUpdate_GR03().BuildIndex(), 105);
    EXPECT_EQ(SRScenes::UIGallery().BuildIndex(), 106) << "the development gallery follows the game's scenes";
}

TEST(SRResources, GameplayContentsOfTheAreaKindAreTheSeventeenAreasInCatalogueOrder)
{
    // The order follows the catalogue, not the area numbers, and is compared as it stands, so
    // sorting the catalogue by name would fail this test.
    const std::vector<std::string> expected = {"Area04", "Area12", "Area11", "Area15", "Area06", "Area14",
                                               "Area17", "Area05", "Area13", "Area16", "Area09", "Area10",
                                               "Area01", "Area03", "Area08", "Area07", "Area02"};
    // A string filters by data class, while an AssetKind filters by kind and takes in data assets
    // whatever their class.
    const std::vector<ResourceEntry> areas = SRResources::Gameplay::GetContents("LevelAreaData");
    EXPECT_EQ(Names(areas), expected);
    // Stops here on a wrong size, since front() and back() below must not be called on an empty
    // vector.
    ASSERT_EQ(areas.size(), 17u);
    EXPECT_EQ(areas.front(), SRResources::Gameplay::Area04());
    EXPECT_EQ(areas.back().Path(), "Gameplay/Area02");

    // DataAsset keeps every class; the folder holds nothing else, and nothing of other kinds.
    EXPECT_EQ(Names(SRResources::Gameplay::GetContents(AssetKind::DataAsset)), expected);
    EXPECT_TRUE(SRResources::Gameplay::GetContents(AssetKind::Template).empty());
    // GetContents stays in the folder; level and scene data live below it.
    EXPECT_TRUE(SRResources::Gameplay::GetContents("LevelData").empty());
    EXPECT_TRUE(SRResources::Gameplay::GetContents("NoSuchClass").empty());
}

TEST(SRResources, RecursiveContentsReachEveryFolderBelow)
{
    EXPECT_EQ(SRResources::Gameplay::GetContentsRecursive("LevelAreaData").size(), 17u);
    EXPECT_EQ(SRResources::Gameplay::GetContentsRecursive("LevelData").size(), 102u);
    EXPECT_EQ(SRResources::Gameplay::GetContentsRecursive("SceneData").size(), 111u);
    // The three classes add up to the whole, 17 + 102 + 111 = 230, so a data asset of a fourth
    // class anywhere below the folder would break the sum.
    EXPECT_EQ(SRResources::Gameplay::GetContentsRecursive(AssetKind::DataAsset).size(), 17u + 102u + 111u);
    // Starting one folder lower finds the same 102 levels, so none of them is stored elsewhere
    // under Gameplay.
    EXPECT_EQ(SRResources::Gameplay::LevelData::GetContentsRecursive("LevelData").size(), 102u);

    // Own entries come first, then the sub-folders'.
    const auto recursive = SRResources::Gameplay::EntriesRecursive();
    // Guards the call to first(17), which is undefined on a shorter span.
    ASSERT_GE(recursive.size(), 17u);
    EXPECT_EQ(Names(recursive.first(17)), Names(SRResources::Gameplay::Entries()));
    const auto templates = SRResources::Templates::GetContentsRecursive(AssetKind::Template);
    ASSERT_GE(templates.size(), 12u);
    // Templates has nine entries of its own, at positions 0 to 8. Position 9 is therefore the
    // first entry of the first sub-folder, Audio, and proves that own entries come before nested
    // ones.
    EXPECT_EQ(templates[9], SRResources::Templates::Audio::AudioManager());
}

TEST(SRResources, AccessorsReturnTheirEntriesWithPathsAndKinds)
{
    // The class is filled in for data assets only; the cases of other kinds expect an empty string
    // there.
    struct Case
    {
        ResourceEntry entry;
        std::string_view name;
        std::string_view path;
        AssetKind kind;
        std::string_view dataAssetClass;
    };
    using R = SRResources;
    // A C++ identifier cannot hold a space, so an accessor such as AR_Default_Plane has
    // underscores where the entry's name and path keep the spaces. The level cases take the first
    // and the last of the 102 levels, which lie in Area1 and Area17.
    const Case cases[] = {
        {R::Gameplay::Area04(), "Area04", "Gameplay/Area04", AssetKind::DataAsset, "LevelAreaData"},
        {R::Gameplay::LevelData::Area1::Level1Data(), "Level1Data", "Gameplay/LevelData/Area1/Level1Data",
         AssetKind::DataAsset, "LevelData"},
        {R::Gameplay::LevelData::Area17::Level102Data(), "Level102Data",
         "Gameplay/LevelData/Area17/Level102Data", AssetKind::DataAsset, "LevelData"},
        {R::Gameplay::SceneData::Z01_L01(), "Z01_L01", "Gameplay/SceneData/Z01_L01", AssetKind::DataAsset,
         "SceneData"},
        {R::Materials::RedInteractive(), "RedInteractive", "Materials/RedInteractive", AssetKind::Material,
         ""},
        {R::Templates::Ball(), "Ball", "Templates/Ball", AssetKind::Template, ""},
        {R::Templates::Audio::PlaylistController(), "PlaylistController",
         "Templates/Audio/PlaylistController", AssetKind::Template, ""},
        {R::AR::AR_Default_Plane(), "AR Default Plane", "AR/AR Default Plane", AssetKind::Template, ""},
        {R::AR::MarkerPlane_1(), "MarkerPlane 1", "AR/MarkerPlane 1", AssetKind::Material, ""},
        {R::AR::ARSetupData(), "ARSetupData", "AR/ARSetupData", AssetKind::DataAsset, "ARSetupData"},
        {R::AR::LightEstimationLimits(), "LightEstimationLimits", "AR/LightEstimationLimits",
         AssetKind::DataAsset, "LightEstimationLimitsData"},
        {R::Localisation::English(), "English", "Localisation/English", AssetKind::Terms, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.entry.Name(), c.name);
        EXPECT_EQ(c.entry.Path(), c.path) << c.name;
        EXPECT_EQ(c.entry.Kind(), c.kind) << c.name;
        EXPECT_EQ(c.entry.DataAssetClass(), c.dataAssetClass) << c.name;
    }
}

TEST(SRResources, FoldersListTheirEntriesInCatalogueOrder)
{
    // Entries lists the folder alone: the Audio entries checked next are absent from this list.
    // Compare the recursive forms, which append them.
    EXPECT_EQ(
        Names(SRResources::Templates::Entries()),
        (std::vector<std::string>{"Ball", "VolbrinkMovie", "RatingPrompt", "BounceBallParticles", "Decal",
                                  "InputManager", "iPhoneXDebugGuide", "TutorialCamera", "UI"}));
    EXPECT_EQ(Names(SRResources::Templates::Audio::Entries()),
              (std::vector<std::string>{"AudioManager", "PlaylistController", "DynamicSoundGroupCreator"}));
    EXPECT_EQ(Names(SRResources::Materials::Entries()),
              (std::vector<std::string>{"RedInteractiveActive", "BlueInteractiveActive", "RedInteractive",
                                        "AntiGravityMaterial", "BlueInteractive", "Decal"}));
    EXPECT_EQ(
        Names(SRResources::AR::Entries()),
        (std::vector<std::string>{"ARPlane", "ARSetupData", "ARFloor", "AR Default Plane", "MarkerPlane 1",
                                  "ARSurfaceMarker", "ARRefPoint", "LightEstimationLimits", "ARComponents",
                                  "ARShadowPlane", "MarkerPlane", "AR Default Point Cloud"}));
    // The kind filter keeps catalogue order, so the names are compared in that order and not
    // sorted.
    EXPECT_EQ(Names(SRResources::Music::GetContents(AssetKind::AudioClip)),
              (std::vector<std::string>{"GoldRun", "Boss", "UI", "SecondTwo", "FirstTwo"}));
    EXPECT_EQ(Names(SRResources::Templates::Audio::SoundGroups::GetContents(AssetKind::SoundGroup)),
              (std::vector<std::string>{"Flipper", "ElementSlideBack", "SpeedUpPortal", "FanSwoop",
                                        "ElementRotate", "GravityPortal", "BallOnFrictionPad", "Cannon",
                                        "Magnet", "ElementRotateBack", "Portal", "ElementSlide"}));
    // Level folders list by level number, not by name ("Level10Data" would sort before "Level7Data").
    EXPECT_EQ(Names(SRResources::Gameplay::LevelData::Area2::Entries()),
              (std::vector<std::string>{"Level7Data", "Level8Data", "Level9Data", "Level10Data",
                                        "Level11Data", "Level12Data"}));
    // PATH is the folder part of its entries' paths, without a trailing slash: "Level7Data" in
    // this folder would follow after a "/".
    EXPECT_EQ(SRResources::Gameplay::LevelData::Area2::PATH, "Gameplay/LevelData/Area2");
}

TEST(SRLayers, AccessorsGoByListPositionAndEntriesCarryTheNumber)
{
    ASSERT_EQ(SRLayers::Entries().size(), 14u);
    // Compares addresses, not values, so the accessor has to refer to the element in the list
    // itself. The position is 11 while the layer number is 14: numbers have gaps, so one must not
    // be used in place of the other.
    EXPECT_EQ(&SRLayers::BallGoal(), &SRLayers::Entries()[11]);
    EXPECT_EQ(SRLayers::BallGoal().Name(), "BallGoal");
    EXPECT_EQ(SRLayers::BallGoal().Number(), 14);
    // Ties two separately written definitions together: the mask computed from the entry and the
    // constant, both with bit 14 set.
    EXPECT_EQ(SRLayers::BallGoal().Mask(), SRLayerMask::BallGoal);

    struct Case
    {
        LayerEntry layer;
        std::uint32_t mask;
        int number;
    };
    const Case cases[] = {
        {SRLayers::Default(), SRLayerMask::Default, 0},
        {SRLayers::Ignore_Raycast(), SRLayerMask::Ignore_Raycast, 2},
        {SRLayers::Water(), SRLayerMask::Water, 4},
        {SRLayers::Ball(), SRLayerMask::Ball, 9},
        {SRLayers::Clickable(), SRLayerMask::Clickable, 13},
        {SRLayers::TutorialRenderToTexture(), SRLayerMask::TutorialRenderToTexture, 16},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.layer.Number(), c.number) << c.layer.Name();
        // A mask has the one bit of its layer number set; Ball with number 9 gives 1 << 9 = 512.
        // The shift is done on an unsigned 32-bit value to match the type of the masks.
        EXPECT_EQ(c.mask, std::uint32_t{1} << c.number) << c.layer.Name();
    }
    // The accessor is spelled with an underscore, but the name that a lookup has to use contains a
    // space.
    EXPECT_EQ(SRLayers::Ignore_Raycast().Name(), "Ignore Raycast");
    // All sets the full 32 bits, including those of numbers that no listed layer uses.
    EXPECT_EQ(SRLayerMask::All, 0xffffffffu);
    EXPECT_EQ(SRLayerMask::None, 0u);
}

TEST(SRTags, ListsTheSevenTagsInOrder)
{
    const std::vector<std::string_view> expected = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                                    "MainCamera", "Player",  "GameController"};
    // The span is copied into a vector because the two containers have no common comparison; the
    // copy holds views of the tag texts.
    EXPECT_EQ(std::vector<std::string_view>(SRTags::Entries().begin(), SRTags::Entries().end()), expected);
    EXPECT_EQ(SRTags::GameController(), "GameController");
    EXPECT_EQ(SRTags::MainCamera(), "MainCamera");
}

TEST(SRInput, TwentyAnalogueAxesPerJoystick)
{
    EXPECT_EQ(SRInput::NUM_ANALOG_AXES_PER_JOYSTICK, 20);
    // The literal 20 is safe to multiply by here, as the line above has just tied it to the
    // constant. The list holds the axes of the joysticks together, starting with the first one.
    ASSERT_EQ(SRInput::AnalogAxes().size(), static_cast<std::size_t>(SRInput::NUM_JOYSTICKS * 20));
    EXPECT_EQ(SRInput::AnalogAxes().front(), "joystick_1_analog_0");
    EXPECT_EQ(SRInput::AnalogAxis(1, 19), "joystick_1_analog_19");
    EXPECT_EQ(SRInput::AnalogAxis(2, 0), "joystick_2_analog_0");
    // Joysticks count from 1 and axes from 0, so the last joystick with axis 19 must be the end of
    // the list.
    EXPECT_EQ(SRInput::AnalogAxis(SRInput::NUM_JOYSTICKS, 19), SRInput::AnalogAxes().back());
    // Out-of-range input gives an empty name. Joystick 0 is refused because counting starts at 1,
    // and axis 20 of joystick 1 does not run on into the axes of joystick 2.
    EXPECT_EQ(SRInput::AnalogAxis(0, 0), "");
    EXPECT_EQ(SRInput::AnalogAxis(1, 20), "");
    EXPECT_EQ(SRInput::AnalogAxis(SRInput::NUM_JOYSTICKS + 1, 0), "");
}

} // namespace
} // namespace tw
