/*
 * Polls the modification times of a scene's files and reloads the scene after a change that passes
 * a trial load. The file list comes from walking the scene's JSON and following each string that
 * the asset database can locate. Update throttles the polling and hands over to CheckNow, which
 * compares times, runs the trial, and then either keeps the running level or loads the scene and
 * collects the files again, as its dependencies may have changed.
 */
#include "app/LevelWatcher.h"

#include "level/LevelChecker.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/AssetDatabase.h"

#include <array>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

namespace tw
{

namespace
{

// Asset kinds a scene reaches by catalogue path; JSON kinds are followed for the paths they name.
constexpr std::array<std::string_view, 5> JSON_EXTENSIONS = {".scene.json", ".template.json",
                                                             ".material.json", ".mesh.json", ".asset.json"};
constexpr std::string_view TEXTURE_EXTENSION = ".png";

std::filesystem::file_time_type ModificationTime(const std::filesystem::path& file)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    // A missing or unreadable file gets the minimum time instead of an exception, so deleting a
    // watched file shows up as a change, and so does its return.
    return error ? std::filesystem::file_time_type::min() : time;
}

} // namespace

LevelWatcher::LevelWatcher(std::string sceneName) : m_sceneName(std::move(sceneName))
{
    CollectFiles();
    Log::Info(Concat("live reload: watching ", m_files.size(), " files of ", m_sceneName));
}

void LevelWatcher::CollectFiles()
{
    m_files.clear();
    std::set<std::filesystem::path> seen;
    const AssetDatabase& assets = AssetDatabase::Instance();
    std::vector<nlohmann::json> pending;
    auto visitFile = [&](const std::filesystem::path& file, bool isJson)
    {
        // Assets may share or refer back to one another; visiting each file once keeps the list
        // free of duplicates and ends the walk.
        if (!seen.insert(file).second)
        {
            return;
        }
        m_files.push_back(file);
        if (isJson)
        {
            std::ifstream in(file);
            // Parsing without exceptions yields a discarded value for broken JSON. Such a file is
            // still watched, but nothing it names can be followed.
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (!j.is_discarded())
            {
                pending.push_back(std::move(j));
            }
        }
    };
    if (const auto scene = assets.Locate(Concat("Scenes/", m_sceneName), ".scene.json"))
    {
        visitFile(*scene, true);
    }
    // Every string in the content that names an asset is a dependency; the rest (names, enum
    // members) names nothing and is skipped.
    while (!pending.empty())
    {
        std::vector<nlohmann::json> stack{std::move(pending.back())};
        pending.pop_back();
        while (!stack.empty())
        {
            nlohmann::json node = std::move(stack.back());
            stack.pop_back();
            if (node.is_string())
            {
                const std::string& path = node.get_ref<const std::string&>();
                // A string carries no asset kind, so each extension is tried, and one path may
                // match several files.
                for (std::string_view extension : JSON_EXTENSIONS)
                {
                    if (const auto file = assets.Locate(path, extension))
                    {
                        visitFile(*file, true);
                    }
                }
                if (const auto file = assets.Locate(path, TEXTURE_EXTENSION))
                {
                    visitFile(*file, false);
                }
            }
            else if (node.is_structured())
            {
                for (auto& child : node)
                {
                    stack.push_back(std::move(child));
                }
            }
        }
    }
    // m_times runs parallel to m_files: index i in both means the same file, so the two are always
    // rebuilt together.
    m_times.clear();
    for (const auto& file : m_files)
    {
        m_times.push_back(ModificationTime(file));
    }
}

std::string LevelWatcher::FirstContentError() const
{
    std::string first;
    // The listener is borrowed for the check and passes each message on to the previous one. It
    // captures locals by reference, so it has to be replaced again before this method returns.
    const Log::Listener previous = Log::CurrentListener();
    Log::SetListener(
        [&first, &previous](LogLevel level, std::string_view message)
        {
            if (level == LogLevel::Error && first.empty())
            {
                first = message;
            }
            if (previous)
            {
                previous(level, message);
            }
        });
    const std::vector<LevelProblem> problems = CheckLevelScene(m_sceneName);
    Log::SetListener(previous);
    // A logged error takes precedence; the checker's first problem is used only when nothing was
    // logged as an error.
    if (first.empty() && !problems.empty())
    {
        first = Concat(problems.front().file, ": ", problems.front().object, ": ", problems.front().what);
    }
    return first;
}

bool LevelWatcher::Update(World& world, float unscaledDeltaTime)
{
    m_sinceCheck += unscaledDeltaTime;
    if (m_sinceCheck < CHECK_INTERVAL)
    {
        return false;
    }
    return CheckNow(world);
}

bool LevelWatcher::CheckNow(World& world)
{
    // Reset to zero rather than reduced by the interval, so one 2-second frame causes one check,
    // not four.
    m_sinceCheck = 0.0f;
    const std::filesystem::path* changed = nullptr;
    for (size_t i = 0; i < m_files.size(); ++i)
    {
        const auto time = ModificationTime(m_files[i]);
        if (time != m_times[i])
        {
            // The new time is kept even if the reload is then refused, so a bad edit is reported
            // once and tried again only after another change. The loop runs on to update every
            // changed file, while `changed` keeps the first for the log.
            m_times[i] = time;
            changed = changed != nullptr ? changed : &m_files[i];
        }
    }
    if (changed == nullptr)
    {
        return false;
    }
    // Copied now because CollectFiles clears m_files, which `changed` points into.
    const std::string what = changed->filename().string();
    // Loaded assets are forgotten so that the check and the reload read the files as they are now;
    // the running level keeps the ones it holds.
    AssetDatabase::Instance().Clear();
    const std::string error = FirstContentError();
    if (!error.empty())
    {
        Log::Error(Concat("live reload: ", what, " changed; keeping the running level: ", error));
        return false;
    }
    world.LoadScene(m_sceneName);
    CollectFiles();
    Log::Info(Concat("live reload: ", what, " changed; reloaded ", m_sceneName));
    return true;
}

} // namespace tw
