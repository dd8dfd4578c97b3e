#include "platform/i18n/Localization.h"

#include "platform/core/Log.h"
#include "platform/i18n/SystemLocale.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/ui/text/Utf8.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tw
{

namespace
{
constexpr std::string_view TERMS_EXTENSION = ".terms.json";
constexpr std::string_view REPLACEMENT_UTF8 = "\xEF\xBF\xBD";
const std::string EMPTY;

// The file with every byte that is not part of a valid UTF-8 sequence replaced by U+FFFD, so
// that one bad term does not make the whole table unreadable (the JSON parser rejects such bytes).
std::string WithValidUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size())
    {
        const size_t start = i;
        const char32_t c = utf8::Decode(bytes, i);
        if (c == utf8::REPLACEMENT && i - start == 1)
        {
            out.append(REPLACEMENT_UTF8);
        }
        else
        {
            out.append(bytes, start, i - start);
        }
    }
    return out;
}

// The {PLACEHOLDERS} of a text in order, or nullopt when its braces do not pair up.
std::optional<std::vector<std::string_view>> Placeholders(std::string_view text)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size())
    {
        const size_t open = text.find_first_of("{}", i);
        if (open == std::string_view::npos)
        {
            break;
        }
        const size_t close = text.find_first_of("{}", open + 1);
        if (text[open] == '}' || close == std::string_view::npos || text[close] == '{')
        {
            return std::nullopt;
        }
        out.push_back(text.substr(open, close - open + 1));
        i = close + 1;
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string Joined(const std::optional<std::vector<std::string_view>>& placeholders)
{
    if (!placeholders)
    {
        return "unpaired braces";
    }
    if (placeholders->empty())
    {
        return "none";
    }
    std::string out;
    for (std::string_view p : *placeholders)
    {
        out += Concat(out.empty() ? "" : " ", p);
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y)
                                              {
                                                  const auto lower = [](char c)
                                                  {
                                                      return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
                                                  };
                                                  return lower(x) == lower(y);
                                              });
}
} // namespace

Localization& Localization::Instance()
{
    static Localization s_instance;
    return s_instance;
}

bool Localization::ReadTable(const std::string& path, Table& out) const
{
    const std::string file = path + std::string(TERMS_EXTENSION);
    const auto located = AssetDatabase::Instance().Locate(path, TERMS_EXTENSION);
    if (!located)
    {
        Log::Error(Concat(file, ": no such asset"));
        return false;
    }
    std::ifstream in(*located, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto parsed = nlohmann::json::parse(WithValidUtf8(bytes), nullptr, false);
    const nlohmann::json* json = &parsed;
    if (parsed.is_discarded())
    {
        Log::Error(Concat(located->string(), ": not valid JSON"));
        return false;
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
        const auto nativeName = json->find("nativeName");
        out.info = {language->get<std::string>(), code->get<std::string>(),
                    nativeName != json->end() && nativeName->is_string() &&
                            !nativeName->get<std::string>().empty()
                        ? nativeName->get<std::string>()
                        : language->get<std::string>()};
        out.file = file;
        for (auto it = terms->begin(); it != terms->end(); ++it)
        {
            if (!it.value().is_string())
            {
                Log::Error(Concat(file, ": term '", it.key(), "' is not text"));
                out.reported.insert(it.key());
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
    if (const int english = Find("English"); english >= 0)
    {
        for (size_t i = 0; i < m_tables.size(); ++i)
        {
            if (static_cast<int>(i) != english)
            {
                CheckAgainst(m_tables[static_cast<size_t>(english)], m_tables[i]);
            }
        }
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

void Localization::CheckAgainst(const Table& english, Table& table)
{
    const auto useEnglish = [&](const std::string& key, const std::string& englishText, std::string_view why)
    {
        if (!table.reported.contains(key))
        {
            Log::Error(Concat(table.file, ": term '", key, "' ", why, "; the English text is used"));
        }
        table.terms.insert_or_assign(key, englishText);
    };
    for (const auto& [key, text] : english.terms)
    {
        const auto it = table.terms.find(key);
        if (it == table.terms.end())
        {
            useEnglish(key, text, "is missing");
        }
        else if (it->second.find(REPLACEMENT_UTF8) != std::string::npos)
        {
            useEnglish(key, text, "is not valid UTF-8");
        }
        else if (const auto theirs = Placeholders(it->second), ours = Placeholders(text); theirs != ours)
        {
            useEnglish(key, text,
                       Concat("has placeholders ", Joined(theirs), " where English has ", Joined(ours)));
        }
    }
    for (const auto& [key, text] : table.terms)
    {
        if (!english.terms.contains(key))
        {
            Log::Warning(Concat(table.file, ": term '", key, "' is not in the English table"));
        }
    }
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

const LanguageInfo* Localization::Match(std::string_view what) const
{
    if (what.empty())
    {
        return nullptr;
    }
    if (const int exact = Find(what); exact >= 0)
    {
        return &m_tables[static_cast<size_t>(exact)].info;
    }
    for (const Table& t : m_tables)
    {
        if (EqualsIgnoringCase(t.info.name, what) || EqualsIgnoringCase(t.info.code, what))
        {
            return &t.info;
        }
    }
    const std::string code = SystemLocale::LanguageCode(what);
    for (const Table& t : m_tables)
    {
        if (!code.empty() && EqualsIgnoringCase(t.info.code, code))
        {
            return &t.info;
        }
    }
    return nullptr;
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
