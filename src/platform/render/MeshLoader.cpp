#include "platform/render/MeshLoader.h"

#include "platform/core/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tw
{
namespace
{

// Flattens [[a, b], [c, d]] or [a, b, c, d] into numbers; false with a reason when malformed.
bool Numbers(const nlohmann::json& j, std::size_t width, std::vector<float>& out, std::string& error)
{
    if (!j.is_array())
    {
        error = "is not an array";
        return false;
    }
    for (const auto& item : j)
    {
        if (item.is_number())
        {
            out.push_back(item.get<float>());
        }
        else if (item.is_array() && item.size() == width)
        {
            for (const auto& v : item)
            {
                if (!v.is_number())
                {
                    error = "holds a non-number";
                    return false;
                }
                out.push_back(v.get<float>());
            }
        }
        else
        {
            error = Concat("holds an entry that is neither a number nor ", width, " numbers");
            return false;
        }
    }
    if (out.size() % width != 0)
    {
        error = Concat("has ", out.size(), " numbers, not a multiple of ", width);
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<Mesh> MeshLoader::Load(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
    {
        Log::Error(Concat(path.string(), ": cannot open file"));
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path.string());
}

std::shared_ptr<Mesh> MeshLoader::Parse(std::string_view text, std::string_view name)
{
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        Log::Error(Concat(name, ": not a JSON object"));
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::string(name));
    std::string error;
    std::vector<float> v, n, t;
    if (!root.contains("vertices") || !Numbers(root["vertices"], 3, v, error))
    {
        Log::Error(Concat(name, ": \"vertices\" ", error.empty() ? "is missing" : error));
        return nullptr;
    }
    if (root.contains("normals") && !Numbers(root["normals"], 3, n, error))
    {
        Log::Error(Concat(name, ": \"normals\" ", error));
        return nullptr;
    }
    if (root.contains("uvs") && !Numbers(root["uvs"], 2, t, error))
    {
        Log::Error(Concat(name, ": \"uvs\" ", error));
        return nullptr;
    }
    std::vector<std::uint32_t> indices;
    if (!root.contains("indices") || !root["indices"].is_array())
    {
        Log::Error(Concat(name, ": \"indices\" is missing or not an array"));
        return nullptr;
    }
    for (const auto& i : root["indices"])
    {
        if (!i.is_number_integer() || i.get<long long>() < 0)
        {
            Log::Error(Concat(name, ": \"indices\" holds something other than a non-negative integer"));
            return nullptr;
        }
        indices.push_back(static_cast<std::uint32_t>(i.get<long long>()));
    }
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    for (std::size_t i = 0; i < v.size(); i += 3)
    {
        vertices.emplace_back(v[i], v[i + 1], v[i + 2]);
    }
    for (std::size_t i = 0; i < n.size(); i += 3)
    {
        normals.emplace_back(n[i], n[i + 1], n[i + 2]);
    }
    for (std::size_t i = 0; i < t.size(); i += 2)
    {
        uvs.emplace_back(t[i], t[i + 1]);
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    if (const std::string problem = mesh->Validate(); !problem.empty())
    {
        Log::Error(Concat(name, ": ", problem));
        return nullptr;
    }
    if (mesh->Normals().empty())
    {
        mesh->RecalculateNormals();
    }
    return mesh;
}

} // namespace tw
