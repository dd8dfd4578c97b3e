#pragma once

#include "Catalogue.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tw::catalogue
{

// Reads the asset root into a Catalogue: every content file by its extension (assets/README.md),
// each folder's catalogue-order.txt, Scenes/build-order.txt and the project settings
// (ProjectSettings/layers.json, tags.json, input.json). Every JSON content file is parsed and its
// outline checked, so a broken file is reported here, at build time, with one line
// "file: what is wrong". Files of other extensions are not content and are left alone.
//
// The result depends only on the files' names and contents, never on the order the file system
// lists them in.
class AssetScanner
{
public:
    explicit AssetScanner(std::filesystem::path root);

    // True when the whole tree was read without error; Errors() lists every problem otherwise.
    bool Scan();

    const Catalogue& Result() const { return m_catalogue; }
    const std::vector<std::string>& Errors() const { return m_errors; }

private:
    // What one folder holds before it is put in catalogue order. Keyed by the folder's catalogue
    // path ("" for the root).
    struct FolderFiles
    {
        std::vector<Catalogue::Entry> entries;
        std::filesystem::path orderFile;
    };

    void Error(const std::filesystem::path& file, const std::string& what);
    void ReadContentFile(const std::filesystem::path& relative);
    // Parses a JSON content file and checks its outline; for a data asset also returns its class.
    bool CheckContent(const std::filesystem::path& file, const std::string& kind,
                      std::string& dataAssetClass);
    void BuildFolder(const std::string& path, Catalogue::Folder& folder);
    void ReadSceneOrder();
    void ReadLayers();
    void ReadTags();
    void ReadInput();
    // The lines of a text file, trimmed, blank lines dropped; false (and an error) when unreadable.
    bool ReadLines(const std::filesystem::path& file, std::vector<std::string>& lines);

    std::filesystem::path m_root;
    Catalogue m_catalogue;
    std::vector<std::string> m_errors;
    std::map<std::string, FolderFiles> m_folders;
    std::map<std::string, std::filesystem::path> m_sceneFiles; // scene name -> its file
};

} // namespace tw::catalogue
