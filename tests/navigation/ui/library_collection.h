// A small library for the page tests: two groups below a root heading, two documents with
// chapters and keywords in the first group, one document without entries in the second.
#pragma once

#include "plugin/dataset/writer/data_set_builder.h"

#include <string>
#include <vector>

namespace falbrix::testing {

// Records of the collection chain.
constexpr int32_t kSammlung = 1, kGarten = 2, kGemuese = 3, kObst = 4, kHafen = 5, kChronik = 6;

inline DataSetBuilder libraryCollection() {
    DataSetBuilder builder;
    const int gemuese = builder.addDocument("gemuese.pdf", "Gem\xFCsegarten");
    const int obst = builder.addDocument("obst.pdf", "Obstb\xE4ume");
    const int hafen = builder.addDocument("hafen.pdf", "Hafenchronik");
    builder.addContentsEntry(gemuese, "Beete", 1, 2);
    builder.addContentsEntry(gemuese, "Tomaten", 2, 5);
    builder.addContentsEntry(gemuese, "Kr\xE4uter", 1, 9);
    builder.addKeywordEntry(gemuese, "B", 2, 2);
    builder.addKeywordEntry(gemuese, "Beet", 3, 2, 1);
    builder.addKeywordEntry(gemuese, "T", 2, 5);
    builder.addKeywordEntry(gemuese, "Tomate", 3, 5, 1);
    builder.addKeywordEntry(gemuese, "Ernte", 4, 6, 1);
    builder.addContentsEntry(obst, "\xC4pfel", 1, 3);
    builder.addKeywordEntry(obst, "A", 2, 3);
    builder.addKeywordEntry(obst, "Apfel", 3, 3, 1);
    builder.addKeywordEntry(obst, "B", 2, 7);
    builder.addKeywordEntry(obst, "Birne", 3, 7, 1);
    for (const int document : {gemuese, obst, hafen}) {
        builder.addWord(document, 0, "Garten");
    }
    builder.addChainEntry("Sammlung", 1);
    builder.addChainEntry("Garten", 2);
    builder.addChainEntry("", 3, gemuese);
    builder.addChainEntry("", 3, obst);
    builder.addChainEntry("Hafen", 2);
    builder.addChainEntry("", 3, hafen);
    return builder;
}

inline std::vector<std::string> libraryFiles() {
    return {"gemuese.pdf", "obst.pdf", "hafen.pdf"};
}

} // namespace falbrix::testing
