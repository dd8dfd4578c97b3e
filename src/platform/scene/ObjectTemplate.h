#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tw
{

// A parsed template file: one root object description, instantiated by SceneLoader.
struct ObjectTemplate
{
    std::string path;
    nlohmann::json root;
};

} // namespace tw
