#pragma once

#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tw
{

class GameObject;
class World;

// State of one file being read: which file (for error messages), the objects and components
// created so far by their ids in that file, and the reference fix-ups that run once everything
// of the load exists. Every content error is logged as "file: what is wrong".
class LoadContext
{
public:
    explicit LoadContext(std::string file, LoadContext* outer = nullptr)
        : m_file(std::move(file)), m_outer(outer)
    {
    }

    const std::string& File() const { return m_file; }
    void Error(std::string_view what)
    {
        ++m_errors;
        if (m_outer)
        {
            ++m_outer->m_errors;
        }
        Log::Error(Concat(m_file, ": ", what));
    }
    int ErrorCount() const { return m_errors; }

    // Context for a file read inside this one (a template instance). It lives as long as this
    // context, so its deferred fix-ups can still consult its ids.
    LoadContext& CreateInner(std::string file)
    {
        m_inner.push_back(std::make_unique<LoadContext>(std::move(file), this));
        return *m_inner.back();
    }

    void Register(int id, Object* object) { m_ids[id] = object->Id(); }
    // The object or component with this id in this file; null when absent.
    Object* Lookup(int id) const
    {
        auto it = m_ids.find(id);
        return it == m_ids.end() ? nullptr : Object::Resolve(it->second);
    }
    bool HasId(int id) const { return m_ids.contains(id); }

    // Runs after every object of the outermost load exists (references may point forwards).
    // `target` is the field the fix-up writes: a later read of that field (an instance's override
    // of what its template set) cancels it, so a fix-up never writes a value that was replaced or
    // into a list that was rebuilt since.
    void Defer(std::function<void()> fixup, const void* target = nullptr)
    {
        if (m_outer)
        {
            m_outer->Defer(std::move(fixup), target);
            return;
        }
        if (target != nullptr)
        {
            CancelFixupsInto(target, static_cast<const char*>(target) + 1);
            m_fixupTargets[target] = m_fixups.size();
        }
        m_fixups.push_back(std::move(fixup));
    }
    // Drops the pending fix-ups that write anywhere in [begin, end).
    void CancelFixupsInto(const void* begin, const void* end)
    {
        if (m_outer)
        {
            m_outer->CancelFixupsInto(begin, end);
            return;
        }
        auto it = m_fixupTargets.lower_bound(begin);
        while (it != m_fixupTargets.end() && std::less<const void*>()(it->first, end))
        {
            m_fixups[it->second] = nullptr;
            it = m_fixupTargets.erase(it);
        }
    }
    void RunFixups()
    {
        for (size_t i = 0; i < m_fixups.size(); ++i)
        {
            if (m_fixups[i])
            {
                m_fixups[i]();
            }
        }
        m_fixups.clear();
        m_fixupTargets.clear();
    }

    // The string member `key` of `object`, or `fallback` when absent; a member of another type is
    // reported and reads as the fallback (content must never make the loader throw).
    std::string StringMember(const nlohmann::json& object, std::string_view key, std::string fallback = {})
    {
        const auto it = object.find(key);
        if (it == object.end())
        {
            return fallback;
        }
        if (!it->is_string())
        {
            Error(Concat("\"", key, "\" must be a string"));
            return fallback;
        }
        return it->get<std::string>();
    }
    int IntMember(const nlohmann::json& object, std::string_view key, int fallback)
    {
        const auto it = object.find(key);
        if (it == object.end())
        {
            return fallback;
        }
        if (!it->is_number_integer())
        {
            Error(Concat("\"", key, "\" must be a whole number"));
            return fallback;
        }
        return it->get<int>();
    }

private:
    std::string m_file;
    LoadContext* m_outer;
    std::map<int, ObjectId> m_ids;
    std::vector<std::function<void()>> m_fixups;
    // The field each pending fix-up writes, for cancelling it; by address, so ranges can be found.
    std::map<const void*, size_t, std::less<>> m_fixupTargets;
    std::vector<std::unique_ptr<LoadContext>> m_inner;
    int m_errors = 0;
};

} // namespace tw
