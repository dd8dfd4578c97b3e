// tw_catalogue_tool ASSET_ROOT OUTPUT_DIR [STAMP_FILE]
//
// Scans the asset root and writes the catalogue's C++ sources into OUTPUT_DIR. On broken content it
// prints one "file: what is wrong" line per problem, writes nothing and exits with 1, which fails
// the build: without a catalogue nothing can load. The stamp file, touched on every successful run,
// lets the build tell that the catalogue is current even when no generated file had to change.
#include "AssetScanner.h"
#include "CatalogueWriter.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
    {
        std::cerr << "usage: " << argv[0] << " ASSET_ROOT OUTPUT_DIR [STAMP_FILE]\n";
        return 2;
    }

    tw::catalogue::AssetScanner scanner(argv[1]);
    if (!scanner.Scan())
    {
        for (const std::string& error : scanner.Errors())
        {
            std::cerr << "error: " << error << "\n";
        }
        return 1;
    }

    const tw::catalogue::CatalogueWriter writer(scanner.Result());
    std::string error;
    if (!tw::catalogue::CatalogueWriter::WriteFiles(writer.Generate(), argv[2], error))
    {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    if (argc == 4)
    {
        std::ofstream stamp(argv[3], std::ios::trunc);
        stamp << "catalogue written\n";
        if (!stamp)
        {
            std::cerr << "error: " << argv[3] << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
