/*
 * Turns JSON text into a Mesh, or logs the reason and returns null. Load reads the whole file and
 * hands it to Parse, which sends an object with a "primitive" key to ParsePrimitive and reads any
 * other object as a vertex list. The two forms treat errors differently: a bad primitive parameter
 * falls back to its default and still gives a mesh, while the first bad array of a vertex list
 * ends the load. PrimitiveParameters remembers each key it was asked for, so leftovers can be
 * reported once the chosen primitive has read its own.
 */
#include "platform/render/MeshLoader.h"

#include "platform/core/Log.h"
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <fstream>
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
    // Flat and nested entries are told apart one by one, so a mix of both passes. With width 3,
    // [0, 0, 0, [1, 2, 3]] gives six numbers, and an empty array gives none and succeeds. On
    // failure `out` may hold the numbers read so far.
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
    // A nested entry adds exactly `width` numbers, so only flat ones can leave a remainder: 7
    // numbers at width 3 fail here. Callers rely on this when they step through the result in
    // whole vectors.
    if (out.size() % width != 0)
    {
        error = Concat("has ", out.size(), " numbers, not a multiple of ", width);
        return false;
    }
    return true;
}

// Reads the parameters of one primitive, each checked as it is taken; whatever is left over in
// the file afterwards was not a parameter of that primitive.
class PrimitiveParameters
{
public:
    // Keeps a reference to `root` and a view of `name`, so both must outlive this object.
    PrimitiveParameters(const nlohmann::json& root, std::string_view name) : m_root(root), m_name(name) {}

    float Length(const char* key, float fallback, bool zeroAllowed = false)
    {
        const nlohmann::json* value = Take(key);
        if (!value)
        {
            return fallback;
        }
        // The checks run on the value as a float, the form the factory gets. A JSON number such as
        // 1e39 is finite as a double but not as a float, and 1e-60 becomes 0 and is refused unless
        // zero is allowed.
        if (!value->is_number() || !std::isfinite(value->get<float>()) || value->get<float>() < 0.0f ||
            (!zeroAllowed && value->get<float>() == 0.0f))
        {
            Log::Error(Concat(m_name, ": \"", key, "\" must be a ", zeroAllowed ? "non-negative" : "positive",
                              " number"));
            return fallback;
        }
        return value->get<float>();
    }
    int Count(const char* key, int fallback)
    {
        const nlohmann::json* value = Take(key);
        if (!value)
        {
            return fallback;
        }
        // Compared as long long before narrowing to int, so 4294967297 is refused instead of
        // wrapping to 1. A number written 8.0 is a float to the JSON library and is refused too.
        if (!value->is_number_integer() || value->get<long long>() < 1 || value->get<long long>() > 1024)
        {
            Log::Error(Concat(m_name, ": \"", key, "\" must be a whole number from 1 to 1024"));
            return fallback;
        }
        return value->get<int>();
    }
    bool Flag(const char* key, bool fallback)
    {
        const nlohmann::json* value = Take(key);
        if (!value)
        {
            return fallback;
        }
        if (!value->is_boolean())
        {
            Log::Error(Concat(m_name, ": \"", key, "\" must be true or false"));
            return fallback;
        }
        return value->get<bool>();
    }
    Vector3 Size(const char* key, const Vector3& fallback)
    {
        const nlohmann::json* value = Take(key);
        if (!value)
        {
            return fallback;
        }
        bool ok = value->is_array() && value->size() == 3;
        // `ok` guards the indexing: nothing is read unless the value is an array of three. One bad
        // component rejects the whole vector, so [2, 0, 1] gives the fallback and not a partly
        // used size.
        for (std::size_t i = 0; ok && i < 3; ++i)
        {
            ok = (*value)[i].is_number() && std::isfinite((*value)[i].get<float>()) &&
                 (*value)[i].get<float>() > 0.0f;
        }
        if (!ok)
        {
            Log::Error(Concat(m_name, ": \"", key, "\" must be 3 positive numbers"));
            return fallback;
        }
        return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
    }
    // Looks without marking the key as taken; the caller must still read it, or ReportUnknown will
    // log it.
    bool Has(const char* key) const { return m_root.contains(key); }
    // Logs every key that no parameter took.
    void ReportUnknown(std::string_view primitive) const
    {
        for (const auto& item : m_root.items())
        {
            // "primitive" is exempt because it picks the shape and is never read through Take.
            if (item.key() != "primitive" &&
                std::find(m_taken.begin(), m_taken.end(), item.key()) == m_taken.end())
            {
                Log::Error(
                    Concat(m_name, ": \"", item.key(), "\" is not a parameter of \"", primitive, "\""));
            }
        }
    }

private:
    const nlohmann::json* Take(const char* key)
    {
        // Recorded even when the key is absent, which does no harm because only keys present in
        // the file are compared with this list. A key set to JSON null is found, so it is reported
        // as a bad value and not treated as missing.
        m_taken.emplace_back(key);
        const auto it = m_root.find(key);
        return it == m_root.end() ? nullptr : &*it;
    }

    const nlohmann::json& m_root;
    std::string_view m_name;
    std::vector<std::string> m_taken;
};

} // namespace

std::shared_ptr<Mesh> MeshLoader::ParsePrimitive(const nlohmann::json& root, std::string_view name)
{
    const auto kind = root.find("primitive");
    if (kind == root.end() || !kind->is_string())
    {
        Log::Error(Concat(name, ": \"primitive\" must be a primitive name"));
        return nullptr;
    }
    const std::string primitive = kind->get<std::string>();
    PrimitiveParameters p(root, name);
    std::shared_ptr<Mesh> mesh;
    if (primitive == "sphere")
    {
        // Naming "segments" at all gives one sphere without levels of detail, even if the value is
        // bad and falls back to 28. The count is read in both cases so that the key is marked as
        // taken.
        const bool fixedDetail = p.Has("segments");
        const float radius = p.Length("radius", 0.5f);
        const int segments = p.Count("segments", MeshFactory::SPHERE_LOD_SEGMENTS[0]);
        mesh = fixedDetail ? MeshFactory::Sphere(radius, segments) : MeshFactory::SphereWithLods(radius);
    }
    else if (primitive == "box")
    {
        mesh = MeshFactory::Box(p.Size("size", Vector3::One()));
    }
    else if (primitive == "capsule" || primitive == "cylinder")
    {
        const float radius = p.Length("radius", 0.5f);
        const float height = p.Length("height", 2.0f);
        const int segments = p.Count("segments", 24);
        mesh = primitive == "capsule" ? MeshFactory::Capsule(radius, height, segments)
                                      : MeshFactory::Cylinder(radius, height, segments);
    }
    else if (primitive == "plane")
    {
        const float width = p.Length("width", 10.0f);
        const float depth = p.Length("depth", 10.0f);
        mesh = MeshFactory::Plane(width, depth, p.Count("subdivisions", 1));
    }
    else if (primitive == "torus")
    {
        const float major = p.Length("majorRadius", 0.5f);
        const float minor = p.Length("minorRadius", 0.1f);
        // Either count alone turns the levels of detail off, and the other keeps its default:
        // "majorSegments": 40 by itself gives a torus of 40 by 12.
        const bool fixedDetail = p.Has("majorSegments") || p.Has("minorSegments");
        const int majorSegments = p.Count("majorSegments", MeshFactory::TORUS_LOD_SEGMENTS[0][0]);
        const int minorSegments = p.Count("minorSegments", MeshFactory::TORUS_LOD_SEGMENTS[0][1]);
        mesh = fixedDetail ? MeshFactory::Torus(major, minor, majorSegments, minorSegments)
                           : MeshFactory::TorusWithLods(major, minor);
    }
    else if (primitive == "tube")
    {
        const float outer = p.Length("outerRadius", 0.5f);
        // The default follows the outer radius so that it stays below it: an outer radius of 0.5
        // gives 0.4, and 0.2 gives 0.16.
        float inner = p.Length("innerRadius", std::min(0.4f, outer * 0.8f), true);
        if (inner >= outer)
        {
            Log::Error(Concat(name, ": \"innerRadius\" must be less than \"outerRadius\""));
            // The wall must have some thickness, so an outer radius of 0.3 with an inner one of
            // 0.4 is logged and built with 0.24.
            inner = outer * 0.8f;
        }
        const float height = p.Length("height", 1.0f);
        mesh = MeshFactory::Tube(outer, inner, height, p.Count("segments", 32));
    }
    else if (primitive == "frustum")
    {
        const float bottom = p.Length("bottomRadius", 0.5f, true);
        const float top = p.Length("topRadius", 0.25f, true);
        const float height = p.Length("height", 1.0f);
        const int segments = p.Count("segments", 32);
        mesh = MeshFactory::Frustum(bottom, top, height, segments, p.Flag("capped", true));
    }
    else if (primitive == "wedge")
    {
        mesh = MeshFactory::Wedge(p.Size("size", Vector3::One()));
    }
    else if (primitive == "quarterPipe")
    {
        const float radius = p.Length("radius", 1.0f);
        const float width = p.Length("width", 1.0f);
        mesh = MeshFactory::QuarterPipe(radius, width, p.Count("segments", 16));
    }
    else
    {
        Log::Error(
            Concat(name, ": unknown primitive \"", primitive,
                   "\" (sphere, box, capsule, cylinder, plane, torus, tube, frustum, wedge, quarterPipe)"));
        return nullptr;
    }
    // Must come after the branch above has read its parameters, since a key not yet taken counts
    // as unknown.
    p.ReportUnknown(primitive);
    mesh->SetName(std::string(name));
    return mesh;
}

std::shared_ptr<Mesh> MeshLoader::Load(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
    {
        Log::Error(Concat(path.string(), ": cannot open file"));
        return nullptr;
    }
    std::stringstream buffer;
    // An empty file is not caught here; Parse refuses it because empty text is not a JSON object.
    buffer << in.rdbuf();
    return Parse(buffer.str(), path.string());
}

std::shared_ptr<Mesh> MeshLoader::Parse(std::string_view text, std::string_view name)
{
    // The last argument turns exceptions off, so broken text comes back as a discarded value,
    // tested next.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        Log::Error(Concat(name, ": not a JSON object"));
        return nullptr;
    }
    // The primitive form wins when both are present; "vertices" beside it is then logged as an
    // unknown parameter.
    if (root.contains("primitive"))
    {
        return ParsePrimitive(root, name);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::string(name));
    std::string error;
    std::vector<float> v, n, t;
    if (!root.contains("vertices") || !Numbers(root["vertices"], 3, v, error))
    {
        // Numbers gives a reason for each failure, so an empty one means that the key is absent.
        Log::Error(Concat(name, ": \"vertices\" ", error.empty() ? "is missing" : error));
        return nullptr;
    }
    // An absent key skips the call and leaves `n` empty, which later asks for computed normals.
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
    // Numbers has made the length a multiple of 3, so i + 2 stays inside the array; the same holds
    // for the normals, and for the UVs in steps of 2.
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
    // Runs once all four arrays are set and before normals are computed from the triangles. An
    // empty string means that no problem was found.
    if (const std::string problem = mesh->Validate(); !problem.empty())
    {
        Log::Error(Concat(name, ": ", problem));
        return nullptr;
    }
    // An empty "normals" array lands here just like a missing one.
    if (mesh->Normals().empty())
    {
        mesh->RecalculateNormals();
    }
    return mesh;
}

} // namespace tw
