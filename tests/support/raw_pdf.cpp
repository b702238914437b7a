/*
 * Builds PDF text in memory. outlinePdf() has nodesOf() turn the flat list of levels into parent,
 * sibling and child links, writes these as object references, and hands the objects to rawPdf(),
 * which numbers them by position and adds the cross-reference table and trailer. Object numbers
 * are worked out before the objects exist, so the order in which they are appended must match that
 * numbering.
 */
#include "tests/support/raw_pdf.h"

#include <cstdio>
#include <stdexcept>

namespace falbrix::testing {

namespace {

struct OutlineNode {
    int parent = -1; // -1: the outline's root
    int previous = -1;
    int next = -1;
    int first = -1;
    int last = -1;
};

// Each entry's place among the others, from the levels in reading order.
std::vector<OutlineNode> nodesOf(const std::vector<int>& levels) {
    std::vector<OutlineNode> nodes(levels.size());
    // The entry last met at each level, from level 1, of the entries above the one at hand.
    std::vector<int> lastAt;
    // For levels 1, 2, 2, 1: entry 0 is at the top, 1 and 2 become its first and last child and
    // are linked to each other, and entry 3 follows entry 0 as its sibling.
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto level = static_cast<size_t>(levels[i]);
        if (levels[i] < 1 || level > lastAt.size() + 1) {
            throw std::invalid_argument("outline levels start at 1 and rise by one at most");
        }
        const int entry = static_cast<int>(i);
        OutlineNode& node = nodes[i];
        node.parent = level > 1 ? lastAt[level - 2] : -1;
        // An entry still remembered at this level has the same parent, so it is the previous
        // sibling.
        if (lastAt.size() >= level) {
            node.previous = lastAt[level - 1];
            nodes[static_cast<size_t>(node.previous)].next = entry;
        }
        if (node.parent >= 0) {
            OutlineNode& parent = nodes[static_cast<size_t>(node.parent)];
            parent.first = parent.first < 0 ? entry : parent.first;
            parent.last = entry;
        }
        // Shrinking forgets the deeper levels, so a later child cannot be linked to a sibling
        // under another parent; going one level down grows the list by one.
        lastAt.resize(level);
        lastAt.back() = entry;
    }
    return nodes;
}

} // namespace

std::string outlinePdf(const std::vector<int>& levels, int pages) {
    const std::vector<OutlineNode> nodes = nodesOf(levels);
    // 1 catalog, 2 page tree, 3 outline root, then the pages, then the entries.
    const int firstPage = 4;
    // With 2 pages, the pages are objects 4 and 5 and entry 0 is object 6.
    const int firstEntry = firstPage + pages;
    const auto entryRef = [&](int entry) { return std::to_string(firstEntry + entry) + " 0 R"; };
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R >>");
    std::string kids;
    for (int page = 0; page < pages; ++page) {
        kids += std::to_string(firstPage + page) + " 0 R ";
    }
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                      " >>");
    std::string root = "<< /Type /Outlines";
    int topFirst = -1;
    int topLast = -1;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent < 0) {
            topFirst = topFirst < 0 ? static_cast<int>(i) : topFirst;
            topLast = static_cast<int>(i);
        }
    }
    // Without entries, the outline root is written with no First or Last.
    if (topFirst >= 0) {
        root += " /First " + entryRef(topFirst) + " /Last " + entryRef(topLast);
    }
    objects.push_back(root + " >>");
    for (int page = 0; page < pages; ++page) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const OutlineNode& node = nodes[i];
        std::string entry = "<< /Title (Entry " + std::to_string(i) + ") /Parent " +
                            (node.parent < 0 ? std::string("3 0 R") : entryRef(node.parent));
        const auto link = [&](const char* key, int other) {
            if (other >= 0) {
                entry += std::string(" /") + key + " " + entryRef(other);
            }
        };
        link("Prev", node.previous);
        link("Next", node.next);
        link("First", node.first);
        link("Last", node.last);
        // Pages are reused in turn: with 3 pages, entry 4 goes to page 1, which is object 5. As
        // soon as there are entries, pages must be at least 1.
        entry += " /Dest [" + std::to_string(firstPage + static_cast<int>(i) % pages) +
                 " 0 R /XYZ 0 200 0] >>";
        objects.push_back(entry);
    }

    return rawPdf(objects);
}

std::string rawPdf(const std::vector<std::string>& objects, const std::string& trailerExtra) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the object's number.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[24];
        // A cross-reference line must be exactly 20 bytes, hence the padded offset and the blank
        // before the line break; the buffer also holds the closing zero.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    // Size counts the free entry 0 as well, so it is one more than the number of objects.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " +
           trailerExtra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::vector<int> chainOfLevels(int depth) {
    std::vector<int> levels;
    for (int level = 1; level <= depth; ++level) {
        levels.push_back(level);
    }
    return levels;
}

} // namespace falbrix::testing
