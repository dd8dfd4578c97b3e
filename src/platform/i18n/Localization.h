#pragma once

#include "platform/core/Event.h"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

struct LanguageInfo
{
    std::string name;       // "English", "Chinese (Simplified)"
    std::string code;       // "en", "zh-Hans"
    std::string nativeName; // the language's name in itself: "Deutsch", "简体中文"
};

// The game's translations: one term table per language, each a content file
// "<folder>/<Language>.terms.json" of the form
//   { "language": "German", "code": "de", "nativeName": "Deutsch", "terms": { "KEY": "text" } }
// read through the AssetDatabase ("nativeName" is optional and defaults to the name). One language
// is current at a time; Translate looks terms up in it. Main thread only.
//
// English is the reference: every other table is checked against it when loaded. A term that a
// table lacks, whose {PLACEHOLDERS} differ from the English ones, or whose text is not valid
// UTF-8 is logged as one line naming the file and the key, and the English text serves for it.
// Terms that English lacks are kept, with a warning.
//
// Bad content never stops the game: a table that cannot be read, or lacks its name, code or terms,
// is logged as "file: what is wrong" and skipped; a term whose value is not text is logged and
// treated as missing; a key that no table has translates to the key itself, with one warning per
// key and language.
//
// Changing the language: the game changes it through DebugOptions::SetLanguage, which raises the
// event every screen and name follows. SetLanguage here is the layer underneath it.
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

    // The loaded language `what` names, most exact first: a name or a code as the tables spell
    // them, then either regardless of case, then a locale or language tag ("de_DE.UTF-8",
    // "zh_TW", "pt-BR"; SystemLocale). Null when none does.
    const LanguageInfo* Match(std::string_view what) const;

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
        // Keys already logged as broken while reading, so the check against English adds no
        // second line for them.
        std::set<std::string, std::less<>> reported;
    };

    bool ReadTable(const std::string& path, Table& out) const;
    // Fills in, from the English table, every term of `table` that is missing or broken.
    static void CheckAgainst(const Table& english, Table& table);
    const std::string& Missing(std::set<std::string, std::less<>>& missing, std::string_view key,
                               std::string_view language) const;
    int Find(std::string_view nameOrCode) const;

    std::vector<Table> m_tables;
    int m_current = -1;
    mutable std::set<std::string, std::less<>> m_missingWithoutLanguage;
};

} // namespace tw
