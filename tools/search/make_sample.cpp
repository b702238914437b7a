// falbrix-make-sample: writes a small sample collection (two groups, four documents) for
// trying falbrix-search without any PDF files.
#include "common/text/codepage.h"
#include "plugin/dataset/writer/data_set_builder.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One document of the sample. The pointers refer to string literals, so nothing here owns or frees
// text.
struct SampleDocument {
    const char* fileName;
    const char* title;
    const char* group;
    std::vector<std::pair<const char*, int>> sections; // title, 1-based first page
    std::vector<const char*> pages;                    // UTF-8 text of each page
};

// Documents of one group have to stand next to each other: main starts a group whenever the name
// differs from that of the document before, so a group split in two places would be entered twice.
// Texts are UTF-8 and are converted when handed to the builder.
const std::vector<SampleDocument> kDocuments = {
    {"haus/bauen.pdf",
     "Ein Haus bauen",
     "Haus und Garten",
     {{"Planung", 1}, {"Fundament und Keller", 2}, {"Das Dach", 4}},
     {"Wer ein Haus bauen will, beginnt mit der Planung. Häuser brauchen einen guten Plan.",
      "Das Fundament trägt das ganze Haus. Der Keller bleibt trocken.",
      "Mauern aus Ziegel wachsen Stein auf Stein. Der Bau schreitet voran.",
      "Das Dach schützt vor Regen. Ziegel oder Schiefer decken das Dach.",
      "Zum Schluss zieht die Familie in das neue Haus ein."}},
    {"haus/garten.pdf",
     "Der eigene Garten",
     "Haus und Garten",
     {{"Beete anlegen", 1}, {"Obstbäume", 3}},
     {"Ein Garten am Haus macht Freude. Beete werden im Frühjahr angelegt.",
      "Gemüse wächst in der Sonne. Große Straßen stören die Ruhe nicht.",
      "Obstbäume tragen Äpfel und Birnen. Der Hof liegt hinter dem Garten."}},
    {"english/house.pdf",
     "Building a House",
     "English",
     {{"Planning", 1}, {"The Roof", 3}},
     {"Anyone who wants to build a house starts with planning.",
      "The foundation carries the whole house and the cellar.",
      "The roof protects the house from rain."}},
    {"english/garden.pdf",
     "A Garden of One's Own",
     "English",
     {{"Beds", 1}},
     {"A garden beside the house is a joy. Beds are laid out in spring.",
      "Vegetables grow in the sun; the garden needs water."}},
};

// Splits UTF-8 text into words at blanks and punctuation.
std::vector<std::string> wordsOf(const std::string& utf8) {
    std::vector<std::string> words;
    std::string word;
    // Converting first makes each letter one byte, so the loop can go byte by byte. The added
    // blank ends the last word; without it a text that stops on a letter would lose that word.
    for (const char c : falbrix::utf8ToCp1252(utf8) + " ") {
        const auto byte = static_cast<unsigned char>(c);
        // Only these five characters separate words. The apostrophe is among them, so "One's"
        // gives "One" and "s"; any other character stays part of its word.
        if (byte == ' ' || byte == '.' || byte == ',' || byte == ';' || byte == '\'') {
            // Two separators in a row, such as a full stop and a blank, would otherwise yield an
            // empty word.
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

} // namespace

const char* const kUsage = R"(Usage: falbrix-make-sample [--] COLLECTION-FOLDER

Writes a small sample collection (two groups, four documents, no PDF files) into
COLLECTION-FOLDER/data, for trying falbrix-search on: falbrix-search COLLECTION-FOLDER haus
  --help   show this text
)";

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Help is given when it is the sole argument. With a second argument beside it the count below
    // is wrong and the usage goes to stderr with status 2.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // A folder named like an option comes after "--"; any other option is a mistake, never a
    // folder to write into.
    const bool ended = !arguments.empty() && arguments[0] == "--";
    // Leaves out a leading "--", so exactly one folder must remain. "-- -x" gives 1 and writes
    // into a folder named -x, "-x" alone is refused as an option, and "--" alone gives 0.
    const size_t given = arguments.size() - (ended ? 1 : 0);
    const std::string collection = given == 1 ? arguments.back() : std::string();
    if (given != 1 || (!ended && collection.rfind('-', 0) == 0)) {
        if (given == 1) {
            std::cerr << "falbrix-make-sample: unknown option " << collection << "\n\n";
        }
        std::cerr << kUsage;
        return 2;
    }
    falbrix::DataSetBuilder builder;
    // Chain entries are added from the top down: the collection with 1, a group with 2, its
    // documents with 3. The order of these calls is what puts a document below its group.
    builder.addChainEntry("Beispielsammlung", 1);
    const char* group = "";
    for (const SampleDocument& sample : kDocuments) {
        // The file name goes in unconverted, which works because these names are plain ASCII and
        // read the same in both encodings.
        const int doc = builder.addDocument(sample.fileName, falbrix::utf8ToCp1252(sample.title));
        for (const auto& [section, page] : sample.sections) {
            // Contents entries take the page counted from 1, as the table holds it, whereas
            // addWord below takes the page counted from 0.
            builder.addContentsEntry(doc, falbrix::utf8ToCp1252(section), 1,
                                     static_cast<uint16_t>(page));
        }
        for (size_t page = 0; page < sample.pages.size(); ++page) {
            for (const std::string& word : wordsOf(sample.pages[page])) {
                builder.addWord(doc, static_cast<uint32_t>(page), word);
            }
        }
        // Compared as text: two equal literals need not share an address, so comparing the
        // pointers could start a group again.
        if (std::string(group) != sample.group) {
            group = sample.group;
            builder.addChainEntry(falbrix::utf8ToCp1252(group), 2);
        }
        builder.addChainEntry("", 3, doc);
    }
    // A failed write ends with status 1, apart from the 2 of a wrong command line.
    try {
        const falbrix::WriteSummary summary = builder.write(collection + "/data");
        std::cout << "Wrote " << collection << "/data: " << summary.documents << " documents, "
                  << summary.pages << " pages, " << summary.words << " words, "
                  << summary.positionCodes << " position codes\n";
    } catch (const std::exception& error) {
        std::cerr << "falbrix-make-sample: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
