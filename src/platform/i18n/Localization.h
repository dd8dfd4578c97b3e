#pragma once

#include "platform/core/Event.h"

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

struct LanguageInfo
{
    std::string name; // "English"
    std::string code; // "en"
};

// The game's translations: one term table per language, each a content file
// "<folder>/<Language>.terms.json" of the form
//   { "language": "English", "code": "en", "terms": { "KEY": "text", ... } }
// read through the AssetDatabase. One language is current at a time; Translate looks terms up in
// it. Main thread only.
//
// Bad content never stops the game: a table that cannot be read, or lacks its name, code or terms,
// is logged as "file: what is wrong" and skipped; a term whose value is not text is logged and
// skipped; a key the current language lacks translates to the key itself, with one warning per
// key and language.
class Localization
{
public:
    // The game's one localisation (the debug options and every screen use it).
    static Localization& Instance();

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Replaces the loaded tables with these (catalogue paths without the extension,
    // "Localisation/English"). The current language stays when it is still loaded; otherwise it
    // becomes English when loaded, else the first table read. Loading raises no event. Returns
    // the number of tables loaded.
    int LoadTables(std::span<const std::string> paths);
    // Loads every "*.terms.json" directly in `folder` of the asset roots, in file-name order (the
    // first root that has a name wins).
    int LoadFolder(std::string_view folder = "Localisation");

    // The current language's text for `key`; the key itself when the language has no such term
    // (or no language is loaded). The reference stays valid until the tables are loaded again.
    // Allocates nothing once a key has been seen.
    const std::string& Translate(std::string_view key) const;
    bool HasTerm(std::string_view key) const;

    // Name and code of the current language; empty when no table is loaded.
    const std::string& CurrentLanguage() const;
    const std::string& CurrentLanguageCode() const;

    // Makes the language with this exact name (or, failing that, this exact code) current and
    // raises OnLanguageChanged when that changes the language. An unknown language is logged as an
    // error and changes nothing (false).
    bool SetLanguage(std::string_view nameOrCode);

    // The loaded languages, in load order.
    std::vector<LanguageInfo> Languages() const;

    // Raised after the current language changed through SetLanguage.
    Event<void()> OnLanguageChanged;

private:
    struct Table
    {
        LanguageInfo info;
        std::string file;
        std::map<std::string, std::string, std::less<>> terms;
        // Keys looked up and not found, kept so their warning is written once and Translate can
        // hand out a lasting reference to them.
        mutable std::set<std::string, std::less<>> missing;
    };

    bool ReadTable(const std::string& path, Table& out) const;
    const std::string& Missing(std::set<std::string, std::less<>>& missing, std::string_view key,
                               std::string_view language) const;
    int Find(std::string_view nameOrCode) const;

    std::vector<Table> m_tables;
    int m_current = -1;
    mutable std::set<std::string, std::less<>> m_missingWithoutLanguage;
};

} // namespace tw
