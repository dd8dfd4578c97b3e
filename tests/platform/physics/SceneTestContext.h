#pragma once

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace tw::test
{

// A world with a physics system whose objects come from scene JSON, as levels build them, and a
// private asset root for the files a test writes. Restores the asset database on destruction.
class SceneTestContext : public ::testing::Test
{
protected:
    SceneTestContext()
    {
        RegisterPhysicsTypes();
        RenderAssets::RegisterLoaders(AssetDatabase::Instance());
        m_savedRoots = AssetDatabase::Instance().Roots();
        AssetDatabase::Instance().SetRoots({assets.Path()});
        AssetDatabase::Instance().Clear();
    }
    ~SceneTestContext() override
    {
        AssetDatabase::Instance().SetRoots(m_savedRoots);
        AssetDatabase::Instance().Clear();
    }

    void WriteAsset(const std::string& path, const std::string& text)
    {
        const std::filesystem::path file = assets.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Builds the objects of `{"objects": [...]}` into the world.
    void Load(const std::string& objects)
    {
        SceneLoader::BuildObjects(world, nlohmann::json::parse(objects), "test.scene.json");
    }

    void Run(float seconds)
    {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            world.Step(1.0f / 60.0f);
        }
    }

    TempDir assets;
    World world;
    PhysicsSystem physics{world};

private:
    std::vector<std::filesystem::path> m_savedRoots;
};

} // namespace tw::test
