#pragma once

#include "Catalogue.h"

#include <filesystem>
#include <map>
#include <string>

namespace tw::catalogue
{

// Writes a Catalogue as C++: SRResources.h/.cpp, SRScenes.h, SRLayers.h, SRLayerMask.h, SRTags.h
// and SRInput.h. The text depends only on the catalogue, so the same assets always give the same
// files byte for byte.
//
// Names become identifiers through Identifier::Sanitize. Where two members of one class would end
// up with the same identifier (an entry named like its folder, like a sub-folder or like a member
// the class already has), the later one gets "_" appended until it is unique; sub-folder classes
// are named before entry accessors, so folders keep their plain names.
class CatalogueWriter
{
public:
    explicit CatalogueWriter(const Catalogue& catalogue) : m_catalogue(catalogue) {}

    // File name -> file text.
    std::map<std::string, std::string> Generate() const;

    // Writes the files into directory (created if needed). A file whose text is already there is
    // left untouched, so nothing that includes it rebuilds. False, with what went wrong, on failure.
    static bool WriteFiles(const std::map<std::string, std::string>& files,
                           const std::filesystem::path& directory, std::string& error);

private:
    std::string ResourcesHeader() const;
    std::string ResourcesSource() const;
    std::string ScenesHeader() const;
    std::string LayersHeader() const;
    std::string LayerMaskHeader() const;
    std::string TagsHeader() const;
    std::string InputHeader() const;

    const Catalogue& m_catalogue;
};

} // namespace tw::catalogue
