// The small consistent data set that the structure file's description uses as its example:
// a root heading, two groups, documents 3 and 5, contents and keyword entries.
#pragma once

#include "data_set_builder.h"

namespace falbrix::testing {

inline DataSetBuilder exampleCollection() {
    DataSetBuilder builder;
    const int a = builder.addDocument("a.pdf", "Titel A");
    const int b = builder.addDocument("b.pdf", "Titel B");
    builder.addContentsEntry(a, "Kapitel 1", 1, 1);
    builder.addContentsEntry(a, "Abschnitt 1.1", 2, 3);
    builder.addKeywordEntry(a, "A", 2, 20);
    builder.addKeywordEntry(a, "Apfel", 3, 4, 1);
    builder.addChainEntry("Sammlung", 1);
    builder.addChainEntry("Gruppe A", 2);
    builder.addChainEntry("", 3, a);
    builder.addChainEntry("Gruppe B", 2);
    builder.addChainEntry("", 3, b);
    builder.addWord(a, 0, "Haus");
    builder.addWord(a, 3, "Apfel");
    builder.addWord(b, 1, "Haus");
    return builder;
}

} // namespace falbrix::testing
