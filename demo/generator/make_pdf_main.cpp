// falbrix-make-pdf SOURCE.txt OUTPUT.pdf | --synthetic PAGES OUTPUT.pdf
// Writes a PDF file with an outline from a text source (see document_source.h), or a long
// document of made-up words.
#include "demo/generator/document_source.h"
#include "demo/generator/pdf_maker.h"
#include "demo/generator/synthetic_source.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kUsage = "usage: falbrix-make-pdf SOURCE.txt OUTPUT.pdf\n"
                               "       falbrix-make-pdf --synthetic PAGES OUTPUT.pdf\n";

falbrix::demo::DocumentSource readSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream markup;
    markup << in.rdbuf();
    try {
        return falbrix::demo::parseDocumentSource(markup.str());
    } catch (const std::invalid_argument& fault) {
        throw std::runtime_error(path + ": " + fault.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::string(argv[1]) == "--synthetic")) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        falbrix::demo::DocumentSource source;
        if (argc == 4) {
            const int pages = std::atoi(argv[2]);
            if (pages < 1) {
                std::cerr << kUsage;
                return 2;
            }
            source = falbrix::demo::syntheticSource(pages, 1);
        } else {
            source = readSource(argv[1]);
        }
        falbrix::demo::writePdf(falbrix::demo::layOutDocument(source), argv[argc - 1]);
    } catch (const std::exception& fault) {
        std::cerr << "falbrix-make-pdf: " << fault.what() << '\n';
        return 1;
    }
    // Give back the font caches, so that a leak checker sees a clean end.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
