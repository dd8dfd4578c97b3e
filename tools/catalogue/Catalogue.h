#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw::catalogue
{

// What the scanner found under the asset root, in catalogue order, ready to be written out as C++.
struct Catalogue
{
    struct Entry
    {
        std::string name;           // file name without extension
        std::string path;           // catalogue path: folders joined by "/", no extension
        std::string kind;           // the AssetKind enumerator ("Template", "DataAsset", ...)
        std::string dataAssetClass; // the "type" of a data asset, else empty
        std::filesystem::path file;
    };

    struct Folder
    {
        std::string name;            // folder name; empty for the asset root
        std::string path;            // catalogue path of the folder; empty for the asset root
        std::vector<Entry> entries;  // in catalogue order
        std::vector<Folder> folders; // in name order; only folders that hold entries somewhere below
    };

    struct Layer
    {
        std::string name;
        int number = 0;
    };

    Folder root;
    std::vector<std::string> scenes; // by build index
    std::vector<Layer> layers;       // in list order
    std::vector<std::string> tags;   // in list order
    int joysticks = 0;
    int analogAxesPerJoystick = 0;
    std::vector<std::string> inputAxes; // joystick 1 axis 0, joystick 1 axis 1, ...
};

} // namespace tw::catalogue
