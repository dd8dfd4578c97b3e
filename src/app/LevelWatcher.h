#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw
{

class World;

// Live reload for authoring (`--level NAME --watch`): watches the level scene's file and every
// template, material, mesh, texture and data asset it reaches, and reloads the scene in the same
// world (so the window and the camera variant stay) when one of them changes on disk. Before
// reloading it loads the changed content once on its own: when that logs a content error or the
// level checker finds a problem, the first one is logged and the running level goes on. Each
// reload and each refusal is one log line.
class LevelWatcher
{
public:
    // How often the files' modification times are read, in real seconds.
    static constexpr float CHECK_INTERVAL = 0.5f;

    explicit LevelWatcher(std::string sceneName);

    // Call once per frame with the frame's real time. Returns true in the frame it reloaded.
    bool Update(World& world, float unscaledDeltaTime);
    // Checks now, whatever the interval; the same result as Update.
    bool CheckNow(World& world);

    // The files the level was built from at the last (re)load, the scene file first.
    const std::vector<std::filesystem::path>& Files() const { return m_files; }

private:
    void CollectFiles();
    // The first content error of loading the scene as it now is on disk; empty when it is sound.
    std::string FirstContentError() const;

    std::string m_sceneName;
    std::vector<std::filesystem::path> m_files;
    std::vector<std::filesystem::file_time_type> m_times;
    float m_sinceCheck = 0.0f;
};

} // namespace tw
