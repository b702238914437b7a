// A library of seven documents in three groups, small enough to read at a glance, that a
// record limit of 20 splits into three data sets, the group "Beta" running across both
// boundaries:
//
//   shard 1: Bibliothek, Alpha, a1, a2, Beta, b1
//   shard 2: (Bibliothek, Beta), b2, b3
//   shard 3: (Bibliothek, Beta), b4, Gamma, g1
//
// and that the default limit writes as one data set, to compare with.
#pragma once

#include "plugin/dataset/writer/collection_builder.h"
#include "plugin/dataset/writer/data_set_builder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace falbrix::testing {

inline constexpr size_t kLibraryRecordLimit = 20;

struct LibraryDocument {
    const char* file;
    const char* title;
    uint32_t pages;
    std::vector<std::pair<std::string, std::pair<uint8_t, uint16_t>>> contents; // level, page
    std::vector<std::pair<std::string, uint16_t>> keywords; // heading letter and keyword, page
    std::vector<std::pair<uint32_t, std::string>> words;    // 0-based page, words
};

inline const std::vector<LibraryDocument>& libraryDocuments() {
    static const std::vector<LibraryDocument> documents = {
        {"alpha/a1.pdf",
         "Anfang",
         4,
         {{"Einleitung", {1, 1}}, {"Hauptteil", {1, 3}}},
         {{"Haus", 2}},
         {{0, "haus gemeinsam"}, {1, "haus dach"}, {3, "ende"}}},
        {"alpha/a2.pdf",
         "Ausblick",
         3,
         {{"Ausblick", {1, 1}}},
         {{"Hof", 3}},
         {{0, "gemeinsam"}, {2, "hof"}}},
        {"beta/b1.pdf",
         "Bericht",
         2,
         {{"Bericht", {1, 1}}},
         {{"Hafen", 2}},
         {{0, "gemeinsam"}, {1, "hafen dach"}}},
        {"beta/b2.pdf",
         "Brief",
         3,
         {{"Anrede", {1, 1}}, {"Inhalt", {1, 2}}, {"Gruss", {1, 3}}},
         {{"Haus", 2}},
         {{0, "gemeinsam"}, {1, "haus"}, {2, "ende"}}},
        {"beta/b3.pdf",
         "Bilanz",
         3,
         {{"Zahlen", {1, 1}}, {"Posten", {2, 2}}, {"Summe", {1, 3}}},
         {{"Zins", 1}},
         {{0, "gemeinsam zins dach"}}},
        {"beta/b4.pdf", "Buch", 1, {{"Buch", {1, 1}}}, {{"Halle", 1}}, {{0, "gemeinsam haus"}}},
        {"gamma/g1.pdf",
         "Grund",
         2,
         {{"Grundlagen", {1, 1}}},
         {{"Garten", 2}},
         {{0, "gemeinsam"}, {1, "haus garten"}}},
    };
    return documents;
}

// The documents, their entries (a register heading of the keyword's first letter above each
// keyword) and the collection chain, without words.
inline DataSetBuilder libraryStructure() {
    DataSetBuilder builder;
    for (const LibraryDocument& document : libraryDocuments()) {
        const int number = builder.addDocument(document.file, document.title, document.pages);
        for (const auto& [title, at] : document.contents) {
            builder.addContentsEntry(number, title, at.first, at.second);
        }
        for (const auto& [keyword, page] : document.keywords) {
            builder.addKeywordEntry(number, keyword.substr(0, 1), 2, page);
            builder.addKeywordEntry(number, keyword, 3, page, 1);
        }
    }
    builder.addChainEntry("Bibliothek", 1);
    const char* groupOf[] = {"Alpha", "Alpha", "Beta", "Beta", "Beta", "Beta", "Gamma"};
    std::string group;
    for (int number = 0; number < 7; ++number) {
        if (group != groupOf[number]) {
            group = groupOf[number];
            builder.addChainEntry(group, 2);
        }
        builder.addChainEntry("", 3, number);
    }
    return builder;
}

template <typename Builder> void addLibraryWords(Builder& builder) {
    const std::vector<LibraryDocument>& documents = libraryDocuments();
    for (size_t number = 0; number < documents.size(); ++number) {
        for (const auto& [page, words] : documents[number].words) {
            for (size_t start = 0; start < words.size();) {
                const size_t blank = std::min(words.find(' ', start), words.size());
                builder.addWord(static_cast<int>(number), page,
                                std::string_view(words).substr(start, blank - start));
                start = blank + 1;
            }
        }
    }
}

// The library in three shards, or with a limit of its own.
inline CollectionBuilder shardedLibrary(size_t recordLimit = kLibraryRecordLimit) {
    CollectionBuilder collection(libraryStructure(), recordLimit);
    addLibraryWords(collection);
    return collection;
}

// The same library as one data set.
inline DataSetBuilder libraryAsOneDataSet() {
    DataSetBuilder builder = libraryStructure();
    addLibraryWords(builder);
    return builder;
}

} // namespace falbrix::testing
