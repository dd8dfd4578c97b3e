#include "platform/i18n/Localization.h"

#include "platform/core/Log.h"
#include "platform/scene/AssetDatabase.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace tw
{

namespace
{
constexpr std::string_view TERMS_EXTENSION = ".terms.json";
const std::string EMPTY;
} // namespace

Localization& Localization::Instance()
{
    static Localization s_instance;
    return s_instance;
}

bool Localization::ReadTable(const std::string& path, Table& out) const
{
    const std::string file = path + std::string(TERMS_EXTENSION);
    const auto json = AssetDatabase::Instance().ReadJson(path, TERMS_EXTENSION);
    if (!json)
    {
        return false; // already logged by the asset database
    }
    try
    {
        if (!json->is_object())
        {
            Log::Error(Concat(file, ": a term table must be a JSON object"));
            return false;
        }
        const auto language = json->find("language");
        if (language == json->end() || !language->is_string() || language->get<std::string>().empty())
        {
            Log::Error(Concat(file, ": needs a \"language\" name"));
            return false;
        }
        const auto code = json->find("code");
        if (code == json->end() || !code->is_string() || code->get<std::string>().empty())
        {
            Log::Error(Concat(file, ": needs a language \"code\""));
            return false;
        }
        const auto terms = json->find("terms");
        if (terms == json->end() || !terms->is_object())
        {
            Log::Error(Concat(file, ": needs a \"terms\" object"));
            return false;
        }
        out.info = {language->get<std::string>(), code->get<std::string>()};
        out.file = file;
        for (auto it = terms->begin(); it != terms->end(); ++it)
        {
            if (!it.value().is_string())
            {
                Log::Error(Concat(file, ": term '", it.key(), "' is not text"));
                continue;
            }
            out.terms.emplace(it.key(), it.value().get<std::string>());
        }
        return true;
    }
    catch (const std::exception& e)
    {
        Log::Error(Concat(file, ": ", e.what()));
        return false;
    }
}

int Localization::LoadTables(std::span<const std::string> paths)
{
    const std::string previous = CurrentLanguage();
    m_tables.clear();
    m_current = -1;
    m_missingWithoutLanguage.clear();
    for (const std::string& path : paths)
    {
        Table table;
        if (!ReadTable(path, table))
        {
            continue;
        }
        const auto clash = std::find_if(
            m_tables.begin(), m_tables.end(),
            [&](const Table& t) { return t.info.name == table.info.name || t.info.code == table.info.code; });
        if (clash != m_tables.end())
        {
            Log::Error(Concat(table.file, ": language '", table.info.name, "' (", table.info.code,
                              ") clashes with '", clash->info.name, "' (", clash->info.code, ") of ",
                              clash->file));
            continue;
        }
        m_tables.push_back(std::move(table));
    }
    for (int pick : {previous.empty() ? -1 : Find(previous), Find("English"), m_tables.empty() ? -1 : 0})
    {
        if (pick >= 0)
        {
            m_current = pick;
            break;
        }
    }
    return static_cast<int>(m_tables.size());
}

int Localization::LoadFolder(std::string_view folder)
{
    std::vector<std::string> names;
    for (const auto& root : AssetDatabase::Instance().Roots())
    {
        std::error_code error;
        std::filesystem::directory_iterator it(root / folder, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        {
            const std::string fileName = it->path().filename().string();
            if (fileName.size() > TERMS_EXTENSION.size() && fileName.ends_with(TERMS_EXTENSION) &&
                it->is_regular_file(error))
            {
                names.push_back(fileName.substr(0, fileName.size() - TERMS_EXTENSION.size()));
            }
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> paths;
    for (const std::string& name : names)
    {
        paths.push_back(Concat(folder, "/", name));
    }
    return LoadTables(paths);
}

const std::string& Localization::Missing(std::set<std::string, std::less<>>& missing, std::string_view key,
                                         std::string_view language) const
{
    if (auto it = missing.find(key); it != missing.end())
    {
        return *it;
    }
    if (language.empty())
    {
        Log::Warning(Concat("Localisation: no language loaded to translate '", key, "'"));
    }
    else
    {
        Log::Warning(Concat("Localisation: no term '", key, "' in ", language));
    }
    return *missing.emplace(key).first;
}

const std::string& Localization::Translate(std::string_view key) const
{
    if (m_current < 0)
    {
        return Missing(m_missingWithoutLanguage, key, {});
    }
    const Table& table = m_tables[static_cast<size_t>(m_current)];
    if (auto it = table.terms.find(key); it != table.terms.end())
    {
        return it->second;
    }
    return Missing(table.missing, key, table.info.name);
}

bool Localization::HasTerm(std::string_view key) const
{
    return m_current >= 0 && m_tables[static_cast<size_t>(m_current)].terms.contains(key);
}

const std::string& Localization::CurrentLanguage() const
{
    return m_current >= 0 ? m_tables[static_cast<size_t>(m_current)].info.name : EMPTY;
}

const std::string& Localization::CurrentLanguageCode() const
{
    return m_current >= 0 ? m_tables[static_cast<size_t>(m_current)].info.code : EMPTY;
}

int Localization::Find(std::string_view nameOrCode) const
{
    for (size_t i = 0; i < m_tables.size(); ++i)
    {
        if (m_tables[i].info.name == nameOrCode)
        {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < m_tables.size(); ++i)
    {
        if (m_tables[i].info.code == nameOrCode)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Localization::SetLanguage(std::string_view nameOrCode)
{
    const int index = Find(nameOrCode);
    if (index < 0)
    {
        std::string known;
        for (const Table& t : m_tables)
        {
            known += Concat(known.empty() ? "" : ", ", t.info.name, " (", t.info.code, ")");
        }
        Log::Error(
            Concat("Localisation: no language '", nameOrCode, "'; loaded: ", known.empty() ? "none" : known));
        return false;
    }
    if (index != m_current)
    {
        m_current = index;
        OnLanguageChanged.Raise();
    }
    return true;
}

std::vector<LanguageInfo> Localization::Languages() const
{
    std::vector<LanguageInfo> out;
    for (const Table& t : m_tables)
    {
        out.push_back(t.info);
    }
    return out;
}

} // namespace tw
