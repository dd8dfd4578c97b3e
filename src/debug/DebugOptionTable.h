#pragma once

#include <span>
#include <string_view>

namespace tw
{

class DebugOptions;

// The developer options as the panel lists them: by category, each with its kind and, for
// numbers, its increment and range. The accessors are plain functions over DebugOptions so the
// table is constant data and a test can walk it without a panel.
struct DebugOption
{
    enum class Kind
    {
        Bool,
        Float,
        Int,
        Language,
        Action,
    };

    std::string_view category; // empty: the options without a category
    std::string_view name;
    Kind kind = Kind::Action;
    float increment = 0.0f;
    bool hasRange = false;
    float min = 0.0f;
    float max = 0.0f;

    // Bool, Float, Int and Language read and write through these (an int or a LanguageName value
    // travels as a float); an action only runs.
    float (*get)(const DebugOptions&) = nullptr;
    void (*set)(DebugOptions&, float) = nullptr;
    void (*run)(DebugOptions&) = nullptr;

    // Clamps a panel value into the range and, for whole-number kinds, rounds it.
    float Legalise(float value) const;
};

// Every option, in the order the panel shows them within a category.
std::span<const DebugOption> DebugOptionTable();
// The categories in panel order ("AR", "", "Gameplay", "Quality", "Language", "UI").
std::span<const std::string_view> DebugOptionCategories();

} // namespace tw
